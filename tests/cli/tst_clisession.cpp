// Where lumetra-cli takes its link from: a value of the settings file that fails its check, a
// settings file that cannot be read and a data folder that is no folder are refused before
// anything is opened. Each case asks the session first; only once it has refused does the real
// program run, so that no test can reach the machine's own serial ports.

#include "clisession.h"
#include "datafolder.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::cli;

namespace {

// Opens the path for writing and fails the running test if the open fails or if fewer bytes are
// written than were given. QVERIFY and QCOMPARE return only from this helper, so the calling test
// still goes on, already marked as failed.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Outcome of one run of the program. exitCode stays -1 when the run timed out or did not end
// normally, so a crash can never compare equal to UsageError.
struct Run {
    int exitCode = -1;
    QString err;
};

// Starts the program built at LUMETRA_CLI_PATH with the given arguments and waits at most 10
// seconds. On a timeout it returns the default Run, with exitCode -1 and an empty err. Otherwise
// it keeps the exit code, or -1 after a crash, and standard error decoded with the local 8-bit
// codec.
Run runCli(const QStringList& arguments)
{
    QProcess cli;
    cli.start(QStringLiteral(LUMETRA_CLI_PATH), arguments);
    Run run;
    if (!cli.waitForFinished(10000)) {
        // The process is killed and then waited for, so that QProcess is not destroyed while the
        // child still runs.
        cli.kill();
        cli.waitForFinished();
        return run;
    }
    run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.err = QString::fromLocal8Bit(cli.readAllStandardError());
    return run;
}

} // namespace

// The in-process check comes first in every test. A failing QVERIFY2 or QCOMPARE returns from the
// slot, so runCli is reached only after configure has refused.
class TestCliSession : public QObject {
    Q_OBJECT

private slots:
    void aBadSettingsValueOpensNothing_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("problem"); // the line that names the value
        // This reason is shared by the three Com rows. Each expected line is the section, then
        // Key=value, then the value in quotes, then the reason. For example, the Com=-1 row gives
        // [Communication] Com=-1: "-1" followed by this text.
        const QString serial = QStringLiteral("is not a serial port: give a port number (1-300, or 1001 and "
                                              "above for a pseudo-terminal) or a device path "
                                              "such as /dev/ttyUSB0");
        QTest::newRow("Com=-1") << QByteArray("[Communication]\r\nCom=-1\r\n")
                                << QStringLiteral("[Communication] Com=-1: \"-1\" ") + serial;
        // Type=0 is given explicitly here and left out in the other Com rows. Both forms must
        // refuse the same way.
        QTest::newRow("Com=COM1") << QByteArray("[Communication]\r\nType=0\r\nCom=COM1\r\n")
                                  << QStringLiteral("[Communication] Com=COM1: \"COM1\" ") + serial;
        QTest::newRow("Com=abc") << QByteArray("[Communication]\r\nCom=abc\r\n")
                                 << QStringLiteral("[Communication] Com=abc: \"abc\" ") + serial;
        // The address is one that is accepted, so the only line in the message is the port. 112686
        // is above 65535.
        QTest::newRow("Port=112686")
            << QByteArray("[Communication]\r\nType=1\r\nIpAddress=192.0.2.7\r\nPort=112686\r\n")
            << QStringLiteral("[Communication] Port=112686: \"112686\" is not a TCP port (1-65535)");
        // The port 4001 is in range, so the address is the only value that is named.
        QTest::newRow("address garbage")
            << QByteArray("[Communication]\r\nType=1\r\nIpAddress=%%%\r\nPort=4001\r\n")
            << QStringLiteral("[Communication] IpAddress=%%%: \"%%%\" is not an IP address or a host name");
    }
    void aBadSettingsValueOpensNothing()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        // The settings file is placed inside the temporary folder, which QTemporaryDir removes
        // when the test ends.
        const QString path = config::DataFolder::settingsFile(dir.path());
        writeAll(path, settings);
        // %1 is the settings path and %2 is the problem line, indented by two spaces on its own
        // line.
        const QString expected =
            QStringLiteral("%1 holds connection values that cannot be used:\n  %2\nnothing was opened: "
                           "correct them (Setup in the window) or give --serial or --lan")
                .arg(path, problem);
        {
            // The session writes only into in-memory strings. The inner block destroys it before
            // the program is started on the same folder.
            QString out, err;
            QTextStream outStream(&out), errStream(&err);
            GlobalOptions options;
            options.dataDir = dir.path();
            CliSession session(options, outStream, errStream);
            QString error;
            QVERIFY2(!session.configure(error), "the settings' value was taken");
            QCOMPARE(error, expected);
        }
        // Refused before any link: a usage error.
        const Run run = runCli(
            {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("clock"), QStringLiteral("read")});
        // The program must print the session's own message, prefixed with "lumetra-cli: " and
        // ending in a newline, and must exit with UsageError.
        QCOMPARE(run.exitCode, int(UsageError));
        QCOMPARE(run.err, QStringLiteral("lumetra-cli: ") + expected + QLatin1Char('\n'));
    }

    void anUnreadableSettingsFileOpensNothing()
    {
        QTemporaryDir dir;
        const QString path = config::DataFolder::settingsFile(dir.path());
        // The literal is split so that the hex escape ends after 7F. Written as one piece, the
        // escape would also take the E that follows as a hex digit. The explicit length of 7 keeps
        // exactly the bytes written.
        writeAll(path, QByteArray("\x7F"
                                  "ELF\x02\x01\x01",
                                  7));
        // Unlike a bad value, an unreadable file offers only --serial or --lan; Setup is not
        // suggested.
        const QString expected =
            QStringLiteral("%1 is not a settings file: line 1 holds the control byte 0x7F; nothing was "
                           "opened: give --serial or --lan")
                .arg(path);
        {
            QString out, err;
            QTextStream outStream(&out), errStream(&err);
            GlobalOptions options;
            options.dataDir = dir.path();
            CliSession session(options, outStream, errStream);
            QString error;
            QVERIFY2(!session.configure(error), "a file that is no settings file was taken as the defaults");
            QCOMPARE(error, expected);
        }
        const Run run = runCli(
            {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("clock"), QStringLiteral("read")});
        QCOMPARE(run.exitCode, int(UsageError));
        QCOMPARE(run.err, QStringLiteral("lumetra-cli: ") + expected + QLatin1Char('\n'));
    }

    void aDataFolderThatIsNoFolderIsRefused_data()
    {
        // kind "file" puts a file where the folder should be; "missing" creates nothing at that
        // path.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error"); // %1: the folder
        QTest::newRow("file") << "file"
                              << "%1 is not a folder";
        QTest::newRow("missing") << "missing"
                                 << "%1 does not exist";
    }
    void aDataFolderThatIsNoFolderIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QTemporaryDir dir;
        // This path exists only when the "file" row writes to it.
        const QString folder = dir.filePath(QStringLiteral("data"));
        if (kind == QLatin1String("file"))
            writeAll(folder, "[Communication]\r\nCom=3\r\n");
        const QString expected = error.arg(folder);
        // Each case runs twice: once with no link option and once with --serial 1001. This shows
        // the data folder is checked even when the link comes from the command line. link.value(1)
        // is empty for the empty list and "1001" for the second.
        for (const QStringList& link :
             {QStringList{}, QStringList{QStringLiteral("--serial"), QStringLiteral("1001")}}) {
            {
                QString out, err;
                QTextStream outStream(&out), errStream(&err);
                GlobalOptions options;
                options.dataDir = folder;
                options.serial = link.value(1);
                CliSession session(options, outStream, errStream);
                QString why;
                QVERIFY2(!session.configure(why), "the data folder was taken");
                QCOMPARE(why, expected);
            }
            // The link options come before --data-dir and the command.
            const Run run = runCli(link + QStringList{QStringLiteral("--data-dir"), folder,
                                                      QStringLiteral("clock"), QStringLiteral("read")});
            QCOMPARE(run.exitCode, int(UsageError));
            QCOMPARE(run.err, QStringLiteral("lumetra-cli: %1\n").arg(expected));
        }
    }

    void goodSettingsAreTaken()
    {
        QTemporaryDir dir;
        // Com=1003 lies in the range above 1001. Port=0 is given with Type=0, and configure is
        // still expected to succeed.
        writeAll(config::DataFolder::settingsFile(dir.path()),
                 "[Communication]\r\nType=0\r\nCom=1003\r\nIpAddress=10.0.0.9\r\nPort=0\r\n");
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        GlobalOptions options;
        options.dataDir = dir.path();
        CliSession session(options, outStream, errStream);
        QString error;
        QVERIFY2(session.configure(error), qPrintable(error));
        // Both objects receive the port number, and the address is copied to sa even though the
        // link is serial.
        QCOMPARE(session.sa().UseLan, false);
        QCOMPARE(session.sa().PortNumber, 1003);
        QCOMPARE(session.glmod().PortNumber, 1003);
        QCOMPARE(session.sa().LanAddress, QStringLiteral("10.0.0.9"));
    }

    void theLanOptionTakesTheSameChecks_data()
    {
        QTest::addColumn<QString>("lan");
        // An empty error means configure must succeed and leave its message empty.
        QTest::addColumn<QString>("error"); // empty: taken
        QTest::newRow("address and port") << "127.0.0.1:4001"
                                          << "";
        QTest::newRow("host name") << "localhost:4001"
                                   << "";
        QTest::newRow("no port") << "127.0.0.1"
                                 << "--lan takes HOST:PORT";
        QTest::newRow("port out of range") << "127.0.0.1:112686"
                                           << "\"112686\" is not a TCP port (1-65535)";
        // The space inside "a b" makes it neither an address nor a host name.
        QTest::newRow("address garbage") << "a b:4001"
                                         << "\"a b\" is not an IP address or a host name";
    }
    void theLanOptionTakesTheSameChecks()
    {
        QFETCH(QString, lan);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        GlobalOptions options;
        // The temporary folder holds no settings file, so only the --lan value is checked.
        options.dataDir = dir.path();
        options.lan = lan;
        CliSession session(options, outStream, errStream);
        QString why;
        // The result must match whether an error is expected, and the message must match exactly
        // in both cases.
        QCOMPARE(session.configure(why), error.isEmpty());
        QCOMPARE(why, error);
    }
};

// Runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestCliSession)
#include "tst_clisession.moc"
