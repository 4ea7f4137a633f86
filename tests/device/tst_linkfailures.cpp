// What the user is told when the link fails: a sentence for every error code of the engines, and
// who holds a serial port that is in use.

#include "errorsentences.h"
#include "portlock.h"
#include "ptypair.h"
#include "tglmod.h"
#include "tncomm32.h"
#include "tsa.h"
#include "virtualclock.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra::device;
using lumetra::testing::PtyPair;
using lumetra::testing::VirtualClock;

namespace {

// Checks the sentences behind each engine's error codes, and the naming of whoever holds a busy
// serial port through its lock file. Unknown is the sentence expected for any code outside an
// engine's table. Sleeper supplies the id of a live process and endedProcess the id of a dead one.
// writeLock puts a lock file with chosen content in a folder that PortLock searches, and
// PortLock::holder names the holder only when that id belongs to a running process. The last test
// opens one pseudo-terminal twice and expects the second open to be refused, with the holder named
// in its reason.
const QString Unknown = QStringLiteral("an error code this program does not know");

// A process of the test's own that runs until the test ends it.
class Sleeper {
public:
    // sleep 60 outlasts any single test, so its id stays live while it is checked.
    Sleeper() { process_.start(QStringLiteral("sleep"), {QStringLiteral("60")}); }
    ~Sleeper()
    {
        // Killing the process and waiting for it in the destructor leaves no process running past
        // the test.
        process_.kill();
        process_.waitForFinished();
    }
    // waitForStarted must succeed before pid() gives a usable id.
    bool started() { return process_.waitForStarted(); }
    qint64 pid() const { return process_.processId(); }

private:
    QProcess process_;
};

QString writeLock(const QTemporaryDir& dir, const QString& device, const QByteArray& content)
{
    // The file goes inside the temporary folder, under the name PortLock gives that device.
    QString path = dir.filePath(PortLock::fileName(device));
    QFile file(path);
    // An empty path signals a failed open or a short write, which callers check with isEmpty.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

// The id of a process that has ended.
qint64 endedProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForStarted();
    // The id is read while the process is still running, because QProcess reports 0 once it has
    // finished.
    const qint64 pid = process.processId();
    // Waiting for the process to finish makes the returned id that of an ended process.
    process.waitForFinished();
    return pid;
}

} // namespace

class TestLinkFailures : public QObject {
    Q_OBJECT

private slots:
    void everyErrorCodeHasASentence_data()
    {
        QTest::addColumn<bool>("bank");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("word");
        // Each engine has its own table: 41 means a refused transfer for the display engine but an
        // unreadable header for the bank engine.
        QTest::newRow("display 0") << false << 0 << "no error";
        QTest::newRow("display 1") << false << 1 << "could not be opened";
        QTest::newRow("display 10") << false << 10 << "no unit answered in time";
        QTest::newRow("display 30") << false << 30 << "not the one the request expects";
        QTest::newRow("display 40") << false << 40 << "not for this kind of unit";
        QTest::newRow("display 41") << false << 41 << "refused the firmware transfer";
        QTest::newRow("bank 0") << true << 0 << "no error";
        QTest::newRow("bank 1") << true << 1 << "could not be opened";
        QTest::newRow("bank 10") << true << 10 << "no unit answered in time";
        QTest::newRow("bank 20") << true << 20 << "answer was damaged";
        QTest::newRow("bank 41") << true << 41 << "header could not be read";
        QTest::newRow("bank 42") << true << 42 << "did not acknowledge a block";
        QTest::newRow("bank 43") << true << 43 << "did not accept the new file";
        QTest::newRow("bank 44") << true << 44 << "did not acknowledge the end of the file";
        // Codes outside the engine's table, negative ones included, fall back to Unknown.
        QTest::newRow("display 43 is no display code") << false << 43 << Unknown;
        QTest::newRow("bank 30 is no bank code") << true << 30 << Unknown;
        QTest::newRow("display -1") << false << -1 << Unknown;
    }
    void everyErrorCodeHasASentence()
    {
        QFETCH(bool, bank);
        QFETCH(int, code);
        QFETCH(QString, word);
        const QString sentence = bank ? bankErrorSentence(code) : displayErrorSentence(code);
        QVERIFY2(sentence.contains(word), qPrintable(sentence));
    }

    void theCodeIsShownWithItsSentence()
    {
        VirtualClock clock;
        TGLMOD glmod(clock, nullptr, nullptr);
        glmod.ErrorCode = TGLMOD::FileNotAccepted;
        // errorCodeText puts "error N: " before the sentence from the engine's own table; here
        // that is 43 for TGLMOD and 41 for TSA.
        QCOMPARE(errorCodeText(glmod), QStringLiteral("error 43: ") + bankErrorSentence(43));
        TSA sa(clock, nullptr, nullptr);
        sa.ErrorCode = TSA::TransferRefused;
        QCOMPARE(errorCodeText(sa), QStringLiteral("error 41: ") + displayErrorSentence(41));
    }

    void lockFileNames_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("name");
        // The name is "LCK.." plus the path without /dev/, with each remaining slash turned into
        // an underscore.
        QTest::newRow("adapter") << "/dev/ttyUSB0"
                                 << "LCK..ttyUSB0";
        QTest::newRow("pseudo-terminal") << "/dev/pts/3"
                                         << "LCK..pts_3";
        QTest::newRow("outside /dev") << "/srv/sign"
                                      << "LCK.._srv_sign";
    }
    void lockFileNames()
    {
        QFETCH(QString, device);
        QFETCH(QString, name);
        QCOMPARE(PortLock::fileName(device), name);
    }

    void theHolderIsNamedWhenItsLockFileSays_data()
    {
        QTest::addColumn<QByteArray>(
            "content"); // PID stands for a running process's id, ENDED for an ended one's
        QTest::addColumn<bool>("named");
        // The id is on the first line.
        QTest::newRow("Qt's lock file") << QByteArray("PID\nminicom\nbench-pc\n") << true;
        // An id padded with leading spaces is read as well.
        QTest::newRow("UUCP's lock file") << QByteArray("      PID\n") << true;
        QTest::newRow("a process that has ended") << QByteArray("ENDED\nminicom\nbench-pc\n") << false;
        // Text that is not a number, or no text at all, names nobody.
        QTest::newRow("no process id") << QByteArray("held\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void theHolderIsNamedWhenItsLockFileSays()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, named);
        Sleeper sleeper;
        QVERIFY(sleeper.started());
        QTemporaryDir dir;
        // The placeholders are replaced only once both ids are known, so each row can point at a
        // live process or an ended one.
        content.replace("ENDED", QByteArray::number(endedProcess()))
            .replace("PID", QByteArray::number(sleeper.pid()));
        const QString lock = writeLock(dir, QStringLiteral("/dev/ttyUSB0"), content);
        QVERIFY(!lock.isEmpty());
        // The first folder does not exist, so holder must pass over it and find the file in the
        // second.
        const QString holder = PortLock::holder(QStringLiteral("/dev/ttyUSB0"),
                                                {dir.filePath(QStringLiteral("none")), dir.path()});
        // The name is the running program's, whatever the lock file calls it.
        QCOMPARE(holder,
                 named ? QStringLiteral("process %1 (sleep), which holds %2").arg(sleeper.pid()).arg(lock)
                       : QString());
    }

    void aBusyPortNamesWhoHoldsIt()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        Sleeper sleeper;
        QVERIFY(sleeper.started());
        QTemporaryDir dir;
        const QString lock =
            writeLock(dir, pty.slavePath(), QByteArray::number(sleeper.pid()) + "\nminicom\n");
        TNComm32 first;
        first.DeviceName = pty.slavePath();
        // The first open succeeds and keeps the device.
        QCOMPARE(first.Open(), 0);
        TNComm32 second;
        second.DeviceName = pty.slavePath();
        second.setLockFolders({dir.path()});
        // The second open of the same device returns 1, and its reason names the process found in
        // the lock file of the folder it was given.
        QCOMPARE(second.Open(), 1);
        QCOMPARE(second.failureReason(),
                 QStringLiteral("%1 cannot be opened: it is in use by process %2 (sleep), which holds %3.")
                     .arg(pty.slavePath())
                     .arg(sleeper.pid())
                     .arg(lock));
    }
};

QTEST_GUILESS_MAIN(TestLinkFailures)
#include "tst_linkfailures.moc"
