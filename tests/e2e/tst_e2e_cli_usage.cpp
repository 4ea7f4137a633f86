// lumetra-cli's usage, version and decode: what it says and refuses before any link is opened.

#include "signprocess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra::testing;

// Runs only the CLI, with no sign process. Each case must be refused, or answered, from its
// arguments alone.
class TestEndToEndCliUsage : public QObject {
    Q_OBJECT

private slots:
    void usageErrors()
    {
        // An unknown command ends with 2.
        QCOMPARE(runCli({QStringLiteral("frobnicate")}).exitCode, 2);
        // A --lan value with no port part is a usage error, also 2.
        QCOMPARE(
            runCli({QStringLiteral("--lan"), QStringLiteral("nowhere"), QStringLiteral("status")}).exitCode,
            2);
        // A port that is no port of this system is refused by name before anything is opened.
        for (const QString& port :
             {QStringLiteral("-1"), QStringLiteral("301"), QStringLiteral("1000"), QStringLiteral("COM1")}) {
            // Each of -1, 301, 1000 and COM1 must be refused with the port quoted back in the
            // message.
            const CliRun run =
                runCli({QStringLiteral("--serial"), port, QStringLiteral("clock"), QStringLiteral("read")});
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.err.startsWith(QStringLiteral("lumetra-cli: \"%1\" is not a serial port").arg(port)),
                     qPrintable(run.err));
        }
        // 70000 is above 65535. stderr is compared whole, trailing newline included.
        const CliRun wide =
            runCli({QStringLiteral("--lan"), QStringLiteral("127.0.0.1:70000"), QStringLiteral("status")});
        QCOMPARE(wide.exitCode, 2);
        QCOMPARE(wide.err, QStringLiteral("lumetra-cli: \"70000\" is not a TCP port (1-65535)\n"));
        // Help for a subcommand exits 0 and prints its usage on stdout.
        const CliRun help = runCli({QStringLiteral("bank"), QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith(QStringLiteral("Usage: lumetra-cli bank list")));
        // The top-level help must include the exit-code section.
        QVERIFY(runCli({QStringLiteral("--help")}).out.contains(QStringLiteral("Exit codes")));
    }

    // Each message is compared exactly, after the "lumetra-cli: " prefix and before a newline, so
    // wording must match character for character.
    void slipsAreNamedBeforeAnythingIsOpened_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("test 3 without its value")
            << QStringList{"test", "3"} << "test 3 takes its VALUE 0..15 (the LED row less one)";
        // 16 is one past the top of 0..15.
        QTest::newRow("a row the displays have not")
            << QStringList{"test", "3", "16"} << "test 3 takes its VALUE 0..15 (the LED row less one)";
        // 96 is one past the top of 0..95.
        QTest::newRow("a column the displays have not")
            << QStringList{"test", "4", "96"} << "test 4 takes its VALUE 0..95 (the LED column less one)";
        QTest::newRow("a value where the test takes none")
            << QStringList{"test", "1", "5"} << "test 1 takes no VALUE";
        QTest::newRow("a kind that is none")
            << QStringList{"test", "5"} << "test takes KIND 0..4, rows, columns or production";
        // 17 is a power-box address, where --module is not accepted.
        QTest::newRow("an LED module behind a power box")
            << QStringList{"identify", "--address", "17", "--module", "2"}
            << "--module needs --address 1..10 (a display): LED modules sit behind the displays";
        QTest::newRow("an area that is none")
            << QStringList{"memory", "write", "--area", "9", "/etc/hostname"}
            << "--area takes a whole number from 0 to 7";
        // 0 is below the range 1..100.
        QTest::newRow("no tries") << QStringList{"--retries", "0", "clock", "read"}
                                  << "--retries takes a whole number from 1 to 100";
        // 2024 is a leap year, so February has 29 days and day 30 is refused.
        QTest::newRow("a day February has not")
            << QStringList{"clock", "set", "--at", "2024-02-30 10:00:00"}
            << "--at 2024-02-30 10:00:00: the day 30 is not a day of 2024-02";
        QTest::newRow("month 13") << QStringList{"clock", "set", "--at", "2024-13-01 10:00:00"}
                                  << "--at 2024-13-01 10:00:00: the month 13 is not within 1..12";
        QTest::newRow("hour 25") << QStringList{"clock", "set", "--at", "2024-01-01 25:00:00"}
                                 << "--at 2024-01-01 25:00:00: the hour 25 is not within 0..23";
        QTest::newRow("an address no unit has")
            << QStringList{"identify", "--address", "99"}
            << "--address takes 1..10 (a display) or 17..20 (a power box)";
        // -1 is refused like any other address outside both ranges.
        QTest::newRow("every unit asked for one identity")
            << QStringList{"identify", "--address", "-1"}
            << "--address takes 1..10 (a display) or 17..20 (a power box)";
        QTest::newRow("a test at an address no unit has")
            << QStringList{"test", "1", "--address", "32"}
            << "--address takes 1..10 (a display) or 17..20 (a power box)";
        // status and setup read take power-box addresses only, so a display address such as 3 is
        // refused.
        QTest::newRow("the status of a display")
            << QStringList{"status", "--address", "3"} << "--address takes 17..20 (a power box)";
        QTest::newRow("the setup of a display")
            << QStringList{"setup", "read", "--address", "3"} << "--address takes 17..20 (a power box)";
        // Shared by three rows: 0 is below 1, 41 lies between 40 and 96, and 200 is past 160, so
        // each falls outside every listed range.
        const QString lines =
            "--line takes 1..40 (a display cell's line), 96 (every unit's brightness level and scroll "
            "speed), 128..137 (a scrolling row), 144 (the text units' clear and scroll stop) or 160 "
            "(the graphic units' clear)";
        QTest::newRow("line 0") << QStringList{"text", "--line", "0", "HELLO"} << lines;
        QTest::newRow("a line past the cells' lines")
            << QStringList{"text", "--line", "41", "HELLO"} << lines;
        QTest::newRow("a line past the scrolling rows")
            << QStringList{"text", "--line", "200", "HELLO"} << lines;
        QTest::newRow("no reading") << QStringList{"clock", "watch", "--count", "0"}
                                    << "--count takes a whole number from 1 to 1000000";
        QTest::newRow("no row") << QStringList{"test", "rows", "--steps", "0"}
                                << "--steps takes a whole number from 1 to 1000000";
        QTest::newRow("no column") << QStringList{"test", "columns", "--steps", "0"}
                                   << "--steps takes a whole number from 1 to 1000000";
        QTest::newRow("a text height the level line cannot carry")
            << QStringList{"brightness", "--level", "2", "--height", "2"} << "unexpected --height";
        // The message names the missing parent folder as well as the file.
        QTest::newRow("a bank read into a folder that is not there")
            << QStringList{"bank", "read", "--bank", "2", "--out", "/nonexistent/x.bin"}
            << "Cannot write /nonexistent/x.bin: the folder /nonexistent does not exist";
    }
    // Every row gets a LAN address in front, so a refusal has to come before any connection
    // attempt.
    void slipsAreNamedBeforeAnythingIsOpened()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Port 9 would refuse the connection: a slip must be caught before the link is tried.
        const CliRun run =
            runCli(QStringList{QStringLiteral("--lan"), QStringLiteral("127.0.0.1:9")} + arguments);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, QStringLiteral("lumetra-cli: ") + message + QLatin1Char('\n'));
    }

    void decodeRefusesTextThatIsNotHex()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("capture.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // "zz" starts at the tenth character, counting from 1, and the message quotes the line
        // from there without its newline.
        file.write("04 04 30 zz 41\n");
        file.close();
        const CliRun run = runCli({QStringLiteral("decode"), QStringLiteral("--hex"), path});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err,
                 QStringLiteral("lumetra-cli: %1 is not hex: \"zz 41\" at character 10\n").arg(path));
    }

    void versions()
    {
        const CliRun run = runCli({QStringLiteral("--version")});
        QCOMPARE(run.exitCode, 0);
        // Only the name prefix is checked, not the version that follows it.
        QVERIFY(run.out.startsWith(QStringLiteral("lumetra-cli ")));
    }

    void decodeReadsHexFromAFile()
    {
        QTemporaryDir dir;
        // Frames run across lines, with a lone byte at the end. A wrong check is reported in the
        // output while the exit code stays 0.
        const QString capture = WriteFile(dir.filePath(QStringLiteral("capture.hex")),
                                          "04 04 91 02 4F 52 03 8D\n04 04 91 47 45 00 01 F0 17\n06");
        const CliRun run = runCli({QStringLiteral("decode"), QStringLiteral("--hex"), capture});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("B to 17: \"OR\" check ok\nD to 17: GE area 0 CHECK WRONG\nACK\n"));
    }
};

QTEST_GUILESS_MAIN(TestEndToEndCliUsage)
#include "tst_e2e_cli_usage.moc"
