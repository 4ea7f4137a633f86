// lumetra-cli driving lumetra-sign, both as real processes, over loopback TCP and a pseudo-terminal.

#include "configurationrecord.h"
#include "signprocess.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra::testing;

namespace {

QStringList Args(const SignProcess& sign, QStringList command)
{
    return sign.link() + command;
}

QString Describe(const CliRun& run)
{
    return QStringLiteral("exit %1, out: %2, err: %3").arg(run.exitCode).arg(run.out, run.err);
}

} // namespace

class TestEndToEndCli : public QObject {
    Q_OBJECT

private slots:
    void endpoints_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("lan") << "--lan";
        QTest::newRow("pty") << "--pty";
    }

    void identifyEveryUnitKind_data() { endpoints_data(); }
    void identifyEveryUnitKind()
    {
        QFETCH(QString, endpoint);
        SignProcess sign({endpoint, QStringLiteral("--power"), QStringLiteral("2"), QStringLiteral("--displays"),
                          QStringLiteral("3"), QStringLiteral("--display-version"), QStringLiteral("2.05")});
        QVERIFY(sign.started());
        const struct {
            QStringList args;
            QString starts;
        } cases[] = {
            {{QStringLiteral("identify")}, QStringLiteral("KzPower V1.09")},
            {{QStringLiteral("identify"), QStringLiteral("--address"), QStringLiteral("18")}, QStringLiteral("KzPower V1.09")},
            {{QStringLiteral("identify"), QStringLiteral("--address"), QStringLiteral("3")}, QStringLiteral("KzCpu V2.05")},
            {{QStringLiteral("identify"), QStringLiteral("--address"), QStringLiteral("1"), QStringLiteral("--module"), QStringLiteral("6")},
             QStringLiteral("GMX210 V1.03")},
        };
        for (const auto& c : cases) {
            const CliRun run = RunCli(Args(sign, c.args));
            QVERIFY2(run.exitCode == 0 && run.out.startsWith(c.starts), qPrintable(Describe(run)));
        }
        const CliRun absent = RunCli(Args(sign, {QStringLiteral("identify"), QStringLiteral("--address"), QStringLiteral("4")}));
        QCOMPARE(absent.exitCode, 4);
        QVERIFY(absent.err.contains(QStringLiteral("The display is not answering, please check the connection. (error 10)")));
    }

    void clockSetThenRead_data() { endpoints_data(); }
    void clockSetThenRead()
    {
        QFETCH(QString, endpoint);
        SignProcess sign({endpoint});
        QVERIFY(sign.started());
        QCOMPARE(RunCli(Args(sign, {QStringLiteral("clock"), QStringLiteral("set")})).exitCode, 0);
        const CliRun read = RunCli(Args(sign, {QStringLiteral("clock"), QStringLiteral("read")}));
        QVERIFY2(read.exitCode == 0, qPrintable(Describe(read)));
        const QDateTime shown = QDateTime::fromString(read.out.trimmed(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QVERIFY2(shown.isValid(), qPrintable(read.out));
        QVERIFY2(qAbs(shown.secsTo(QDateTime::currentDateTime())) <= 2, qPrintable(read.out));

        QCOMPARE(RunCli(Args(sign, {QStringLiteral("clock"), QStringLiteral("set"), QStringLiteral("--at"),
                                    QStringLiteral("2031-07-14 10:20:30")}))
                     .exitCode,
                 0);
        QVERIFY(RunCli(Args(sign, {QStringLiteral("clock"), QStringLiteral("read")})).out.startsWith(QStringLiteral("2031-07-14 10:20:3")));
    }

    void status()
    {
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--temperature"), QStringLiteral("-5"),
                          QStringLiteral("--sensor-error")});
        QVERIFY(sign.started());
        const CliRun run = RunCli(Args(sign, {QStringLiteral("status")}));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("temperature=-5 flash_error=0 sensor_error=1\n"));
    }

    void configurationSendThenReadBack_data() { endpoints_data(); }
    void configurationSendThenReadBack()
    {
        QFETCH(QString, endpoint);
        SignProcess sign({endpoint});
        QVERIFY(sign.started());
        lumetra::device::ConfigurationRecord layout;
        layout.Columns = 3;
        layout.Rows = 2;
        layout.Vertical = true;
        layout.Brightness = {20, 60, 95};
        for (int e = 0; e < 6; ++e)
            for (int c = 0; c < 4; ++c)
                layout.SlotLine[c][e] = 40 - (4 * e + c);
        layout.SlotDim[5] = 2;
        layout.SlotCrono[2] = true;
        layout.CronoMode = 2;
        const QString hex = QString::fromLatin1(EncodeConfiguration(layout).toHex());
        const CliRun sent = RunCli(Args(sign, {QStringLiteral("config"), QStringLiteral("send"), QStringLiteral("--hex"), hex}));
        QVERIFY2(sent.exitCode == 0, qPrintable(Describe(sent)));
        const CliRun back = RunCli(Args(sign, {QStringLiteral("config"), QStringLiteral("read"), QStringLiteral("--hex")}));
        QCOMPARE(back.out.trimmed(), hex);
        const CliRun shown = RunCli(Args(sign, {QStringLiteral("config"), QStringLiteral("read")}));
        QVERIFY2(shown.out.contains(QStringLiteral("columns 3 rows 2 vertical 1 timing-mode 2")), qPrintable(shown.out));
        QVERIFY(shown.out.contains(QStringLiteral("display 6: dim 2 lines 20 19 18 17 timing 0 height 1")));
        QCOMPARE(RunCli(Args(sign, {QStringLiteral("config"), QStringLiteral("send"), QStringLiteral("--hex"), QStringLiteral("abc")})).exitCode, 2);
    }

    void configurationFiles()
    {
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--displays"), QStringLiteral("3")});
        QVERIFY(sign.started());
        QTemporaryDir dir;
        const QString vis = dir.filePath(QStringLiteral("sign.vis"));
        const CliRun read = RunCli(Args(sign, {QStringLiteral("config"), QStringLiteral("read"), QStringLiteral("--out"), vis}));
        QVERIFY2(read.exitCode == 0, qPrintable(Describe(read)));
        QFile file(vis);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        file.close();
        QVERIFY2(text.startsWith("[Display]\r\nX=1\r\nY=3\r\n"), text.constData());
        QVERIFY(text.contains("Line_0_23=12\r\n"));

        const CliRun sent = RunCli(Args(sign, {QStringLiteral("config"), QStringLiteral("send"), vis}));
        QVERIFY2(sent.exitCode == 0, qPrintable(Describe(sent)));

        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(text).replace("Line_0_23=12", "Line_0_23=1"));
        file.close();
        const CliRun repeated = RunCli(Args(sign, {QStringLiteral("config"), QStringLiteral("send"), vis}));
        QCOMPARE(repeated.exitCode, 2);
        QCOMPARE(repeated.err, QStringLiteral("Some lines are repeated. It's not possible to send configuration.\n"));

        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(text).replace("Line_0_23=12", "Line_0_23=-1"));
        file.close();
        const CliRun undefined = RunCli(Args(sign, {QStringLiteral("config"), QStringLiteral("send"), vis}));
        QCOMPARE(undefined.exitCode, 2);
        QCOMPARE(undefined.err, QStringLiteral("Some lines are not defined. It's not possible to send configuration.\n"));
    }

    void textPageReachesEveryCell()
    {
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--show"), QStringLiteral("--temperature"), QStringLiteral("24"),
                          QStringLiteral("--humidity"), QStringLiteral("99")});
        QVERIFY(sign.started());
        QTemporaryDir dir;
        // A 2 x 1 sign, its second display of double height.
        const QString vis = dir.filePath(QStringLiteral("sign.vis"));
        QFile config(vis);
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[Display]\r\nX=1\r\nY=2\r\nLine_0_00=1\r\nLine_0_01=2\r\nLine_0_02=3\r\nLine_0_03=4\r\n"
                     "Dim_0_0=1\r\nLine_0_10=5\r\nDim_0_1=2\r\n");
        config.close();
        QCOMPARE(RunCli(Args(sign, {QStringLiteral("config"), QStringLiteral("send"), vis})).exitCode, 0);

        const QString page = dir.filePath(QStringLiteral("page.txt"));
        QFile text(page);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("\xA7L0_0_0=Hall\xE9\r\n\xA7L0_0_1=\xA7OE\r\n\xA7L0_0_2=\xA7" "B\xA7OH\r\n\xA7L0_0_3=GO   \r\n\xA7L1_0_0=\xA7OR\x80km/h");
        text.close();
        const CliRun sent = RunCli(Args(sign, {QStringLiteral("text"), QStringLiteral("--page"), page, QStringLiteral("--config"), vis}));
        QVERIFY2(sent.exitCode == 0, qPrintable(Describe(sent)));
        // Each cell shows the text of its line, the sign's own fields filled in.
        QVERIFY2(sign.waitForOutput(QStringLiteral("display 1 (row 1, column 1)\n  |Hall\u00E9   | +24\u00B0C  |\n  | RH99%  |GO      |")),
                 qPrintable(sign.output()));
        QVERIFY2(sign.waitForOutput(QStringLiteral("display 2 (row 1, column 2), double height\n  |  51km/h|\n")), qPrintable(sign.output()));
    }

    void textLineAndMemoryShowOnTheSign_data() { endpoints_data(); }
    void textLineAndMemoryShowOnTheSign()
    {
        QFETCH(QString, endpoint);
        SignProcess sign({endpoint, QStringLiteral("--show")});
        QVERIFY(sign.started());
        const CliRun text = RunCli(Args(sign, {QStringLiteral("text"), QStringLiteral("--line"), QStringLiteral("6"), QStringLiteral("Grüße")}));
        QVERIFY2(text.exitCode == 0, qPrintable(Describe(text)));
        // Line 6 is the top-right cell of the second display in the simulator's starting layout.
        QVERIFY2(sign.waitForOutput(QStringLiteral("|        |Grüße   |")), qPrintable(sign.output()));

        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("image.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(300, '\x55'));
        file.close();
        const CliRun memory = RunCli(Args(sign, {QStringLiteral("memory"), QStringLiteral("write"), QStringLiteral("--area"),
                                                 QStringLiteral("0"), file.fileName()}));
        QVERIFY2(memory.exitCode == 0, qPrintable(Describe(memory)));
        QVERIFY2(sign.waitForOutput(QStringLiteral("image memory: 300 bytes")), qPrintable(sign.output()));
    }

    void unitRequests()
    {
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--log"), QStringLiteral("/dev/null")});
        QVERIFY(sign.started());
        QCOMPARE(RunCli(Args(sign, {QStringLiteral("setup"), QStringLiteral("write"), QStringLiteral("77")})).exitCode, 0);
        QCOMPARE(RunCli(Args(sign, {QStringLiteral("setup"), QStringLiteral("read")})).out, QStringLiteral("77\n"));
        QCOMPARE(RunCli(Args(sign, {QStringLiteral("test"), QStringLiteral("4"), QStringLiteral("10")})).exitCode, 0);
        QCOMPARE(RunCli(Args(sign, {QStringLiteral("test"), QStringLiteral("9")})).exitCode, 2);
        QCOMPARE(RunCli(Args(sign, {QStringLiteral("hold")})).exitCode, 0);
        QCOMPARE(RunCli(Args(sign, {QStringLiteral("release")})).exitCode, 0);
    }

    void faultsGiveTheirErrorCodes_data()
    {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QStringList clockRead{QStringLiteral("clock"), QStringLiteral("read")};
        QTest::newRow("silent unit") << QStringList{QStringLiteral("--silent"), QStringLiteral("17")} << clockRead << 4
                                     << "not answering, please check the connection. (error 10)";
        QTest::newRow("every answer lost") << QStringList{QStringLiteral("--drop"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("7")}
                                           << QStringList{QStringLiteral("status")} << 4 << "(error 10)";
        QTest::newRow("corrupted check") << QStringList{QStringLiteral("--corrupt")} << clockRead << 4
                                         << "Communication error (error 30)";
        QTest::newRow("trickled answer") << QStringList{QStringLiteral("--trickle"), QStringLiteral("1000")} << clockRead << 4
                                         << "Communication error (error 30)";
        QTest::newRow("connection closed") << QStringList{QStringLiteral("--close-after"), QStringLiteral("2")}
                                           << QStringList{QStringLiteral("memory"), QStringLiteral("write"), QStringLiteral("--area"),
                                                          QStringLiteral("2"), QStringLiteral("DATA")}
                                           << 4 << "(error 10)";
        QTest::newRow("silent banks") << QStringList{QStringLiteral("--silent"), QStringLiteral("bank")}
                                      << QStringList{QStringLiteral("bank"), QStringLiteral("erase"), QStringLiteral("--bank"), QStringLiteral("2")}
                                      << 4 << "Error during cancellation (error 43)";
    }
    void faultsGiveTheirErrorCodes()
    {
        QFETCH(QStringList, faults);
        QFETCH(QStringList, command);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        SignProcess sign(QStringList{QStringLiteral("--lan"), QStringLiteral("0")} + faults);
        QVERIFY(sign.started());
        QTemporaryDir dir;
        QFile data(dir.filePath(QStringLiteral("data.bin")));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write(QByteArray(1000, 'd'));
        data.close();
        command.replaceInStrings(QStringLiteral("DATA"), data.fileName());
        const QStringList fast{QStringLiteral("--timeout"), QStringLiteral("300"), QStringLiteral("--retries"), QStringLiteral("1")};
        const CliRun run = RunCli(fast + Args(sign, command), 60000);
        QVERIFY2(run.exitCode == exitCode, qPrintable(Describe(run)));
        QVERIFY2(run.err.contains(message), qPrintable(Describe(run)));
    }

    void bankOpenAnswers()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SHOW.PRG"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1000, 'p'));
        file.close();

        SignProcess refusing({QStringLiteral("--pty"), QStringLiteral("--open-answer"), QStringLiteral("refuse")});
        const CliRun refused = RunCli(Args(refusing, {QStringLiteral("bank"), QStringLiteral("write"), QStringLiteral("--bank"), QStringLiteral("2"), path}));
        QCOMPARE(refused.exitCode, 4);
        QVERIFY2(refused.err.contains(QStringLiteral("(error 43)")), qPrintable(refused.err));

        // "Nothing to send": the display already has what it needs, so the write succeeds without a block.
        SignProcess content({QStringLiteral("--pty"), QStringLiteral("--open-answer"), QStringLiteral("nothing"), QStringLiteral("--log"),
                             dir.filePath(QStringLiteral("wire.log"))});
        QCOMPARE(RunCli(Args(content, {QStringLiteral("bank"), QStringLiteral("write"), QStringLiteral("--bank"), QStringLiteral("2"), path})).exitCode, 0);
        QFile log(dir.filePath(QStringLiteral("wire.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString wire = QString::fromUtf8(log.readAll());
        QVERIFY(wire.contains(QStringLiteral("nothing to send (0x11)")));
        QVERIFY(!wire.contains(QStringLiteral("write bank")));
    }

    void usageErrors()
    {
        QCOMPARE(RunCli({QStringLiteral("frobnicate")}).exitCode, 2);
        QCOMPARE(RunCli({QStringLiteral("--lan"), QStringLiteral("nowhere"), QStringLiteral("status")}).exitCode, 2);
        const CliRun help = RunCli({QStringLiteral("bank"), QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith(QStringLiteral("Usage: lumetra-cli bank list")));
        QVERIFY(RunCli({QStringLiteral("--help")}).out.contains(QStringLiteral("Exit codes")));
    }

    void linkThatCannotBeOpened()
    {
        const CliRun serial = RunCli({QStringLiteral("--serial"), QStringLiteral("/dev/lumetra-missing"), QStringLiteral("status")});
        QCOMPARE(serial.exitCode, 3);
        QVERIFY(serial.err.startsWith(QStringLiteral("Check serial port: /dev/lumetra-missing does not exist")));
        const CliRun lan = RunCli({QStringLiteral("--lan"), QStringLiteral("127.0.0.1:1"), QStringLiteral("status")});
        QCOMPARE(lan.exitCode, 3);
        QVERIFY(lan.err.startsWith(QStringLiteral("It's not possible to open connection")));
    }

    void connectionFromTheSettingsFile()
    {
        SignProcess sign({QStringLiteral("--lan"), QStringLiteral("0")});
        QVERIFY(sign.started());
        QTemporaryDir dir;
        QFile ini(dir.filePath(QStringLiteral("lumetra.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        const QStringList endpoint = sign.lan().split(QLatin1Char(':'));
        ini.write(QStringLiteral("[Communication]\r\nType=1\r\nCom=1\r\nIpAddress=%1\r\nPort=%2\r\n").arg(endpoint[0], endpoint[1]).toLatin1());
        ini.close();
        const CliRun run = RunCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("identify")});
        QVERIFY2(run.exitCode == 0 && run.out.startsWith(QStringLiteral("KzPower")), qPrintable(Describe(run)));
    }

    void decodeReadsHexFromAFile()
    {
        QTemporaryDir dir;
        QFile capture(dir.filePath(QStringLiteral("capture.hex")));
        QVERIFY(capture.open(QIODevice::WriteOnly));
        capture.write("04 04 91 02 4F 52 03 8D\n04 04 91 47 45 00 01 F0 17\n06");
        capture.close();
        const CliRun run = RunCli({QStringLiteral("decode"), QStringLiteral("--hex"), capture.fileName()});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("B to 17: \"OR\" check ok\nD to 17: GE area 0 CHECK WRONG\nACK\n"));
    }
};

QTEST_GUILESS_MAIN(TestEndToEndCli)
#include "tst_e2e_cli.moc"
