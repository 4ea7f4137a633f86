// lumetra-cli's bank commands against a lumetra-sign that refuses a bank's new file, declines it
// or does not answer; both as real processes, over a pseudo-terminal.

#include "clifixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra::testing;

// Each slot starts its own signs and runs lumetra-cli itself, so nothing is started in
// initTestCase or shared between the two slots.
class TestEndToEndCliBanks : public QObject {
    Q_OBJECT

private slots:
    void bankOpenAnswers()
    {
        QTemporaryDir dir;
        // A 1000-byte file of 'p' gives the write something to send; the same path is then written
        // to both signs.
        const QString path = WriteFile(dir.filePath(QStringLiteral("SHOW.PRG")), QByteArray(1000, 'p'));

        // Told to refuse the open, this sign makes the write end with exit code 4 and the CLI's
        // error 43 text somewhere in stderr.
        SignProcess refusing(
            {QStringLiteral("--pty"), QStringLiteral("--open-answer"), QStringLiteral("refuse")});
        const CliRun refused =
            runCli(commandArguments(refusing, {QStringLiteral("bank"), QStringLiteral("write"),
                                               QStringLiteral("--bank"), QStringLiteral("2"), path}));
        QCOMPARE(refused.exitCode, 4);
        QVERIFY2(refused.err.contains(
                     QStringLiteral("(error 43: the graphic display did not accept the new file")),
                 qPrintable(refused.err));

        // "Nothing to store": the sign declines the file, so no block is sent and the bank does not
        // hold it; the write is no success.
        SignProcess content({QStringLiteral("--pty"), QStringLiteral("--open-answer"),
                             QStringLiteral("nothing"), QStringLiteral("--log"),
                             dir.filePath(QStringLiteral("wire.log"))});
        const CliRun declined =
            runCli(commandArguments(content, {QStringLiteral("bank"), QStringLiteral("write"),
                                              QStringLiteral("--bank"), QStringLiteral("2"), path}));
        QCOMPARE(declined.exitCode, 4);
        QCOMPARE(declined.err,
                 QStringLiteral("The sign answered that it had nothing to store (0x11): %1 was not stored\n")
                     .arg(path));
        // The second sign's wire log shows what crossed the line: its 0x11 answer is there and no
        // bank write follows it, so the declined file was never sent.
        QFile log(dir.filePath(QStringLiteral("wire.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString wire = QString::fromUtf8(log.readAll());
        QVERIFY(wire.contains(QStringLiteral("nothing to send (0x11)")));
        QVERIFY(!wire.contains(QStringLiteral("write bank")));
    }

    void bankListOfASignThatDoesNotAnswer()
    {
        // Started with --silent and bank, the sign is expected to leave the list request
        // unanswered.
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--silent"), QStringLiteral("bank")});
        QVERIFY(sign.started());
        // The serial path is passed by hand rather than through commandArguments, with a timeout
        // of 100 and a single try, so the unanswered request fails after one wait.
        const CliRun run = runCli({QStringLiteral("--serial"), sign.serial(), QStringLiteral("--timeout"),
                                   QStringLiteral("100"), QStringLiteral("--retries"), QStringLiteral("1"),
                                   QStringLiteral("bank"), QStringLiteral("list")});
        // Exit code 4 again, this time with the not-answering message at the very start of stderr.
        QCOMPARE(run.exitCode, 4);
        QVERIFY2(run.err.startsWith(QStringLiteral("The display is not answering")), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestEndToEndCliBanks)
#include "tst_e2e_cli_banks.moc"
