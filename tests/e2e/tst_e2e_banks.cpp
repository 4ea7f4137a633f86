// Memory banks written, listed, read back and erased through lumetra-cli and lumetra-sign. The
// files are small: a whole bank, 255 blocks each way, is the engine test's business (tst_tglmod,
// on virtual time); here a bank of capacity only has to pass the program's size check.

#include "signprocess.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra::testing;

namespace {

// Reads the whole file as UTF-8; a file that cannot be opened gives an empty string.
QString ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Each test starts its own simulated sign on a pseudo-terminal, drives it with separate
// lumetra-cli runs and checks their exit codes, error text and list rows, and in places the sign's
// wire log.
class TestEndToEndBanks : public QObject {
    Q_OBJECT

private slots:
    // Writes bank 5, lists it, reads it back, erases it and lists again, all against one sign, so
    // each step sees what the step before it left.
    void bankRoundTrip()
    {
        // Holds the program, the read-back copy and the sign's state folder; all of it is removed
        // when the test returns.
        QTemporaryDir dir;
        SignProcess sign(
            {QStringLiteral("--pty"), QStringLiteral("--state"), dir.filePath(QStringLiteral("state"))});
        QVERIFY(sign.started());
        const QStringList link = sign.link();

        // Two whole 256-byte blocks and part of a third.
        QByteArray program(600, '\0');
        // A fixed seed gives the same 600 bytes on every run, so a failed comparison can be
        // reproduced.
        QRandomGenerator random(600);
        for (char& c : program)
            c = static_cast<char>(random.generate());
        // The path WriteFile returns is the one handed to the CLI.
        const QString path = WriteFile(dir.filePath(QStringLiteral("DEMO.prg")), program);

        // The write must succeed before the rest means anything; its standard error is printed if
        // it does not.
        const CliRun write = runCli(
            link + QStringList{QStringLiteral("bank"), QStringLiteral("write"), QStringLiteral("--bank"),
                               QStringLiteral("5"), QStringLiteral("--across"), QStringLiteral("2"), path});
        QVERIFY2(write.exitCode == 0, qPrintable(write.err));

        const CliRun list = runCli(link + QStringList{QStringLiteral("bank"), QStringLiteral("list"),
                                                      QStringLiteral("--across"), QStringLiteral("2"),
                                                      QStringLiteral("--down"), QStringLiteral("1")});
        QCOMPARE(list.exitCode, 0);
        // SkipEmptyParts drops the empty piece after the last newline, so 17 rows are one header
        // and sixteen banks, with bank n at index n.
        const QStringList rows = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 17); // the header and 16 banks
        // 600 of 65280 bytes.
        QVERIFY2(rows[5].simplified().startsWith(QStringLiteral("5 DEMO.prg 0.92")), qPrintable(rows[5]));
        QVERIFY(rows[5].endsWith(QStringLiteral("yes")));
        // An empty bank lists as its number followed by a dash in each of the four columns.
        QVERIFY(rows[4].simplified() == QStringLiteral("4 - - - -"));

        const QString back = dir.filePath(QStringLiteral("back.prg"));
        const CliRun read = runCli(link + QStringList{QStringLiteral("bank"), QStringLiteral("read"),
                                                      QStringLiteral("--bank"), QStringLiteral("5"),
                                                      QStringLiteral("--out"), back});
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        QFile readBack(back);
        QVERIFY(readBack.open(QIODevice::ReadOnly));
        // The copy must match byte for byte, including the 88-byte tail of the third block (600 =
        // 2 × 256 + 88).
        QCOMPARE(readBack.readAll(), program);

        QCOMPARE(runCli(link + QStringList{QStringLiteral("bank"), QStringLiteral("erase"),
                                           QStringLiteral("--bank"), QStringLiteral("5")})
                     .exitCode,
                 0);
        const CliRun after = runCli(link + QStringList{QStringLiteral("bank"), QStringLiteral("list")});
        // This split keeps empty parts, which only matters after the last row, so bank 5 is still
        // at index 5, behind the header.
        QVERIFY(after.out.split(QLatin1Char('\n'))[5].simplified() == QStringLiteral("5 - - - -"));
    }

    // The two rows sit on either side of the limit: 255 blocks of 256 bytes give 65280, the most a
    // bank takes, and 65281 is refused by the CLI itself.
    void bankCapacity_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("open");
        // Sent whole: the display's "nothing to store" then declines it (exit code 4), as the fault asks.
        QTest::newRow("full bank") << 65280 << 4 << "nothing to store (0x11)"
                                   << ", 65280 bytes, \"BIG.PRG\"";
        // Refused before anything is sent.
        QTest::newRow("one byte more")
            << 65281 << 2 << "65281 bytes; a memory bank holds at most 65280" << QString();
    }
    // An empty open column means that no bank request may appear on the wire. Otherwise it holds
    // the text that the open request must leave in the wire log.
    void bankCapacity()
    {
        QFETCH(int, size);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QFETCH(QString, open);
        QTemporaryDir dir;
        // The display answers the open with "nothing to send", so that a file the tool sends moves no block.
        const QString log = dir.filePath(QStringLiteral("wire.log"));
        // The sign answers the open with "nothing to send", and --log writes the traffic to the
        // file read after the run.
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--open-answer"), QStringLiteral("nothing"),
                          QStringLiteral("--log"), log});
        QVERIFY(sign.started());
        const QString path = WriteFile(dir.filePath(QStringLiteral("BIG.PRG")), QByteArray(size, 'b'));
        const CliRun write =
            runCli(sign.link() + QStringList{QStringLiteral("bank"), QStringLiteral("write"),
                                             QStringLiteral("--bank"), QStringLiteral("6"), path});
        // Both rows check the exit code and a piece of the error: 4 with the sign's 0x11 answer
        // for the full bank, 2 with the size message for one byte more.
        QVERIFY2(write.exitCode == exitCode, qPrintable(write.err));
        QVERIFY2(write.err.contains(error), qPrintable(write.err));
        const QString wire = ReadFile(log);
        // The refused row must not have reached the sign at all. The full bank's open must carry
        // its size and name.
        if (open.isEmpty())
            QVERIFY2(!wire.contains(QStringLiteral("bank request")), qPrintable(wire));
        else
            QVERIFY2(wire.contains(open), qPrintable(wire));
    }

    // The file name starts with É, and without --name that name is the one checked. A Greek letter
    // is refused as well. Windows-1252 letters after the first are accepted.
    void namesABankCannotHoldAreRefused()
    {
        QTemporaryDir dir;
        SignProcess sign({QStringLiteral("--pty")});
        QVERIFY(sign.started());
        const QString path = WriteFile(dir.filePath(QStringLiteral("Été.prg")), QByteArray(10, 'e'));
        const CliRun write =
            runCli(sign.link() + QStringList{QStringLiteral("bank"), QStringLiteral("write"),
                                             QStringLiteral("--bank"), QStringLiteral("3"), path});
        // Exit code 2 and this exact message: the name is refused before anything is written to
        // bank 3.
        QCOMPARE(write.exitCode, 2);
        QCOMPARE(
            write.err,
            QStringLiteral("lumetra-cli: \"É\" cannot start a bank's name: the bank would read as erased "
                           "(choose another with --name)\n"));
        const CliRun greek =
            runCli(sign.link() + QStringList{QStringLiteral("bank"), QStringLiteral("write"),
                                             QStringLiteral("--bank"), QStringLiteral("3"),
                                             QStringLiteral("--name"), QStringLiteral("Ωmega"), path});
        QCOMPARE(greek.exitCode, 2);
        // A name with letters Windows-1252 holds is stored and listed as it is.
        QCOMPARE(runCli(sign.link() + QStringList{QStringLiteral("bank"), QStringLiteral("write"),
                                                  QStringLiteral("--bank"), QStringLiteral("3"),
                                                  QStringLiteral("--name"), QStringLiteral("Saison été.prg"),
                                                  path})
                     .exitCode,
                 0);
        const CliRun list = runCli(sign.link() + QStringList{QStringLiteral("bank"), QStringLiteral("list")});
        // Bank 3 is at line index 3, because the header takes index 0.
        QVERIFY2(list.out.split(QLatin1Char('\n'))[3].contains(QStringLiteral("Saison été.prg")),
                 qPrintable(list.out));
    }

    // The first sign lives in an inner scope, so it is destroyed before the second starts on the
    // same state folder; the second must then list what the first stored.
    void banksSurviveARestartWithAStateFolder()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath(QStringLiteral("state"));
        const QString path = WriteFile(dir.filePath(QStringLiteral("KEEP.PRG")), QByteArray(700, 'k'));
        {
            SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--state"), state});
            QCOMPARE(runCli(sign.link() + QStringList{QStringLiteral("bank"), QStringLiteral("write"),
                                                      QStringLiteral("--bank"), QStringLiteral("16"), path})
                         .exitCode,
                     0);
        }
        SignProcess again({QStringLiteral("--pty"), QStringLiteral("--state"), state});
        const CliRun list =
            runCli(again.link() + QStringList{QStringLiteral("bank"), QStringLiteral("list")});
        // Bank 16, the last of the sixteen, is at line index 16.
        QVERIFY2(list.out.split(QLatin1Char('\n'))[16].contains(QStringLiteral("KEEP.PRG")),
                 qPrintable(list.out));
    }
};

QTEST_GUILESS_MAIN(TestEndToEndBanks)
#include "tst_e2e_banks.moc"
