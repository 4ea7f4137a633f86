// lumetra-cli's configuration, status and unit requests (setup, test values, hold and release)
// against lumetra-sign, both as real processes, over loopback TCP and a pseudo-terminal.

#include "clifixture.h"
#include "configurationrecord.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra::testing;

namespace {

// The layout sent and read back as a configuration block.
QString sampleConfigurationHex()
{
    // The same function builds the bytes that are sent and the hex that the read-back must equal,
    // so its result has to come out the same on every call.
    lumetra::device::ConfigurationRecord layout;
    layout.Columns = 3;
    layout.Rows = 2;
    layout.Vertical = true;
    layout.Brightness = {20, 60, 95};
    // Every slot line gets its own value, 40 - (4 * e + c), from 40 down to 17. For e = 5 the four
    // lines are 20, 19, 18 and 17, which the decoded read shows as display 6.
    for (int e = 0; e < 6; ++e)
        for (int c = 0; c < 4; ++c)
            layout.SlotLine[c][e] = 40 - (4 * e + c);
    // Slot 5 is printed as display 6, so this shows up as "display 6: dim 2".
    layout.SlotDim[5] = 2;
    layout.SlotCrono[2] = true;
    // The decoded read prints this value as timing-mode 2.
    layout.CronoMode = 2;
    return QString::fromLatin1(EncodeConfiguration(layout).toHex());
}

} // namespace

// initTestCase starts the background cases, and each matching slot later picks up its case with
// take(). status, configurationFiles and configurationReadIdentifiesThePowerBoxFirst start their
// own sign instead.
class TestEndToEndCliConfig : public QObject, public CliFixture {
    Q_OBJECT

private:
    // One sign for each endpoint receives three commands: send the sample, read it back as hex,
    // then read it decoded. configurationSendThenReadBack checks the results by position in that
    // order.
    void startConfiguration(const QString& endpoint)
    {
        StartedCase& c = start(QStringLiteral("configurationSendThenReadBack"), endpointRow(endpoint));
        SignProcess& sign = c.sign({endpoint});
        c.run({commandArguments(sign, {QStringLiteral("config"), QStringLiteral("send"),
                                       QStringLiteral("--hex"), sampleConfigurationHex()}),
               commandArguments(sign,
                                {QStringLiteral("config"), QStringLiteral("read"), QStringLiteral("--hex")}),
               commandArguments(sign, {QStringLiteral("config"), QStringLiteral("read")})});
    }

    // The results of the three run calls are read as one list of five: the unit's three commands,
    // then hold, then release. unitRequests relies on that order.
    void startUnitRequests()
    {
        StartedCase& c = start(QStringLiteral("unitRequests"));
        SignProcess& unit =
            c.sign({QStringLiteral("--pty"), QStringLiteral("--log"), QStringLiteral("/dev/null")});
        // Hold and release each pause for seconds after asking: they go to signs of their own.
        SignProcess& hold = c.sign(
            {QStringLiteral("--pty"), QStringLiteral("--log"), c.dir.filePath(QStringLiteral("hold.log"))});
        SignProcess& release = c.sign({QStringLiteral("--pty"), QStringLiteral("--log"),
                                       c.dir.filePath(QStringLiteral("release.log"))});
        // The setup value written here is the one the next command must print back, "77".
        c.run(
            {commandArguments(unit, {QStringLiteral("setup"), QStringLiteral("write"), QStringLiteral("77")}),
             commandArguments(unit, {QStringLiteral("setup"), QStringLiteral("read")}),
             commandArguments(unit, {QStringLiteral("test"), QStringLiteral("4"), QStringLiteral("10")})});
        c.run({commandArguments(hold, {QStringLiteral("hold")})});
        c.run({commandArguments(release, {QStringLiteral("release")})});
    }

private slots:
    // Every background case is started before any slot runs, so their signs and commands can
    // overlap while the other slots run.
    void initTestCase()
    {
        for (const QString& endpoint : Endpoints)
            startConfiguration(endpoint);
        startUnitRequests();
    }

    void cleanupTestCase() { clearStarted(); }

    // The sign's flags come back in the status line: --temperature -5 as temperature=-5, and
    // --sensor-error as sensor_error=1 with flash_error left at 0.
    void status()
    {
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--temperature"), QStringLiteral("-5"),
                          QStringLiteral("--sensor-error")});
        QVERIFY(sign.started());
        const CliRun run = runCli(commandArguments(sign, {QStringLiteral("status")}));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("temperature=-5 flash_error=0 sensor_error=1\n"));
    }

    // A file read from a three-display sign is sent back unchanged and succeeds. Then Line_0_23 is
    // changed from 12 to 1 and to -1, and each time the sign's layout must stay as it was. Every
    // refusal of a file exits with 2.
    void configurationFiles()
    {
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--displays"), QStringLiteral("3")});
        QVERIFY(sign.started());
        QTemporaryDir dir;
        const QString vis = dir.filePath(QStringLiteral("sign.vis"));
        const CliRun read = runCli(commandArguments(
            sign, {QStringLiteral("config"), QStringLiteral("read"), QStringLiteral("--out"), vis}));
        QVERIFY2(read.exitCode == 0, qPrintable(describe(read)));
        QFile file(vis);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        file.close();
        // The file uses CRLF line ends, and its [Display] section opens with X=1 and Y=3.
        QVERIFY2(text.startsWith("[Display]\r\nX=1\r\nY=3\r\n"), text.constData());
        QVERIFY(text.contains("Line_0_23=12\r\n"));

        const CliRun sent =
            runCli(commandArguments(sign, {QStringLiteral("config"), QStringLiteral("send"), vis}));
        QVERIFY2(sent.exitCode == 0, qPrintable(describe(sent)));

        QVERIFY(file.open(QIODevice::WriteOnly));
        // The edit is made on a copy, so text stays as it was read and serves the -1 edit and the
        // cut-short case below.
        file.write(QByteArray(text).replace("Line_0_23=12", "Line_0_23=1"));
        file.close();
        const CliRun repeated =
            runCli(commandArguments(sign, {QStringLiteral("config"), QStringLiteral("send"), vis}));
        QCOMPARE(repeated.exitCode, 2);
        QCOMPARE(repeated.err,
                 QStringLiteral("Some lines are repeated. It's not possible to send configuration.\n"));

        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(text).replace("Line_0_23=12", "Line_0_23=-1"));
        file.close();
        const CliRun undefined =
            runCli(commandArguments(sign, {QStringLiteral("config"), QStringLiteral("send"), vis}));
        QCOMPARE(undefined.exitCode, 2);
        QCOMPARE(undefined.err,
                 QStringLiteral("Some lines are not defined. It's not possible to send configuration.\n"));

        // Files that are not configurations, or that were cut short, are refused before anything
        // is sent: the sign keeps the layout it had.
        const QString garbage = dir.filePath(QStringLiteral("garbage.vis"));
        // Three bad files: an empty one, unrelated text, and the read file cut just before
        // Line_0_12. The cut file leaves the eight listed keys missing.
        const struct {
            QByteArray content;
            QString message;
        } refused[] = {
            {QByteArray(), QStringLiteral("%1 is not a configuration file").arg(garbage)},
            {QByteArray("Call Marco about the sign\nin hall B\n"),
             QStringLiteral("%1 is not a configuration file").arg(garbage)},
            {text.left(text.indexOf("Line_0_12")),
             QStringLiteral(
                 "%1 has values missing or out of range (missing Dim_0_1, Line_0_12, Line_0_13, Dim_0_2, "
                 "Line_0_20, Line_0_21, Line_0_22, Line_0_23): nothing was sent.")
                 .arg(garbage)}};
        // Every case reuses the same path; opening it WriteOnly truncates the file, so only this
        // case's content is sent.
        for (const auto& r : refused) {
            QFile bad(garbage);
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write(r.content);
            bad.close();
            const CliRun run =
                runCli(commandArguments(sign, {QStringLiteral("config"), QStringLiteral("send"), garbage}));
            QCOMPARE(run.exitCode, 2);
            // Every refusal message comes with the "lumetra-cli: " prefix and a newline.
            QCOMPARE(run.err, QStringLiteral("lumetra-cli: ") + r.message + QLatin1Char('\n'));
        }
        // After all the refusals, the read still shows columns 3 rows 1, the layout from the
        // successful send, so nothing reached the sign.
        const CliRun still =
            runCli(commandArguments(sign, {QStringLiteral("config"), QStringLiteral("read")}));
        QVERIFY2(still.out.startsWith(QStringLiteral("columns 3 rows 1")), qPrintable(still.out));
    }

    void configurationReadIdentifiesThePowerBoxFirst()
    {
        // With --silent and 17, the sign leaves a request unanswered, so the config read must fail
        // with error 10 and exit code 4, with the full not-answering message.
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--silent"), QStringLiteral("17")});
        QVERIFY(sign.started());
        const CliRun run = runCli({QStringLiteral("--serial"), sign.serial(), QStringLiteral("--timeout"),
                                   QStringLiteral("200"), QStringLiteral("--retries"), QStringLiteral("1"),
                                   QStringLiteral("config"), QStringLiteral("read")});
        QCOMPARE(run.exitCode, 4);
        QCOMPARE(
            run.err,
            QStringLiteral("The display is not answering, please check the connection. (error 10: no unit "
                           "answered in time: check that the sign is switched on, the cable or the network, "
                           "and the unit's address)\n"));
    }

    // The cases below were started by initTestCase().

    void configurationSendThenReadBack_data() { addEndpointRows(); }
    void configurationSendThenReadBack()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        const QList<CliRun> runs = c->results();
        QCOMPARE(runs.size(), 3);
        QVERIFY2(runs[0].exitCode == 0, qPrintable(describe(runs[0])));
        // The hex read back must match the sent sample byte for byte.
        QCOMPARE(runs[1].out.trimmed(), sampleConfigurationHex());
        const QString shown = runs[2].out;
        QVERIFY2(shown.contains(QStringLiteral("columns 3 rows 2 vertical 1 timing-mode 2")),
                 qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("display 6: dim 2 lines 20 19 18 17 timing 0 height 1")));
        // "abc" has three hex digits, an odd count; sent to the same sign, it must be refused with
        // exit code 2.
        QCOMPARE(runCli(commandArguments(*c->signs[0], {QStringLiteral("config"), QStringLiteral("send"),
                                                        QStringLiteral("--hex"), QStringLiteral("abc")}))
                     .exitCode,
                 2);
    }

    void unitRequests()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        const QList<CliRun> runs = c->results();
        QCOMPARE(runs.size(), 5);
        QVERIFY2(runs[0].exitCode == 0, qPrintable(describe(runs[0])));
        QCOMPARE(runs[1].out, QStringLiteral("77\n"));
        QVERIFY2(runs[2].exitCode == 0, qPrintable(describe(runs[2])));
        // test 4 10 succeeded above, while test 9 on the same sign must be refused with exit code
        // 2.
        QCOMPARE(
            runCli(commandArguments(*c->signs[0], {QStringLiteral("test"), QStringLiteral("9")})).exitCode,
            2);
        // Hold and release are asked of every unit at once, at address 32.
        const struct {
            const CliRun& run;
            QString log;
            QString request;
        } broadcasts[] = {
            {runs[3], QStringLiteral("hold.log"), QStringLiteral("B to 32: \"H\" check ok")},
            {runs[4], QStringLiteral("release.log"), QStringLiteral("B to 32: \"H0\" check ok")},
        };
        // Hold and release each had a sign of their own, so each log holds only its own broadcast.
        // The two differ only in the payload, "H" against "H0".
        for (const auto& b : broadcasts) {
            QVERIFY2(b.run.exitCode == 0, qPrintable(describe(b.run)));
            QFile log(c->dir.filePath(b.log));
            QVERIFY(log.open(QIODevice::ReadOnly));
            const QString wire = QString::fromUtf8(log.readAll());
            QVERIFY2(wire.contains(b.request), qPrintable(wire));
        }
    }
};

QTEST_GUILESS_MAIN(TestEndToEndCliConfig)
#include "tst_e2e_cli_config.moc"
