// The competitors' names file through lumetra-cli and lumetra-sign: built from a spreadsheet,
// saved as a workbook and read back, written into memory area 7 byte for byte, and sent again
// within two seconds of the spreadsheet being edited while "names sync" runs.

#include "namesrecord.h"
#include "signprocess.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace lumetra::testing;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestEndToEndNames : public QObject {
    Q_OBJECT

private slots:
    void namesReachMemoryAreaSevenAndFollowEdits()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath(QStringLiteral("state"));
        // Over the serial line: on the LAN every request waits half a second first, and three of them
        // (erase, write, check) would take most of the two seconds.
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--state"), state});
        QVERIFY(sign.started());
        const QStringList link = sign.link();
        const QString area7 = state + QStringLiteral("/area-7.bin");

        const QString csv = WriteFile(dir.filePath(QStringLiteral("race.csv")),
                                      "N.;Name;Last name\n2;Anna;Rossi\n4;Jos\xC3\xA9;M\xC3\xBCller\n");
        const QString built = dir.filePath(QStringLiteral("race.bin"));
        CliRun run = runCli({QStringLiteral("names"), QStringLiteral("build"), csv, QStringLiteral("--align"),
                             QStringLiteral("left"), QStringLiteral("--out"), built});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(readBytes(built),
                 Record("") + Record("Anna Rossi") + Record("") + Record("Jos\xE9 M\xFCller"));

        // Saved as a workbook, and the workbook read back gives the same names file.
        const QString xls = dir.filePath(QStringLiteral("race.xls"));
        run = runCli(
            {QStringLiteral("names"), QStringLiteral("save"), xls, QStringLiteral("--from-image"), built});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        run = runCli(link + QStringList{QStringLiteral("names"), QStringLiteral("send"), xls,
                                        QStringLiteral("--surname-col"), QStringLiteral("-"),
                                        QStringLiteral("--align"), QStringLiteral("left")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(readBytes(area7), readBytes(built));
        // Stored in the names bank as the spreadsheet's program file, and read back.
        run = runCli(link + QStringList{QStringLiteral("names"), QStringLiteral("load"), xls,
                                        QStringLiteral("--surname-col"), QStringLiteral("-"),
                                        QStringLiteral("--align"), QStringLiteral("left")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QString readBack = dir.filePath(QStringLiteral("read.bin"));
        run = runCli(link + QStringList{QStringLiteral("names"), QStringLiteral("read"),
                                        QStringLiteral("--out"), readBack});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.startsWith(QStringLiteral("race.prg")), qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("  4 [Jos\u00e9 M\u00fcller     ]")));
        QCOMPARE(readBytes(readBack), readBytes(built));

        // During the race: every edit of the spreadsheet reaches the sign again.
        QProcess sync;
        sync.setProgram(QStringLiteral(LUMETRA_CLI_PATH));
        sync.setArguments(link + QStringList{QStringLiteral("names"), QStringLiteral("sync"), csv,
                                             QStringLiteral("--align"), QStringLiteral("right")});
        sync.start();
        QVERIFY(sync.waitForStarted());
        QByteArray told;
        QTRY_VERIFY_WITH_TIMEOUT((told += sync.readAllStandardOutput()).contains("File has been sent"), 5000);
        QCOMPARE(readBytes(area7).mid(16, 16), QByteArray("      Anna Rossi"));
        WriteFile(csv, "2;Anna;Rossi\n3;Ugo;Neri\n");
        QElapsedTimer edited;
        edited.start();
        const QByteArray expected =
            Record("") + QByteArray("      Anna Rossi") + QByteArray("        Ugo Neri");
        QTRY_COMPARE_WITH_TIMEOUT(readBytes(area7), expected, 3000);
        QVERIFY2(edited.elapsed() <= 2000,
                 qPrintable(QStringLiteral("the edit took %1 ms").arg(edited.elapsed())));
        ::kill(static_cast<pid_t>(sync.processId()), SIGINT);
        QVERIFY(sync.waitForFinished(5000));
        QCOMPARE(sync.exitCode(), 0);
    }

    void namesTheDisplayCannotShowStopAStrictSend()
    {
        QTemporaryDir dir;
        const QString csv = WriteFile(dir.filePath(QStringLiteral("race.csv")), "1,\xC5\x81ukasz,Nowak\n");
        const QString out = dir.filePath(QStringLiteral("names.bin"));
        CliRun run = runCli({QStringLiteral("names"), QStringLiteral("build"), csv,
                             QStringLiteral("--strict"), QStringLiteral("--out"), out});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(
                     QStringLiteral("row 1, column B: \"Ł\" (U+0141) is not a Windows-1252 character")),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(out));
        // Without --strict it is a warning and the character goes out as "?".
        run = runCli({QStringLiteral("names"), QStringLiteral("build"), csv, QStringLiteral("--out"), out});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.startsWith(QStringLiteral("warning: row 1, column B")));
    }
};

QTEST_GUILESS_MAIN(TestEndToEndNames)
#include "tst_e2e_names.moc"
