// lumetra-cli's links: a sign that answers wrong, late or not at all, a link that cannot be
// opened and the connection taken from the settings file, against lumetra-sign as a real process.

#include "clifixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra::testing;

namespace {

// One row of faultsGiveTheirErrorCodes: the options that make the sign misbehave, the CLI command
// run against it, and what the run must end with. The name is used both as the row given to
// start() and as the QTest row name, so the two lists built from faultCases() line up by it.
struct FaultCase {
    QString name;
    QStringList faults;
    QStringList command; // DATA stands for a 1000-byte file
    // Every case in faultCases() expects 4. Only links that cannot be opened end with 3.
    int exitCode;
    // Matched with contains(), so a leading fragment is enough; several messages stop in the
    // middle of the parenthesis.
    QString message;
};

// Builds the list afresh on each call. It is called by startFaults() and by
// faultsGiveTheirErrorCodes_data(), so row names and values come from one place.
QList<FaultCase> faultCases()
{
    const QStringList clockRead{QStringLiteral("clock"), QStringLiteral("read")};
    // Faults where nothing usable comes back (silence, every answer dropped, the connection
    // closed) expect error 10. Answers that arrive but are wrong, with a corrupted check or
    // trickled in, expect error 30. The silent banks expect error 43, reported as an error during
    // cancellation.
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

// No exit code field: linkThatCannotBeOpened expects 3 for every row.
struct LinkFailureCase {
    QString name;
    QStringList command; // MISSING stands for a serial device that is not there
    QString message;
};

// The four serial rows share the missing device and its message. The LAN row points at loopback
// port 1, which has no sign behind it.
QList<LinkFailureCase> linkFailureCases()
{
    const QStringList missing{QStringLiteral("--serial"), QStringLiteral("MISSING")};
    // Still holds MISSING: linkThatCannotBeOpened puts the same temporary path in, so the expected
    // text names the real device path.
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

} // namespace

// Starts the sign and CLI processes for every case in initTestCase(), so they run side by side.
// Each test row then takes its finished case and checks it.
class TestEndToEndCliLinks : public QObject, public CliFixture {
    Q_OBJECT

private:
    // Each sign listens on LAN port 0. The CLI is pointed at it through commandArguments(sign,
    // ...), not through a port written here.
    void startFaults()
    {
        // A short timeout and a single try, so every fault is reported after one exchange rather
        // than after repeated ones.
        const QStringList fast{QStringLiteral("--timeout"), QStringLiteral("300"),
                               QStringLiteral("--retries"), QStringLiteral("1")};
        for (const FaultCase& fault : faultCases()) {
            StartedCase& c = start(QStringLiteral("faultsGiveTheirErrorCodes"), fault.name);
            SignProcess& sign =
                c.sign(QStringList{QStringLiteral("--lan"), QStringLiteral("0")} + fault.faults);
            QStringList command = fault.command;
            // WriteFile runs for every case and returns the path that replaces DATA. Commands
            // without DATA keep their arguments and only gain an unused file in their directory.
            command.replaceInStrings(
                QStringLiteral("DATA"),
                WriteFile(c.dir.filePath(QStringLiteral("data.bin")), QByteArray(1000, 'd')));
            // One command line per case, so its result is results().value(0).
            c.run({fast + commandArguments(sign, command)});
        }
    }

    // No sign is started: these runs must end before any exchange.
    void startLinksThatCannotBeOpened()
    {
        for (const LinkFailureCase& failure : linkFailureCases()) {
            StartedCase& c = start(QStringLiteral("linkThatCannotBeOpened"), failure.name);
            QStringList command = failure.command;
            // The path lies inside the case's new temporary directory, so it does not exist.
            // linkThatCannotBeOpened rebuilds the same path for the expected message.
            command.replaceInStrings(QStringLiteral("MISSING"),
                                     c.dir.filePath(QStringLiteral("missing-port")));
            c.run({command});
        }
    }

    // The CLI gets no --lan or --serial here. It must take the sign's address from lumetra.ini in
    // the data directory.
    void startConnectionFromTheSettingsFile()
    {
        StartedCase& c = start(QStringLiteral("connectionFromTheSettingsFile"));
        SignProcess& sign = c.sign({QStringLiteral("--lan"), QStringLiteral("0")});
        // sign.lan() is read as host:port; anything that does not split into exactly two parts is
        // handled below.
        const QStringList endpoint = sign.lan().split(QLatin1Char(':'));
        if (endpoint.size() != 2)
            return; // the test finds the sign not started
        // IpAddress and Port take the endpoint the sign reported. The other keys are fixed, and
        // lines end in CR LF.
        WriteFile(c.dir.filePath(QStringLiteral("lumetra.ini")),
                  QStringLiteral("[Communication]\r\nType=1\r\nCom=1\r\nIpAddress=%1\r\nPort=%2\r\n")
                      .arg(endpoint[0], endpoint[1])
                      .toLatin1());
        // Only --data-dir points the CLI at the settings file written above.
        c.run({{QStringLiteral("--data-dir"), c.dir.path(), QStringLiteral("identify")}});
    }

private slots:
    void initTestCase()
    {
        // The longest first.
        startFaults();
        startLinksThatCannotBeOpened();
        startConnectionFromTheSettingsFile();
    }

    // Runs once after the last test function.
    void cleanupTestCase() { clearStarted(); }

    // The cases below were started by initTestCase().

    void faultsGiveTheirErrorCodes_data()
    {
        // Rows come from faultCases() in the same order startFaults() started them.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        for (const FaultCase& fault : faultCases())
            QTest::newRow(qPrintable(fault.name)) << fault.exitCode << fault.message;
    }
    void faultsGiveTheirErrorCodes()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // An empty result means initTestCase() started nothing for this row; QVERIFY2 stops the
        // row there.
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        // Checked first, so a sign that failed to start is reported as that and not as a wrong
        // exit code.
        QVERIFY(c->signsStarted());
        // QList::value gives a default CliRun when there is no result, so the checks below fail
        // instead of reading out of range.
        const CliRun run = c->results().value(0);
        QVERIFY2(run.exitCode == exitCode, qPrintable(describe(run)));
        QVERIFY2(run.err.contains(message), qPrintable(describe(run)));
    }

    // Whatever the command, a link that cannot be opened ends it with exit code 3 and the reason.
    void linkThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("message");
        for (const LinkFailureCase& failure : linkFailureCases())
            QTest::newRow(qPrintable(failure.name)) << failure.message;
    }
    void linkThatCannotBeOpened()
    {
        // Each row only checks the stderr prefix; the exit code is the same for all rows.
        QFETCH(QString, message);
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        const CliRun run = c->results().value(0);
        QVERIFY2(run.exitCode == 3, qPrintable(describe(run)));
        // replace() puts in the same missing-port path that startLinksThatCannotBeOpened used, and
        // startsWith requires the reason to open stderr.
        QVERIFY2(run.err.startsWith(message.replace(QStringLiteral("MISSING"),
                                                    c->dir.filePath(QStringLiteral("missing-port")))),
                 qPrintable(describe(run)));
    }

    void connectionFromTheSettingsFile()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        const QList<CliRun> runs = c->results();
        // Exactly one run, the identify command.
        QCOMPARE(runs.size(), 1);
        // Exit 0 alone is not enough: stdout must begin with the unit's identity, so an answer
        // really came over the connection taken from the file.
        QVERIFY2(runs[0].exitCode == 0 && runs[0].out.startsWith(QStringLiteral("KzPower")),
                 qPrintable(describe(runs[0])));
    }
};

QTEST_GUILESS_MAIN(TestEndToEndCliLinks)
#include "tst_e2e_cli_links.moc"
