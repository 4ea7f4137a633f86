// A full memory bank written, listed, read back and erased through lumetra-cli and lumetra-sign.

#include "signprocess.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra::testing;

class TestEndToEndBanks : public QObject {
    Q_OBJECT

private slots:
    void fullBankRoundTrip()
    {
        QTemporaryDir dir;
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--state"), dir.filePath(QStringLiteral("state"))});
        QVERIFY(sign.started());
        const QStringList link = sign.link();

        QByteArray program(65280, '\0');
        QRandomGenerator random(65280);
        for (char& c : program)
            c = static_cast<char>(random.generate());
        const QString path = dir.filePath(QStringLiteral("DEMO.prg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(program);
        file.close();

        const CliRun write = RunCli(link + QStringList{QStringLiteral("bank"), QStringLiteral("write"), QStringLiteral("--bank"),
                                                      QStringLiteral("5"), QStringLiteral("--across"), QStringLiteral("2"), path});
        QVERIFY2(write.exitCode == 0, qPrintable(write.err));

        const CliRun list = RunCli(link + QStringList{QStringLiteral("bank"), QStringLiteral("list"), QStringLiteral("--across"),
                                                     QStringLiteral("2"), QStringLiteral("--down"), QStringLiteral("1")});
        QCOMPARE(list.exitCode, 0);
        const QStringList rows = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 17); // the header and 16 banks
        QVERIFY2(rows[5].simplified().startsWith(QStringLiteral("5 DEMO.prg 100.00")), qPrintable(rows[5]));
        QVERIFY(rows[5].endsWith(QStringLiteral("yes")));
        QVERIFY(rows[4].simplified() == QStringLiteral("4 - - - -"));

        const QString back = dir.filePath(QStringLiteral("back.prg"));
        const CliRun read = RunCli(link + QStringList{QStringLiteral("bank"), QStringLiteral("read"), QStringLiteral("--bank"),
                                                     QStringLiteral("5"), QStringLiteral("--out"), back});
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        QFile readBack(back);
        QVERIFY(readBack.open(QIODevice::ReadOnly));
        QCOMPARE(readBack.readAll(), program);

        // One byte more than a bank holds is refused before anything is sent.
        QFile bigger(path);
        QVERIFY(bigger.open(QIODevice::Append));
        bigger.write("x");
        bigger.close();
        const CliRun tooBig = RunCli(link + QStringList{QStringLiteral("bank"), QStringLiteral("write"), QStringLiteral("--bank"),
                                                       QStringLiteral("6"), path});
        QCOMPARE(tooBig.exitCode, 2);
        QVERIFY(tooBig.err.contains(QStringLiteral("65281 bytes; a memory bank holds at most 65280")));

        QCOMPARE(RunCli(link + QStringList{QStringLiteral("bank"), QStringLiteral("erase"), QStringLiteral("--bank"), QStringLiteral("5")}).exitCode, 0);
        const CliRun after = RunCli(link + QStringList{QStringLiteral("bank"), QStringLiteral("list")});
        QVERIFY(after.out.split(QLatin1Char('\n'))[5].simplified() == QStringLiteral("5 - - - -"));
    }

    void banksSurviveARestartWithAStateFolder()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath(QStringLiteral("state"));
        const QString path = dir.filePath(QStringLiteral("KEEP.PRG"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(700, 'k'));
        file.close();
        {
            SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--state"), state});
            QCOMPARE(RunCli(sign.link() + QStringList{QStringLiteral("bank"), QStringLiteral("write"), QStringLiteral("--bank"),
                                                      QStringLiteral("16"), path})
                         .exitCode,
                     0);
        }
        SignProcess again({QStringLiteral("--pty"), QStringLiteral("--state"), state});
        const CliRun list = RunCli(again.link() + QStringList{QStringLiteral("bank"), QStringLiteral("list")});
        QVERIFY2(list.out.split(QLatin1Char('\n'))[16].contains(QStringLiteral("KEEP.PRG")), qPrintable(list.out));
    }
};

QTEST_GUILESS_MAIN(TestEndToEndBanks)
#include "tst_e2e_banks.moc"
