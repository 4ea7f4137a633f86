// The simulated units' boot loaders: who sits in one and what it still answers, the firmware a
// unit runs once it leaves, what the state folder keeps of it, and the update faults. The updates
// are the real ones (FirmwareUpdate with the test firmware files) on virtual time.

#include "bootloaderrequests.h"
#include "bootloaders.h"
#include "bytes.h"
#include "firmwareupdate.h"
#include "framedecoder.h"
#include "frames.h"
#include "operationguard.h"
#include "serialbench.h"
#include "signoptions.h"
#include "signstatestore.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::device;
using namespace lumetra::sim;
using namespace lumetra::testing;
using lumetra::maintenance::FirmwareUpdate;

namespace {

const QString Firmware = QStringLiteral(LUMETRA_FIRMWARE_DATA);

// Two power boxes and two displays with six LED modules each, the link open as an update's
// operation holds it.
struct Bench : SerialBench {
    device::DisplayOperation op{guard, {-1, 2000, 1}};

    explicit Bench(const FaultOptions& faults = {})
    {
        peer.units.powerBoxes = 2;
        peer.setFaults(faults);
    }
    // The answer to a frame as it would arrive on the wire; "none" when nothing answers.
    QByteArray ask(const QByteArray& frame)
    {
        const auto answer = peer.responder.respond(decodeFrame(frame));
        return answer ? *answer : QByteArray("none");
    }
    QByteArray identity(int address) { return ask(frameC(address, 'I', {})); }
    QByteArray ledIdentity(int display, int module)
    {
        return ask(frameA(display, QByteArray("X") + char(0x80 | module) + "\x02I", {}));
    }
    bool updateBoard(const QString& file, bool power)
    {
        FirmwareUpdate update(sa, clock);
        return update.FirmwareUpdateBoard(Firmware + QLatin1Char('/') + file, power);
    }
    bool updateLeds(bool wake)
    {
        FirmwareUpdate update(sa, clock);
        return update.FirmwareUpdateLed(Firmware + QStringLiteral("/GMX210 V2.07.s19"), wake);
    }
    QString log() const { return peer.state.bootLog.join(QLatin1Char('\n')); }
};

QByteArray Frame(int address, const BootRequest& request)
{
    return request.withBlock ? frameA(address, request.payload, request.block)
                             : frameB(address, request.payload);
}

// The requests of a whole update of one image written at 0x3000.
QList<QByteArray> runUpdate(int address, const QByteArray& image)
{
    quint16 sum = 0;
    for (const char byte : image)
        sum = quint16(sum + quint8(byte));
    return {Frame(address, BootRequests::wake()), Frame(address, BootRequests::eraseSector(5)),
            Frame(address, BootRequests::Write(0x3000, image)),
            Frame(address, BootRequests::check(0x3000, quint32(image.size()), sum))};
}

const QByteArray Release = frameB(32, "H0");

QSet<QString> Names(std::initializer_list<const char*> names)
{
    QSet<QString> set;
    for (const char* name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

} // namespace

class TestBootLoaders : public QObject {
    Q_OBJECT

private slots:
    // What a unit answers, by what it was sent before.
    void whoAnswersWhat_data()
    {
        QTest::addColumn<QList<QByteArray>>("before");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("answer");
        SignUnits units;
        units.powerBoxes = 2;
        const QByteArray probe = frameB(17, "#I");
        const QByteArray led = frameA(1, "X\x83\x02I", {});
        const QByteArray wakeLeds = Frame(0, BootRequests::ledWake());
        const QByteArray newer = "KzPower V1.30 ...";
        const QByteArray power1 = DataReply(17, units.powerIdentity(17).toLatin1());
        const QByteArray display1 = DataReply(1, units.displayIdentity(1).toLatin1());
        QTest::newRow("a running power box is no boot loader")
            << QList<QByteArray>{} << probe << QByteArray("none");
        QTest::newRow("woken through 32, it answers the probe")
            << QList<QByteArray>{Frame(32, BootRequests::wake())} << probe << hex("06");
        QTest::newRow("and not the identification") << QList<QByteArray>{Frame(32, BootRequests::wake())}
                                                    << frameC(18, 'I', {}) << QByteArray("none");
        QTest::newRow("nor a request of its firmware")
            << QList<QByteArray>{Frame(32, BootRequests::wake())} << frameB(17, "OR") << QByteArray("none");
        QTest::newRow("another power box woken alone")
            << QList<QByteArray>{Frame(18, BootRequests::wake())} << frameC(17, 'I', {}) << power1;
        QTest::newRow("a running unit ignores writes")
            << QList<QByteArray>{} << Frame(17, BootRequests::Write(0x3000, "ab")) << QByteArray("none");
        QTest::newRow("a woken unit takes them") << QList<QByteArray>{Frame(17, BootRequests::wake())}
                                                 << Frame(17, BootRequests::Write(0x3000, "ab")) << hex("06");
        QTest::newRow("a check of what was not written")
            << QList<QByteArray>{Frame(17, BootRequests::wake()),
                                 Frame(17, BootRequests::Write(0x3000, "ab"))}
            << Frame(17, BootRequests::check(0x3000, 3, 'a' + 'b')) << hex("15");
        QTest::newRow("the new version after a good check")
            << runUpdate(17, newer) << frameC(17, 'I', {}) << DataReply(17, "KzPower V1.30 PowerBox 1");
        QTest::newRow("an image without a version")
            << runUpdate(17, "KzPower") << frameC(17, 'I', {}) << DataReply(17, "KzPower V0.00 PowerBox 1");
        QTest::newRow("a power box's boot loader runs on after a bad check")
            << QList<QByteArray>{Frame(17, BootRequests::wake()),
                                 Frame(17, BootRequests::check(0x3000, 1, 0))}
            << probe << hex("06");
        QTest::newRow("a display woken through 0")
            << QList<QByteArray>{Frame(0, BootRequests::wake())} << frameA(2, "I", {}) << QByteArray("none");
        QTest::newRow("passes nothing to its modules")
            << QList<QByteArray>{Frame(0, BootRequests::wake())} << led << QByteArray("none");
        QTest::newRow("and has no probe")
            << QList<QByteArray>{Frame(0, BootRequests::wake())} << frameB(1, "#I") << QByteArray("none");
        QTest::newRow("a display woken alone")
            << QList<QByteArray>{Frame(2, BootRequests::wake())} << frameA(1, "I", {}) << display1;
        QTest::newRow("a good check waits for the release")
            << runUpdate(1, "KzCpu V2.01") << frameA(1, "I", {}) << QByteArray("none");
        QTest::newRow("the release restarts it")
            << runUpdate(1, "KzCpu V2.01") + QList<QByteArray>{Release} << frameA(1, "I", {})
            << DataReply(1, "KzCpu V2.01 Display 1");
        QTest::newRow("a release without a good check does not")
            << QList<QByteArray>{Frame(0, BootRequests::wake()), Release} << frameA(1, "I", {})
            << QByteArray("none");
        QTest::newRow("LED modules woken through every display")
            << QList<QByteArray>{wakeLeds} << led << QByteArray("none");
        QTest::newRow("their display still answers")
            << QList<QByteArray>{wakeLeds} << frameA(1, "I", {}) << display1;
    }
    void whoAnswersWhat()
    {
        QFETCH(QList<QByteArray>, before);
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, answer);
        Bench b;
        for (const QByteArray& request : before)
            b.ask(request);
        QCOMPARE(b.ask(frame), answer);
    }

    // Every power box takes the update through 32 and restarts into the file's version; the
    // displays and LED modules run on.
    void powerBoxesRestartIntoTheirImage()
    {
        Bench b;
        QVERIFY(b.updateBoard(QStringLiteral("KzPower V1.10.s1x"), true));
        for (const char* line :
             {"wake 17", "wake 18", "check 17: ok", "check 18: ok", "leave 17: 1.10", "leave 18: 1.10"})
            QVERIFY2(b.peer.state.bootLog.contains(QString::fromLatin1(line)),
                     qPrintable(line + QStringLiteral(" in\n") + b.log()));
        QCOMPARE(b.identity(17), DataReply(17, "KzPower V1.10 PowerBox 1"));
        QCOMPARE(b.identity(18), DataReply(18, "KzPower V1.10 PowerBox 2"));
        QCOMPARE(b.identity(1), DataReply(1, b.peer.units.displayIdentity(1).toLatin1()));
        QVERIFY(b.peer.state.inBootLoader.isEmpty());
        // The firmware names its own version: the older file brings the older one back.
        QVERIFY(b.updateBoard(QStringLiteral("KzPower V1.2.s1x"), true));
        QCOMPARE(b.peer.state.firmware, (QMap<QString, QString>{{"17", "1.2"}, {"18", "1.2"}}));
    }

    // The LED modules behind every display take their image and run it after the release.
    void ledModulesRestartAtTheRelease()
    {
        Bench b;
        QVERIFY(b.updateLeds(true));
        QCOMPARE(b.peer.state.bootLog.filter(QStringLiteral("leave")).size(), 12);
        QCOMPARE(b.ledIdentity(2, 6), DataReply(2, "GMX210 V2.07 Led 2.6"));
        QCOMPARE(b.peer.state.firmware.value(QStringLiteral("1.1")), QStringLiteral("2.07"));
    }

    void versionFoundInTheImage_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("version");
        QTest::newRow("after V") << QByteArray("\xFF\xFFKzPower V1.10\0rest", 20) << QStringLiteral("1.10");
        QTest::newRow("lower-case v") << QByteArray("KzPower v2.5.") << QStringLiteral("2.5");
        QTest::newRow("without V") << QByteArray("KzPower 3") << QStringLiteral("3");
        QTest::newRow("the first mention with a version")
            << QByteArray("KzPower boot, KzPower V1.09") << QStringLiteral("1.09");
        QTest::newRow("no version") << QByteArray("KzPower V.") << QString();
        QTest::newRow("no family") << QByteArray("KzCpu V1.20") << QString();
    }
    void versionFoundInTheImage()
    {
        QFETCH(QByteArray, image);
        QFETCH(QString, version);
        QCOMPARE(BootLoaders::versionIn(image, "KzPower"), version);
    }

    // The versions updated to and who sits in a boot loader are kept in the state folder, so
    // that a unit woken without a good check is still in its boot loader after a restart.
    void firmwareSurvivesARestart()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("state"));
        Bench b;
        for (const QByteArray& request : runUpdate(17, "KzPower V1.31"))
            b.ask(request);
        b.ask(Frame(0, BootRequests::wake()));
        const QList<QByteArray> display2 = runUpdate(2, "KzCpu V1.40");
        b.ask(display2[2]); // written, not yet checked
        b.ask(Frame(18, BootRequests::wake()));
        QString error;
        QVERIFY2(SignStateStore(folder).save(b.peer.state, &error), qPrintable(error));
        QFile file(QDir(folder).filePath(QStringLiteral("firmware.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("version 17 1.31\nboot 1\nboot 18\nboot 2\n"));

        Bench restarted;
        restarted.peer.state.firmware = {
            {QStringLiteral("2.2"), QStringLiteral("9.99")}}; // replaced by the folder's
        SignStateStore(folder).load(restarted.peer.state);
        QCOMPARE(restarted.peer.state.firmware, b.peer.state.firmware);
        QCOMPARE(restarted.peer.state.inBootLoader, Names({"1", "2", "18"}));
        QCOMPARE(restarted.identity(17), DataReply(17, "KzPower V1.31 PowerBox 1"));
        QCOMPARE(restarted.ask(frameB(18, "#I")), hex("06"));
        QCOMPARE(restarted.identity(2), QByteArray("none"));
        // What was written before the restart is gone: the check that would have passed fails.
        QCOMPARE(restarted.ask(display2.last()), hex("15"));
        QCOMPARE(b.ask(display2.last()), hex("06"));
    }

    // --bad-check: that unit's check fails every time; it stays in its boot loader.
    void aBadCheckKeepsTheUnitInItsBootLoader()
    {
        FaultOptions faults;
        faults.badCheck = Names({"18"});
        Bench b(faults);
        QVERIFY(b.updateBoard(QStringLiteral("KzPower V1.10.s1x"), true));
        QVERIFY2(b.peer.state.bootLog.contains(QStringLiteral("check 18: wrong")), qPrintable(b.log()));
        QCOMPARE(b.identity(17), DataReply(17, "KzPower V1.10 PowerBox 1"));
        QCOMPARE(b.identity(18), QByteArray("none"));
        QCOMPARE(b.ask(frameB(18, "#I")), hex("06"));
        QCOMPARE(b.peer.state.inBootLoader, Names({"18"}));
        // To its own address the refusal is heard.
        QCOMPARE(b.ask(runUpdate(18, "KzPower V1.11").last()), hex("15"));
    }

    // --update-silence: the unit answers nothing after N writes of its next update, until it is
    // woken again; a second update succeeds.
    void aUnitFallsSilentDuringItsUpdateOnce()
    {
        FaultOptions faults;
        faults.updateSilence = {{QStringLiteral("18"), 2}};
        Bench b(faults);
        QVERIFY(b.updateBoard(QStringLiteral("KzPower V1.10.s1x"), true));
        QVERIFY2(b.log().contains(QStringLiteral("silent 18")), qPrintable(b.log()));
        QVERIFY(!b.log().contains(QStringLiteral("check 18")));
        QCOMPARE(b.ask(frameB(18, "#I")), QByteArray("none")); // in its boot loader, but silent
        QCOMPARE(b.identity(17), DataReply(17, "KzPower V1.10 PowerBox 1"));

        QVERIFY(b.updateBoard(QStringLiteral("KzPower V1.10.s1x"), true));
        QCOMPARE(b.identity(18), DataReply(18, "KzPower V1.10 PowerBox 2"));
        QCOMPARE(b.peer.state.bootLog.filter(QStringLiteral("silent")).size(), 1);
    }

    // --power-cut: after N writes of the kind's update nothing answers; the units of that kind
    // are left in their boot loader. The power comes back as a restart would bring it.
    void thePowerGoesDuringAnUpdate()
    {
        FaultOptions faults;
        faults.powerCutKind = UnitKind::LedModule;
        faults.powerCutWrites = 3;
        Bench b(faults);
        int cuts = 0;
        b.peer.responder.onPowerCut = [&cuts] { ++cuts; };
        b.updateLeds(true);
        QCOMPARE(cuts, 1);
        QVERIFY(!b.peer.state.powered);
        QVERIFY(b.peer.state.bootLog.endsWith(QStringLiteral("power cut")));
        QCOMPARE(b.peer.state.bootLog.filter(QStringLiteral("check")).size(), 0);
        QCOMPARE(b.identity(17), QByteArray("none"));
        QCOMPARE(b.peer.state.inBootLoader.size(), 12);

        b.peer.responder.powerUp();
        QCOMPARE(b.identity(17), DataReply(17, b.peer.units.powerIdentity(17).toLatin1()));
        QCOMPARE(b.ledIdentity(1, 3), QByteArray("none"));
        QVERIFY(!b.peer.state.held);
        // The modules are written again from the start; the fault does not come back.
        QVERIFY(b.updateLeds(false));
        QCOMPARE(cuts, 1);
        QCOMPARE(b.ledIdentity(1, 3), DataReply(1, "GMX210 V2.07 Led 1.3"));
        QVERIFY(b.peer.state.inBootLoader.isEmpty());
    }

    void faultOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("all three") << QStringList{"--update-silence", "3.2:7",   "--update-silence", "18",
                                                  "--power-cut",      "display", "--bad-check",      "20",
                                                  "--bad-check",      "1.6"}
                                   << QString();
        QTest::newRow("power cut with a count") << QStringList{"--power-cut", "led:9"} << QString();
        QTest::newRow("silence of no unit")
            << QStringList{"--update-silence", "11"}
            << "--update-silence takes UNIT[:N], UNIT one of 17..20, 1..10 or D.M, N from 1 to 100000";
        QTest::newRow("silence after no write")
            << QStringList{"--update-silence", "17:0"}
            << "--update-silence takes UNIT[:N], UNIT one of 17..20, 1..10 or D.M, N from 1 to 100000";
        QTest::newRow("power cut of no kind")
            << QStringList{"--power-cut", "sign"}
            << "--power-cut takes power, display or led, then optionally :N with N from 1 to 100000";
        QTest::newRow("bad check of no unit")
            << QStringList{"--bad-check", "1.7"} << "--bad-check takes a unit 17..20, 1..10 or D.M";
    }
    void faultOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        SignOptions options;
        QString message;
        bool help = false;
        QCOMPARE(parseSignOptions(arguments, options, message, help), error.isEmpty());
        QCOMPARE(message, error);
        if (QTest::currentDataTag() == QLatin1String("all three")) {
            QCOMPARE(options.faults.updateSilence, (QMap<QString, int>{{"3.2", 7}, {"18", 4}}));
            QVERIFY(options.faults.powerCutKind == UnitKind::Display);
            QCOMPARE(options.faults.powerCutWrites, 4);
            QCOMPARE(options.faults.badCheck, Names({"20", "1.6"}));
        }
        if (QTest::currentDataTag() == QLatin1String("power cut with a count")) {
            QVERIFY(options.faults.powerCutKind == UnitKind::LedModule);
            QCOMPARE(options.faults.powerCutWrites, 9);
        }
    }
};

QTEST_GUILESS_MAIN(TestBootLoaders)
#include "tst_bootloaders.moc"
