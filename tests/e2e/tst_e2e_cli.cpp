// lumetra-cli driving lumetra-sign, both as real processes, over loopback TCP and a pseudo-terminal.

#include "configurationrecord.h"
#include "signprocess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>
#include <vector>

using namespace lumetra::testing;

namespace {

// Puts the sign's link options in front of the command, so one command list runs unchanged against
// a sign on the LAN or on the pseudo-terminal.
QStringList Args(SignProcess& sign, const QStringList& command)
{
    return sign.link() + command;
}

// One line with the exit code, standard output and standard error, used as a failure message so
// that a failed check shows everything the run printed.
QString Describe(const CliRun& run)
{
    return QStringLiteral("exit %1, out: %2, err: %3").arg(run.exitCode).arg(run.out, run.err);
}

// The signs and lumetra-cli runs of one case that was started ahead of its test.
struct StartedCase {
    QTemporaryDir dir; // declared first, so that it goes after the processes that use it
    // Each sign is owned through unique_ptr, so the references sign() hands out stay valid as the
    // vector grows.
    std::vector<std::unique_ptr<SignProcess>> signs;
    std::vector<std::unique_ptr<CliSequence>> sequences;

    // Starts a sign with the given options and returns a reference owned by this case; the test
    // later reaches the same sign as signs[i], in the order of these calls.
    SignProcess& sign(const QStringList& options)
    {
        signs.push_back(std::make_unique<SignProcess>(options));
        return *signs.back();
    }
    // The command lines of one call form one sequence and run in the order given. The order of the
    // calls is the order in which results() reports them.
    void run(QList<QStringList> runs) { sequences.push_back(std::make_unique<CliSequence>(std::move(runs))); }
    // Commands that do not depend on each other, against one sign: each on a connection of its own
    // over the LAN, which takes any number of clients at once, and one after another over the
    // serial line, which has a single far end.
    void runEach(SignProcess& target, const QList<QStringList>& commands)
    {
        QList<QStringList> runs;
        for (const QStringList& command : commands)
            runs.append(Args(target, command));
        // An empty lan() takes the serial-line branch, with every command in one sequence. A LAN
        // sign gives each command a sequence of its own.
        if (target.lan().isEmpty()) {
            run(runs);
            return;
        }
        for (const QStringList& one : runs)
            run({one});
    }
    // True only when every sign of the case started; a case with no sign counts as started.
    bool signsStarted()
    {
        for (const auto& s : signs) {
            if (!s->started())
                return false;
        }
        return true;
    }
    // Every result, in the order the runs were given.
    QList<CliRun> results()
    {
        // Concatenates the sequences in the order of their run() calls, so after runEach over the
        // LAN the result of the i-th command is still at index i.
        QList<CliRun> all;
        for (const auto& sequence : sequences)
            all += sequence->results();
        return all;
    }
};

// An identify command and the text its standard output must start with.
struct IdentifyCase {
    QStringList command;
    QString starts;
};

// The four commands are expected to succeed in this order. startIdentify adds a fifth, at an
// address with no unit, so the test expects one run more than this list holds.
QList<IdentifyCase> IdentifyCases()
{
    return {
        {{QStringLiteral("identify")}, QStringLiteral("KzPower V1.09")},
        {{QStringLiteral("identify"), QStringLiteral("--address"), QStringLiteral("18")},
         QStringLiteral("KzPower V1.09")},
        {{QStringLiteral("identify"), QStringLiteral("--address"), QStringLiteral("3")},
         QStringLiteral("KzCpu V2.05")},
        {{QStringLiteral("identify"), QStringLiteral("--address"), QStringLiteral("1"),
          QStringLiteral("--module"), QStringLiteral("6")},
         QStringLiteral("GMX210 V1.03")},
    };
}

// The layout sent and read back as a configuration block.
QString SampleConfigurationHex()
{
    // This one function builds the hex that is sent and the hex the read-back is compared with, so
    // both come from one encoding.
    lumetra::device::ConfigurationRecord layout;
    layout.Columns = 3;
    layout.Rows = 2;
    layout.Vertical = true;
    layout.Brightness = {20, 60, 95};
    // Six displays of four lines each get distinct values from 40 down to 17. Display e, line c
    // gets 40 − (4e + c), so display index 5 gets 20, 19, 18 and 17, which the read-back lists as
    // "display 6".
    for (int e = 0; e < 6; ++e)
        for (int c = 0; c < 4; ++c)
            layout.SlotLine[c][e] = 40 - (4 * e + c);
    // Display index 5's dim value appears in the read-back as "dim 2" on the "display 6" line.
    layout.SlotDim[5] = 2;
    layout.SlotCrono[2] = true;
    layout.CronoMode = 2;
    // The encoded record as lower-case hex text, the form `config send --hex` takes and `config
    // read --hex` prints.
    return QString::fromLatin1(EncodeConfiguration(layout).toHex());
}

// The simulator options that cause a fault, the command that meets it, and the exit code and error
// fragment expected.
struct FaultCase {
    QString name;
    QStringList faults;
    QStringList command; // DATA stands for a 1000-byte file
    int exitCode;
    QString message;
};

// startFaults starts each case against a sign of its own over the LAN. The name keys both the
// started case and the data row, so the names must stay distinct.
QList<FaultCase> FaultCases()
{
    const QStringList clockRead{QStringLiteral("clock"), QStringLiteral("read")};
    return {
        {QStringLiteral("silent unit"),
         {QStringLiteral("--silent"), QStringLiteral("17")},
         clockRead,
         4,
         QStringLiteral("not answering, please check the connection. (error 10: no unit answered in time")},
        {QStringLiteral("every answer lost"),
         {QStringLiteral("--drop"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("7")},
         {QStringLiteral("status")},
         4,
         QStringLiteral("(error 10: no unit answered in time")},
        {QStringLiteral("corrupted check"),
         {QStringLiteral("--corrupt")},
         clockRead,
         4,
         QStringLiteral(
             "Communication error (error 30: an answer came, but not the one the request expects")},
        {QStringLiteral("trickled answer"),
         {QStringLiteral("--trickle"), QStringLiteral("1000")},
         clockRead,
         4,
         QStringLiteral("Communication error (error 30: an answer came")},
        {QStringLiteral("connection closed"),
         {QStringLiteral("--close-after"), QStringLiteral("2")},
         {QStringLiteral("memory"), QStringLiteral("write"), QStringLiteral("--area"), QStringLiteral("2"),
          QStringLiteral("DATA")},
         4,
         QStringLiteral("(error 10: no unit answered in time")},
        {QStringLiteral("silent banks"),
         {QStringLiteral("--silent"), QStringLiteral("bank")},
         {QStringLiteral("bank"), QStringLiteral("erase"), QStringLiteral("--bank"), QStringLiteral("2")},
         4,
         QStringLiteral(
             "Error during cancellation (error 43: the graphic display did not accept the new file")},
        // The reading and the stepped test that do not start because the sign is silent: no
        // answer, not a link that cannot be opened.
        {QStringLiteral("silent clock watch"),
         {QStringLiteral("--silent"), QStringLiteral("17")},
         {QStringLiteral("clock"), QStringLiteral("watch"), QStringLiteral("--count"), QStringLiteral("1")},
         4,
         QStringLiteral("Communication error")},
        {QStringLiteral("silent stepped test"),
         {QStringLiteral("--silent"), QStringLiteral("17")},
         {QStringLiteral("test"), QStringLiteral("rows"), QStringLiteral("--steps"), QStringLiteral("1")},
         4,
         QStringLiteral("Communication error")},
    };
}

// A command whose link cannot be opened and the start of the error it must print. These cases
// start no sign.
struct LinkFailureCase {
    QString name;
    QStringList command; // MISSING stands for a serial device that is not there
    QString message;
};

// The serial cases name a device path inside the case's own temporary directory, and nothing ever
// creates it. The LAN case connects to TCP port 1 on loopback.
QList<LinkFailureCase> LinkFailureCases()
{
    const QStringList missing{QStringLiteral("--serial"), QStringLiteral("MISSING")};
    const QString noPort = QStringLiteral("Check serial port: MISSING does not exist");
    return {
        {QStringLiteral("status over the serial line"), missing + QStringList{QStringLiteral("status")},
         noPort},
        {QStringLiteral("status over the LAN"),
         {QStringLiteral("--lan"), QStringLiteral("127.0.0.1:1"), QStringLiteral("status")},
         QStringLiteral("It's not possible to open connection")},
        {QStringLiteral("clock watch"),
         missing + QStringList{QStringLiteral("clock"), QStringLiteral("watch"), QStringLiteral("--count"),
                               QStringLiteral("1")},
         noPort},
        {QStringLiteral("test rows"),
         missing + QStringList{QStringLiteral("test"), QStringLiteral("rows"), QStringLiteral("--steps"),
                               QStringLiteral("1")},
         noPort},
        {QStringLiteral("test columns"),
         missing + QStringList{QStringLiteral("test"), QStringLiteral("columns"), QStringLiteral("--steps"),
                               QStringLiteral("1")},
         noPort},
    };
}

// The simulator's endpoint options; the rows of the endpoint tables are named after them.
const QStringList Endpoints{QStringLiteral("--lan"), QStringLiteral("--pty")};

// Drops the leading two dashes, "--lan" giving "lan" and "--pty" giving "pty": the data-row names
// under which cases are started and found.
QString EndpointRow(const QString& endpoint)
{
    return endpoint.mid(2);
}

} // namespace

// Most of the time of these cases goes into the programs' own waits: a request over the LAN is
// followed by a 350 ms pause and its answer is looked for every 250 ms, an answer that never comes
// is waited for until the time-out, and hold and release pause for seconds after asking. Such cases
// are started side by side in initTestCase(), each against signs of its own, and their tests,
// which come after the quick serial-line cases, check what they gave.
class TestEndToEndCli : public QObject {
    Q_OBJECT

private:
    // Started cases keyed "test/row", with an empty row for tests without data. take() removes
    // each entry it hands out.
    std::map<QString, std::unique_ptr<StartedCase>> started_;

    // Creates the case under its key, replacing any case already there. The key must match the one
    // take() builds from the running test's function and data tag.
    StartedCase& start(const QString& test, const QString& row = {})
    {
        auto& slot = started_[test + QLatin1Char('/') + row];
        slot = std::make_unique<StartedCase>();
        return *slot;
    }
    // The case started for the running test and data row, handed over to it.
    std::unique_ptr<StartedCase> take()
    {
        // Builds the same key as start(); a test without data rows has a null data tag, which
        // becomes the empty row. A key with no case gives null, which the tests report as not
        // started by initTestCase().
        const QString key = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('/') +
                            QString::fromLatin1(QTest::currentDataTag() ? QTest::currentDataTag() : "");
        const auto found = started_.find(key);
        if (found == started_.end())
            return nullptr;
        // Moving the case out and erasing the entry hands ownership to the test, so the case's
        // signs and directory go when the test returns.
        std::unique_ptr<StartedCase> taken = std::move(found->second);
        started_.erase(found);
        return taken;
    }

    void startFaults()
    {
        // A 300 ms time-out and one try keep each fault case short. These options come before the
        // link options and the command.
        const QStringList fast{QStringLiteral("--timeout"), QStringLiteral("300"),
                               QStringLiteral("--retries"), QStringLiteral("1")};
        for (const FaultCase& fault : FaultCases()) {
            StartedCase& c = start(QStringLiteral("faultsGiveTheirErrorCodes"), fault.name);
            // Every fault sign is a LAN sign, so runEach is not needed: the case runs a single
            // command line.
            SignProcess& sign =
                c.sign(QStringList{QStringLiteral("--lan"), QStringLiteral("0")} + fault.faults);
            QStringList command = fault.command;
            // DATA becomes the path of a 1000-byte file in this case's directory; of the listed
            // commands, only the memory write names it.
            command.replaceInStrings(
                QStringLiteral("DATA"),
                WriteFile(c.dir.filePath(QStringLiteral("data.bin")), QByteArray(1000, 'd')));
            c.run({fast + Args(sign, command)});
        }
    }

    void startIdentify(const QString& endpoint)
    {
        // The sign reports the display version 2.05 given here, which address 3 shows as KzCpu
        // V2.05.
        StartedCase& c = start(QStringLiteral("identifyEveryUnitKind"), EndpointRow(endpoint));
        SignProcess& sign =
            c.sign({endpoint, QStringLiteral("--power"), QStringLiteral("2"), QStringLiteral("--displays"),
                    QStringLiteral("3"), QStringLiteral("--display-version"), QStringLiteral("2.05")});
        QList<QStringList> commands;
        for (const IdentifyCase& identify : IdentifyCases())
            commands.append(identify.command);
        // Nothing is at 4; one try shows it.
        commands.append({QStringLiteral("--retries"), QStringLiteral("1"), QStringLiteral("identify"),
                         QStringLiteral("--address"), QStringLiteral("4")});
        // Over the LAN the identifies run side by side on connections of their own; over the
        // pseudo-terminal they follow one another. Their results stay in command order either way.
        c.runEach(sign, commands);
    }

    void startClock(const QString& endpoint)
    {
        StartedCase& c = start(QStringLiteral("clockSetThenRead"), EndpointRow(endpoint));
        // The clock is set to now on one sign and to a given time on another, side by side.
        SignProcess& now = c.sign({endpoint});
        SignProcess& given = c.sign({endpoint});
        const QStringList read{QStringLiteral("clock"), QStringLiteral("read")};
        // Each sign's set and read form one sequence, so each read follows its own set, while the
        // two signs' sequences run side by side.
        c.run({Args(now, {QStringLiteral("clock"), QStringLiteral("set")}), Args(now, read)});
        // This read is later checked only down to the tens of seconds ("10:20:3"), which leaves
        // the clock up to nine seconds to run on after the set.
        c.run({Args(given, {QStringLiteral("clock"), QStringLiteral("set"), QStringLiteral("--at"),
                            QStringLiteral("2031-07-14 10:20:30")}),
               Args(given, read)});
    }

    // The set and the five readings are one sequence, so watching starts from the time just set.
    // --temperature -3 is what each reading line must end with, as "-3 °C".
    void startClockWatch()
    {
        StartedCase& c = start(QStringLiteral("clockWatchReadsEverySecond"));
        SignProcess& sign =
            c.sign({QStringLiteral("--pty"), QStringLiteral("--temperature"), QStringLiteral("-3")});
        c.run({Args(sign, {QStringLiteral("clock"), QStringLiteral("set"), QStringLiteral("--at"),
                           QStringLiteral("2026-12-05 14:03:09")}),
               Args(sign, {QStringLiteral("clock"), QStringLiteral("watch"), QStringLiteral("--count"),
                           QStringLiteral("5")})});
    }

    void startProductionTest()
    {
        StartedCase& c = start(QStringLiteral("productionTestVerdict"));
        SignProcess& good = c.sign({QStringLiteral("--pty")});
        // --flash-error makes this sign's production test end with exit code 4 and a flash-error
        // line.
        SignProcess& faulty = c.sign({QStringLiteral("--pty"), QStringLiteral("--flash-error")});
        c.run({Args(good, {QStringLiteral("test"), QStringLiteral("production")})});
        c.run({Args(faulty, {QStringLiteral("test"), QStringLiteral("production")})});
    }

    void startConfiguration(const QString& endpoint)
    {
        StartedCase& c = start(QStringLiteral("configurationSendThenReadBack"), EndpointRow(endpoint));
        SignProcess& sign = c.sign({endpoint});
        c.run({Args(sign, {QStringLiteral("config"), QStringLiteral("send"), QStringLiteral("--hex"),
                           SampleConfigurationHex()}),
               Args(sign, {QStringLiteral("config"), QStringLiteral("read"), QStringLiteral("--hex")}),
               Args(sign, {QStringLiteral("config"), QStringLiteral("read")})});
    }

    void startTextAndMemory(const QString& endpoint)
    {
        StartedCase& c = start(QStringLiteral("textLineAndMemoryShowOnTheSign"), EndpointRow(endpoint));
        SignProcess& sign = c.sign({endpoint, QStringLiteral("--show")});
        // Two memory blocks, the second only partly filled.
        const QString image = WriteFile(c.dir.filePath(QStringLiteral("image.bin")), QByteArray(200, '\x55'));
        c.runEach(sign, {{QStringLiteral("text"), QStringLiteral("--line"), QStringLiteral("6"),
                          QStringLiteral("Grüße")},
                         {QStringLiteral("memory"), QStringLiteral("write"), QStringLiteral("--area"),
                          QStringLiteral("0"), image}});
    }

    void startUnitRequests()
    {
        StartedCase& c = start(QStringLiteral("unitRequests"));
        // The unit sign's log goes to /dev/null. The hold and release signs log into the case
        // directory, where the test looks for their broadcast requests.
        SignProcess& unit =
            c.sign({QStringLiteral("--pty"), QStringLiteral("--log"), QStringLiteral("/dev/null")});
        // Hold and release each pause for seconds after asking: they go to signs of their own.
        SignProcess& hold = c.sign(
            {QStringLiteral("--pty"), QStringLiteral("--log"), c.dir.filePath(QStringLiteral("hold.log"))});
        SignProcess& release = c.sign({QStringLiteral("--pty"), QStringLiteral("--log"),
                                       c.dir.filePath(QStringLiteral("release.log"))});
        // Setup write 77 comes before setup read in one sequence, so the read must print "77"; the
        // test 4 10 run follows on the same sign.
        c.run({Args(unit, {QStringLiteral("setup"), QStringLiteral("write"), QStringLiteral("77")}),
               Args(unit, {QStringLiteral("setup"), QStringLiteral("read")}),
               Args(unit, {QStringLiteral("test"), QStringLiteral("4"), QStringLiteral("10")})});
        c.run({Args(hold, {QStringLiteral("hold")})});
        c.run({Args(release, {QStringLiteral("release")})});
    }

    void startLinksThatCannotBeOpened()
    {
        // Each failure case has its own directory, so each missing path differs. The test puts the
        // same path in place of MISSING in the expected message.
        for (const LinkFailureCase& failure : LinkFailureCases()) {
            StartedCase& c = start(QStringLiteral("linkThatCannotBeOpened"), failure.name);
            QStringList command = failure.command;
            command.replaceInStrings(QStringLiteral("MISSING"),
                                     c.dir.filePath(QStringLiteral("missing-port")));
            c.run({command});
        }
    }

    void startConnectionFromTheSettingsFile()
    {
        StartedCase& c = start(QStringLiteral("connectionFromTheSettingsFile"));
        SignProcess& sign = c.sign({QStringLiteral("--lan"), QStringLiteral("0")});
        // lan() must be "host:port". Anything else leaves the case without runs, and the test
        // fails on signsStarted().
        const QStringList endpoint = sign.lan().split(QLatin1Char(':'));
        if (endpoint.size() != 2)
            return; // the test finds the sign not started
        // Writes the sign's host and port into lumetra.ini in the case directory, under
        // [Communication], with CRLF line ends.
        WriteFile(c.dir.filePath(QStringLiteral("lumetra.ini")),
                  QStringLiteral("[Communication]\r\nType=1\r\nCom=1\r\nIpAddress=%1\r\nPort=%2\r\n")
                      .arg(endpoint[0], endpoint[1])
                      .toLatin1());
        // No link option is given: --data-dir points the CLI at the directory holding lumetra.ini,
        // so the connection must come from that file.
        c.run({{QStringLiteral("--data-dir"), c.dir.path(), QStringLiteral("identify")}});
    }

private slots:
    // The start functions only launch processes. The checks are made by the tests that call
    // take(), so a case started here and never taken is never checked.
    void initTestCase()
    {
        // The longest first.
        startFaults();
        startClockWatch();
        startProductionTest();
        // Each of these cases is started once per endpoint, under the row "lan" or "pty".
        for (const QString& endpoint : Endpoints) {
            startTextAndMemory(endpoint);
            startConfiguration(endpoint);
            startIdentify(endpoint);
            startClock(endpoint);
        }
        startUnitRequests();
        startLinksThatCannotBeOpened();
        startConnectionFromTheSettingsFile();
    }

    // Drops any case that no test took, for example when only some tests are run.
    void cleanupTestCase() { started_.clear(); }

    // The temperature and sensor-error options come back in one line. flash_error stays 0, because
    // no flash error was set.
    void status()
    {
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--temperature"), QStringLiteral("-5"),
                          QStringLiteral("--sensor-error")});
        QVERIFY(sign.started());
        const CliRun run = RunCli(Args(sign, {QStringLiteral("status")}));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("temperature=-5 flash_error=0 sensor_error=1\n"));
    }

    void configurationFiles()
    {
        // Reads the layout into a .vis file and sends it back unchanged. Then it sends edited and
        // malformed copies, each refused with exit code 2, and finally checks that the layout on
        // the sign is the one it started with.
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--displays"), QStringLiteral("3")});
        QVERIFY(sign.started());
        QTemporaryDir dir;
        const QString vis = dir.filePath(QStringLiteral("sign.vis"));
        const CliRun read = RunCli(
            Args(sign, {QStringLiteral("config"), QStringLiteral("read"), QStringLiteral("--out"), vis}));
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
        // Setting Line_0_23 to 1 repeats a line number, and the CLI refuses the whole file.
        file.write(QByteArray(text).replace("Line_0_23=12", "Line_0_23=1"));
        file.close();
        const CliRun repeated = RunCli(Args(sign, {QStringLiteral("config"), QStringLiteral("send"), vis}));
        QCOMPARE(repeated.exitCode, 2);
        QCOMPARE(repeated.err,
                 QStringLiteral("Some lines are repeated. It's not possible to send configuration.\n"));

        QVERIFY(file.open(QIODevice::WriteOnly));
        // A line number of -1 counts as not defined, and the file is refused in the same way.
        file.write(QByteArray(text).replace("Line_0_23=12", "Line_0_23=-1"));
        file.close();
        const CliRun undefined = RunCli(Args(sign, {QStringLiteral("config"), QStringLiteral("send"), vis}));
        QCOMPARE(undefined.exitCode, 2);
        QCOMPARE(undefined.err,
                 QStringLiteral("Some lines are not defined. It's not possible to send configuration.\n"));

        // Files that are not configurations, or that were cut short, are refused before anything
        // is sent: the sign keeps the layout it had.
        const QString garbage = dir.filePath(QStringLiteral("garbage.vis"));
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
        // One path is overwritten for each refused content. The error message names that path.
        for (const auto& r : refused) {
            QFile bad(garbage);
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write(r.content);
            bad.close();
            const CliRun run =
                RunCli(Args(sign, {QStringLiteral("config"), QStringLiteral("send"), garbage}));
            QCOMPARE(run.exitCode, 2);
            QCOMPARE(run.err, QStringLiteral("lumetra-cli: ") + r.message + QLatin1Char('\n'));
        }
        const CliRun still = RunCli(Args(sign, {QStringLiteral("config"), QStringLiteral("read")}));
        // Finding 3 columns and 1 row, the layout read at the start, shows that none of the
        // refused files changed the sign.
        QVERIFY2(still.out.startsWith(QStringLiteral("columns 3 rows 1")), qPrintable(still.out));
    }

    void configurationReadIdentifiesThePowerBoxFirst()
    {
        // With unit 17 silent, config read ends with exit code 4 and the full "not answering"
        // text, although a display was never asked.
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--silent"), QStringLiteral("17")});
        QVERIFY(sign.started());
        // serial() gives the pseudo-terminal device. The options are given by hand here, with a
        // 200 ms time-out and one try.
        const CliRun run = RunCli({QStringLiteral("--serial"), sign.serial(), QStringLiteral("--timeout"),
                                   QStringLiteral("200"), QStringLiteral("--retries"), QStringLiteral("1"),
                                   QStringLiteral("config"), QStringLiteral("read")});
        QCOMPARE(run.exitCode, 4);
        QCOMPARE(
            run.err,
            QStringLiteral("The display is not answering, please check the connection. (error 10: no unit "
                           "answered in time: check that the sign is switched on, the cable or the network, "
                           "and the unit's address)\n"));
    }

    void textPageReachesEveryCell()
    {
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--show"), QStringLiteral("--temperature"),
                          QStringLiteral("24"), QStringLiteral("--humidity"), QStringLiteral("99")});
        QVERIFY(sign.started());
        QTemporaryDir dir;
        // A 2 x 1 sign, its second display of double height.
        const QString vis = WriteFile(
            dir.filePath(QStringLiteral("sign.vis")),
            "[Display]\r\nX=1\r\nY=2\r\nLine_0_00=1\r\nLine_0_01=2\r\nLine_0_02=3\r\nLine_0_03=4\r\n"
            "Dim_0_0=1\r\nLine_0_10=5\r\nDim_0_1=2\r\n");
        QCOMPARE(RunCli(Args(sign, {QStringLiteral("config"), QStringLiteral("send"), vis})).exitCode, 0);

        // The page is single-byte text rather than UTF-8. The expected output shows é for the \xE9
        // byte and the sign's own 24 °C and 99 % readings filled into the cells.
        const QString page = WriteFile(dir.filePath(QStringLiteral("page.txt")),
                                       "\xA7L0_0_0=Hall\xE9\r\n\xA7L0_0_1=\xA7OE\r\n\xA7L0_0_2=\xA7"
                                       "B\xA7OH\r\n\xA7L0_0_3=GO   \r\n"
                                       "\xA7L1_0_0=\xA7OR\x80km/h");
        // The layout file goes with the page, and the sign's printed output is then waited for,
        // cell by cell.
        const CliRun sent = RunCli(Args(
            sign, {QStringLiteral("text"), QStringLiteral("--page"), page, QStringLiteral("--config"), vis}));
        QVERIFY2(sent.exitCode == 0, qPrintable(Describe(sent)));
        // Each cell shows the text of its line, the sign's own fields filled in.
        QVERIFY2(sign.waitForOutput(QStringLiteral(
                     "display 1 (row 1, column 1)\n  |Hall\u00E9   | +24\u00B0C  |\n  | RH99%  |GO      |")),
                 qPrintable(sign.output()));
        QVERIFY2(
            sign.waitForOutput(QStringLiteral("display 2 (row 1, column 2), double height\n  |  51km/h|\n")),
            qPrintable(sign.output()));
    }

    void bankOpenAnswers()
    {
        QTemporaryDir dir;
        const QString path = WriteFile(dir.filePath(QStringLiteral("SHOW.PRG")), QByteArray(1000, 'p'));

        // A sign that refuses the open makes the write end with exit code 4 and error 43.
        SignProcess refusing(
            {QStringLiteral("--pty"), QStringLiteral("--open-answer"), QStringLiteral("refuse")});
        const CliRun refused = RunCli(Args(refusing, {QStringLiteral("bank"), QStringLiteral("write"),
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
        // This must fail with exit code 4 and exactly this message naming the file, even though
        // the sign answered.
        const CliRun declined = RunCli(Args(content, {QStringLiteral("bank"), QStringLiteral("write"),
                                                      QStringLiteral("--bank"), QStringLiteral("2"), path}));
        QCOMPARE(declined.exitCode, 4);
        QCOMPARE(declined.err,
                 QStringLiteral("The sign answered that it had nothing to store (0x11): %1 was not stored\n")
                     .arg(path));
        QFile log(dir.filePath(QStringLiteral("wire.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString wire = QString::fromUtf8(log.readAll());
        QVERIFY(wire.contains(QStringLiteral("nothing to send (0x11)")));
        // No "write bank" in the wire log means that no block followed the declined open.
        QVERIFY(!wire.contains(QStringLiteral("write bank")));
    }

    void usageErrors()
    {
        // An unknown command and a LAN address with no port are both usage errors, with exit code
        // 2.
        QCOMPARE(RunCli({QStringLiteral("frobnicate")}).exitCode, 2);
        QCOMPARE(
            RunCli({QStringLiteral("--lan"), QStringLiteral("nowhere"), QStringLiteral("status")}).exitCode,
            2);
        // A port that is no port of this system is refused by name before anything is opened.
        for (const QString& port :
             {QStringLiteral("-1"), QStringLiteral("301"), QStringLiteral("1000"), QStringLiteral("COM1")}) {
            // Each port is quoted back in a message that begins "is not a serial port", with exit
            // code 2.
            const CliRun run =
                RunCli({QStringLiteral("--serial"), port, QStringLiteral("clock"), QStringLiteral("read")});
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.err.startsWith(QStringLiteral("lumetra-cli: \"%1\" is not a serial port").arg(port)),
                     qPrintable(run.err));
        }
        // 70000 is above 65535, the largest TCP port, so the CLI refuses it with exit code 2.
        const CliRun wide =
            RunCli({QStringLiteral("--lan"), QStringLiteral("127.0.0.1:70000"), QStringLiteral("status")});
        QCOMPARE(wide.exitCode, 2);
        QCOMPARE(wide.err, QStringLiteral("lumetra-cli: \"70000\" is not a TCP port (1-65535)\n"));
        // Help for a command exits 0 and starts with that command's usage.
        const CliRun help = RunCli({QStringLiteral("bank"), QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith(QStringLiteral("Usage: lumetra-cli bank list")));
        QVERIFY(RunCli({QStringLiteral("--help")}).out.contains(QStringLiteral("Exit codes")));
    }

    // Each row is a command line with one slip and the exact message expected after "lumetra-cli:
    // ".
    void slipsAreNamedBeforeAnythingIsOpened_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("test 3 without its value")
            << QStringList{"test", "3"} << "test 3 takes its VALUE 0..15 (the LED row less one)";
        QTest::newRow("a row the displays have not")
            << QStringList{"test", "3", "16"} << "test 3 takes its VALUE 0..15 (the LED row less one)";
        QTest::newRow("a column the displays have not")
            << QStringList{"test", "4", "96"} << "test 4 takes its VALUE 0..95 (the LED column less one)";
        QTest::newRow("a value where the test takes none")
            << QStringList{"test", "1", "5"} << "test 1 takes no VALUE";
        QTest::newRow("a kind that is none")
            << QStringList{"test", "5"} << "test takes KIND 0..4, rows, columns or production";
        QTest::newRow("an LED module behind a power box")
            << QStringList{"identify", "--address", "17", "--module", "2"}
            << "--module needs --address 1..10 (a display): LED modules sit behind the displays";
        QTest::newRow("an area that is none")
            << QStringList{"memory", "write", "--area", "9", "/etc/hostname"}
            << "--area takes a whole number from 0 to 7";
        QTest::newRow("no tries") << QStringList{"--retries", "0", "clock", "read"}
                                  << "--retries takes a whole number from 1 to 100";
        // 2024 is a leap year, but February still ends on the 29th, so day 30 is refused.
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
        QTest::newRow("every unit asked for one identity")
            << QStringList{"identify", "--address", "-1"}
            << "--address takes 1..10 (a display) or 17..20 (a power box)";
        QTest::newRow("a test at an address no unit has")
            << QStringList{"test", "1", "--address", "32"}
            << "--address takes 1..10 (a display) or 17..20 (a power box)";
        QTest::newRow("the status of a display")
            << QStringList{"status", "--address", "3"} << "--address takes 17..20 (a power box)";
        QTest::newRow("the setup of a display")
            << QStringList{"setup", "read", "--address", "3"} << "--address takes 17..20 (a power box)";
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
        QTest::newRow("a bank read into a folder that is not there")
            << QStringList{"bank", "read", "--bank", "2", "--out", "/nonexistent/x.bin"}
            << "Cannot write /nonexistent/x.bin: the folder /nonexistent does not exist";
    }
    void slipsAreNamedBeforeAnythingIsOpened()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Port 9 would refuse the connection: a slip must be caught before the link is tried.
        const CliRun run =
            RunCli(QStringList{QStringLiteral("--lan"), QStringLiteral("127.0.0.1:9")} + arguments);
        // Exit code 2 with exactly one line on standard error, the message behind the program's
        // prefix.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, QStringLiteral("lumetra-cli: ") + message + QLatin1Char('\n'));
    }

    void decodeRefusesTextThatIsNotHex()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("capture.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first pair that is not hex is "zz". Counted from 1, its first character is character
        // 10 of the line, and the message quotes the rest of the line from there.
        file.write("04 04 30 zz 41\n");
        file.close();
        const CliRun run = RunCli({QStringLiteral("decode"), QStringLiteral("--hex"), path});
        QCOMPARE(run.exitCode, 2);
        // The message quotes the text from the bad pair to the end of the line, without the
        // newline.
        QCOMPARE(run.err,
                 QStringLiteral("lumetra-cli: %1 is not hex: \"zz 41\" at character 10\n").arg(path));
    }

    void bankListOfASignThatDoesNotAnswer()
    {
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--silent"), QStringLiteral("bank")});
        QVERIFY(sign.started());
        const CliRun run = RunCli({QStringLiteral("--serial"), sign.serial(), QStringLiteral("--timeout"),
                                   QStringLiteral("100"), QStringLiteral("--retries"), QStringLiteral("1"),
                                   QStringLiteral("bank"), QStringLiteral("list")});
        QCOMPARE(run.exitCode, 4);
        QVERIFY2(run.err.startsWith(QStringLiteral("The display is not answering")), qPrintable(run.err));
    }

    void versions()
    {
        const CliRun run = RunCli({QStringLiteral("--version")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.startsWith(QStringLiteral("lumetra-cli ")));
    }

    // Three lines of hex give three decoded lines in the same order. A frame whose check does not
    // match is reported as CHECK WRONG, and the run still exits 0.
    void decodeReadsHexFromAFile()
    {
        QTemporaryDir dir;
        const QString capture = WriteFile(dir.filePath(QStringLiteral("capture.hex")),
                                          "04 04 91 02 4F 52 03 8D\n04 04 91 47 45 00 01 F0 17\n06");
        const CliRun run = RunCli({QStringLiteral("decode"), QStringLiteral("--hex"), capture});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("B to 17: \"OR\" check ok\nD to 17: GE area 0 CHECK WRONG\nACK\n"));
    }

    void firmwareImage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // the output or the message, FILE and OUT standing for the paths
        QTest::newRow("power box, S1")
            << "KzPower V1.10.s1x"
            << "power" << 0 << "OUT: 12900 bytes, addresses 0x0000..0x3263; holds \"KzPower\"\n";
        // 0xF7FF − 0xC200 + 1 = 0x3600 = 13824 bytes, so the reported size covers the window
        // inclusively. Likewise 0x3263 + 1 = 12900 for the power box.
        QTest::newRow("LED modules, in their window")
            << "GMX210 V2.07.s19"
            << "led" << 0 << "OUT: 13824 bytes, addresses 0xC200..0xF7FF; holds \"GMX210\"\n";
        QTest::newRow("S3 records where LED modules take S1")
            << "KzCpu V1.20.s1x"
            << "led" << 2
            << "lumetra-cli: FILE line 2: an S3 record, where this image takes S1 records only\n";
        QTest::newRow("a kind that is none") << "KzCpu V1.20.s1x"
                                             << "gmx" << 2 << "lumetra-cli: --kind takes power, cpu or led\n";
    }

    void firmwareImage()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("image.bin"));
        // The firmware files come from the directory named by LUMETRA_FIRMWARE_DATA.
        const QString path = QDir(QStringLiteral(LUMETRA_FIRMWARE_DATA)).filePath(file);
        const CliRun run = RunCli({QStringLiteral("firmware"), QStringLiteral("image"), path,
                                   QStringLiteral("--kind"), kind, QStringLiteral("--out"), out});
        // FILE and OUT are replaced only after the run, with the same paths the run was given.
        said.replace(QStringLiteral("FILE"), path).replace(QStringLiteral("OUT"), out);
        QCOMPARE(run.exitCode, exitCode);
        if (exitCode != 0) {
            QCOMPARE(run.err, said);
            // A refused image must leave no output file behind.
            QVERIFY(!QFileInfo::exists(out));
            return;
        }
        QCOMPARE(run.out, said);
        QFile image(out);
        // completeBaseName drops only the last suffix, so "KzPower V1.10.s1x" is compared against
        // "KzPower V1.10.bin".
        QFile expected(QDir(QStringLiteral(LUMETRA_FIRMWARE_DATA))
                           .filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".bin")));
        QVERIFY(image.open(QIODevice::ReadOnly) && expected.open(QIODevice::ReadOnly));
        QVERIFY(image.readAll() == expected.readAll());
    }

    // The cases below were started by initTestCase().

    void endpoints_data()
    {
        // Shared by every endpoint-parameterised test's _data function, so each runs with the rows
        // "lan" and "pty".
        QTest::addColumn<QString>("endpoint");
        for (const QString& endpoint : Endpoints)
            QTest::newRow(qPrintable(EndpointRow(endpoint))) << endpoint;
    }

    void identifyEveryUnitKind_data() { endpoints_data(); }
    void identifyEveryUnitKind()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        const QList<CliRun> runs = c->results();
        const QList<IdentifyCase> cases = IdentifyCases();
        // One run more than IdentifyCases holds: the last is the single try at address 4.
        QCOMPARE(runs.size(), cases.size() + 1);
        for (qsizetype i = 0; i < cases.size(); ++i)
            QVERIFY2(runs[i].exitCode == 0 && runs[i].out.startsWith(cases[i].starts),
                     qPrintable(Describe(runs[i])));
        const CliRun& absent = runs.back();
        QVERIFY2(absent.exitCode == 4, qPrintable(Describe(absent)));
        QVERIFY2(absent.err.contains(QStringLiteral(
                     "The display is not answering, please check the connection. (error 10: no unit "
                     "answered in time")),
                 qPrintable(Describe(absent)));
    }

    void clockSetThenRead_data() { endpoints_data(); }
    void clockSetThenRead()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        const QList<CliRun> runs = c->results();
        // Two runs per sign, the sign set to now first, as in startClock.
        QCOMPARE(runs.size(), 4);
        QVERIFY2(runs[0].exitCode == 0, qPrintable(Describe(runs[0])));
        const CliRun& read = runs[1];
        QVERIFY2(read.exitCode == 0, qPrintable(Describe(read)));
        const QDateTime shown =
            QDateTime::fromString(read.out.trimmed(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QVERIFY2(shown.isValid(), qPrintable(read.out));
        // read.finished is the time that run ended. The clock the sign shows must be within two
        // seconds of it.
        QVERIFY2(qAbs(shown.secsTo(read.finished)) <= 2, qPrintable(read.out));

        QVERIFY2(runs[2].exitCode == 0, qPrintable(Describe(runs[2])));
        // Matching only "10:20:3" accepts any second from 10:20:30 to 10:20:39.
        QVERIFY2(runs[3].out.startsWith(QStringLiteral("2031-07-14 10:20:3")), qPrintable(Describe(runs[3])));
    }

    // Five readings a second apart over the serial line, the clock running on from what was set.
    void clockWatchReadsEverySecond()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        const QList<CliRun> runs = c->results();
        QCOMPARE(runs.size(), 2);
        QVERIFY2(runs[1].exitCode == 0, qPrintable(Describe(runs[1])));
        const QStringList lines = runs[1].out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        // The time set in startClockWatch. Each reading is taken on that day.
        const QDateTime set(QDate(2026, 12, 5), QTime(14, 3, 9));
        QDateTime previous;
        for (const QString& line : lines) {
            // Each line ends with the date as dd/MM/yy and the temperature given with
            // --temperature -3.
            QVERIFY2(line.endsWith(QStringLiteral(" 05/12/26  -3 °C")), qPrintable(line));
            // The first eight characters hold the time of day. It is joined to the date that was
            // set, so readings can be compared in seconds.
            const QDateTime at(set.date(), QTime::fromString(line.left(8), QStringLiteral("hh:mm:ss")));
            // Each reading must come strictly after 14:03:09 and before 14:03:18. Successive
            // readings must be one or two seconds apart.
            QVERIFY2(at > set && at < set.addSecs(9), qPrintable(line));
            if (previous.isValid())
                QVERIFY2(previous.secsTo(at) >= 1 && previous.secsTo(at) <= 2, qPrintable(runs[1].out));
            previous = at;
        }
    }

    // A power box whose clock runs passes; one with a flash error fails, saying so.
    void productionTestVerdict()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        const QList<CliRun> runs = c->results();
        QCOMPARE(runs.size(), 2);
        QVERIFY2(runs[0].exitCode == 0, qPrintable(Describe(runs[0])));
        // The good sign passes with exit code 0, reports its clock check as ok, and ends with the
        // overall "Ok".
        QVERIFY2(runs[0].out.contains(QStringLiteral("Checking date and time: ok\n")),
                 qPrintable(runs[0].out));
        QVERIFY(runs[0].out.endsWith(QStringLiteral("Ventola: not run\nOk\n")));
        QCOMPARE(runs[1].exitCode, 4);
        QVERIFY2(runs[1].out.contains(QStringLiteral("State (flash and temperature): error (Flash error)\n")),
                 qPrintable(runs[1].out));
        QVERIFY(runs[1].out.endsWith(QStringLiteral("Error !\n")));
    }

    void configurationSendThenReadBack_data() { endpoints_data(); }
    void configurationSendThenReadBack()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        const QList<CliRun> runs = c->results();
        QCOMPARE(runs.size(), 3);
        QVERIFY2(runs[0].exitCode == 0, qPrintable(Describe(runs[0])));
        // The hex read back must equal the hex sent, character for character.
        QCOMPARE(runs[1].out.trimmed(), SampleConfigurationHex());
        const QString shown = runs[2].out;
        QVERIFY2(shown.contains(QStringLiteral("columns 3 rows 2 vertical 1 timing-mode 2")),
                 qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("display 6: dim 2 lines 20 19 18 17 timing 0 height 1")));
        // An unusable --hex value is refused with exit code 2 on the same sign, after the reads
        // are done.
        QCOMPARE(RunCli(Args(*c->signs[0], {QStringLiteral("config"), QStringLiteral("send"),
                                            QStringLiteral("--hex"), QStringLiteral("abc")}))
                     .exitCode,
                 2);
    }

    void textLineAndMemoryShowOnTheSign_data() { endpoints_data(); }
    void textLineAndMemoryShowOnTheSign()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        // The case's only sign, whose printed output shows what reached each cell and memory.
        SignProcess& sign = *c->signs[0];
        const QList<CliRun> runs = c->results();
        QCOMPARE(runs.size(), 2);
        QVERIFY2(runs[0].exitCode == 0, qPrintable(Describe(runs[0])));
        // Line 6 is the top-right cell of the second display in the simulator's starting layout.
        QVERIFY2(sign.waitForOutput(QStringLiteral("|        |Grüße   |")), qPrintable(sign.output()));
        QVERIFY2(runs[1].exitCode == 0, qPrintable(Describe(runs[1])));
        QVERIFY2(sign.waitForOutput(QStringLiteral("image memory: 200 bytes")), qPrintable(sign.output()));
    }

    void unitRequests()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        const QList<CliRun> runs = c->results();
        // Five runs: the three unit requests in one sequence, then hold, then release, in the
        // order of their run() calls.
        QCOMPARE(runs.size(), 5);
        QVERIFY2(runs[0].exitCode == 0, qPrintable(Describe(runs[0])));
        QCOMPARE(runs[1].out, QStringLiteral("77\n"));
        QVERIFY2(runs[2].exitCode == 0, qPrintable(Describe(runs[2])));
        // 9 is no test kind (kinds are 0..4), so this run ends with exit code 2.
        QCOMPARE(RunCli(Args(*c->signs[0], {QStringLiteral("test"), QStringLiteral("9")})).exitCode, 2);
        // Hold and release are asked of every unit at once, at address 32.
        const struct {
            const CliRun& run;
            QString log;
            QString request;
        } broadcasts[] = {
            {runs[3], QStringLiteral("hold.log"), QStringLiteral("B to 32: \"H\" check ok")},
            {runs[4], QStringLiteral("release.log"), QStringLiteral("B to 32: \"H0\" check ok")},
        };
        // Each broadcast must succeed and leave its request to address 32 in its own sign's log:
        // "H" for hold and "H0" for release.
        for (const auto& b : broadcasts) {
            QVERIFY2(b.run.exitCode == 0, qPrintable(Describe(b.run)));
            QFile log(c->dir.filePath(b.log));
            QVERIFY(log.open(QIODevice::ReadOnly));
            const QString wire = QString::fromUtf8(log.readAll());
            QVERIFY2(wire.contains(b.request), qPrintable(wire));
        }
    }

    void faultsGiveTheirErrorCodes_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        for (const FaultCase& fault : FaultCases())
            QTest::newRow(qPrintable(fault.name)) << fault.exitCode << fault.message;
    }
    void faultsGiveTheirErrorCodes()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        // value(0) rather than [0]: a case with no results gives a default-constructed CliRun
        // instead of an out-of-range index.
        const CliRun run = c->results().value(0);
        QVERIFY2(run.exitCode == exitCode, qPrintable(Describe(run)));
        QVERIFY2(run.err.contains(message), qPrintable(Describe(run)));
    }

    // Whatever the command, a link that cannot be opened ends it with exit code 3 and the reason.
    void linkThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("message");
        for (const LinkFailureCase& failure : LinkFailureCases())
            QTest::newRow(qPrintable(failure.name)) << failure.message;
    }
    void linkThatCannotBeOpened()
    {
        QFETCH(QString, message);
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        // No signsStarted() check, since these cases start no sign.
        const CliRun run = c->results().value(0);
        QVERIFY2(run.exitCode == 3, qPrintable(Describe(run)));
        // Puts the same missing-device path the case ran with in place of MISSING in the expected
        // start of the message.
        QVERIFY2(run.err.startsWith(message.replace(QStringLiteral("MISSING"),
                                                    c->dir.filePath(QStringLiteral("missing-port")))),
                 qPrintable(Describe(run)));
    }

    void connectionFromTheSettingsFile()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        const QList<CliRun> runs = c->results();
        // A single identify run; its KzPower answer shows that the connection came from the
        // settings file.
        QCOMPARE(runs.size(), 1);
        QVERIFY2(runs[0].exitCode == 0 && runs[0].out.startsWith(QStringLiteral("KzPower")),
                 qPrintable(Describe(runs[0])));
    }
};

QTEST_GUILESS_MAIN(TestEndToEndCli)
#include "tst_e2e_cli.moc"
