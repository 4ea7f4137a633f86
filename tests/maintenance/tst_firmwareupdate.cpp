// Firmware written through the units' boot loaders (power boxes, display CPUs, LED modules),
// against the simulated installation on virtual time.

#include "firmwareupdate.h"
#include "framedecoder.h"
#include "operationguard.h"
#include "serialbench.h"

#include <QTest>

using namespace lumetra;
using namespace lumetra::maintenance;
using namespace lumetra::testing;

namespace {

const QString Firmware = QStringLiteral(LUMETRA_FIRMWARE_DATA);

// The link open, as the caller's operation holds it during an update.
struct Bench : SerialBench {
    device::DisplayOperation op{guard, {-1, 2000, 1}};
};

// The boot loader's log lines of one kind ("wake", "erase", "check").
int countOf(const QStringList& log, const QString& start)
{
    int count = 0;
    for (const QString& line : log)
        count += line.startsWith(start) ? 1 : 0;
    return count;
}

} // namespace

class TstFirmwareUpdate : public QObject {
    Q_OBJECT

private slots:
    void displaysTakeTheirFirmware()
    {
        Bench b;
        FirmwareUpdate update(b.sa, b.clock);
        QVERIFY2(update.FirmwareUpdateBoard(Firmware + QStringLiteral("/KzCpu V1.20.s1x"), false),
                 qPrintable(update.error()));
        QCOMPARE(b.sa.ErrorCode, 0);
        const QStringList log = b.peer.state.bootLog;
        // Every display CPU hears the requests to 0.
        for (const QString& display : {QStringLiteral("1"), QStringLiteral("2")}) {
            QCOMPARE(countOf(log, QStringLiteral("wake %1").arg(display)), FirmwareUpdate::WakeSends);
            QCOMPARE(countOf(log, QStringLiteral("erase %1 sector").arg(display)),
                     FirmwareUpdate::LastSector - FirmwareUpdate::FirstSector + 1);
            // What was written sums to what the check says, and the release restarts the display.
            QVERIFY2(log.contains(QStringLiteral("check %1: ok").arg(display)), qPrintable(log.join('\n')));
            QVERIFY2(log.contains(QStringLiteral("leave %1: 1.20").arg(display)), qPrintable(log.join('\n')));
        }
    }

    // The image is written in blocks of 128 bytes from 0x3000; the last block carries the rest, and
    // its payload is the 6 address digits and 2 characters a byte.
    void theLastWriteCarriesTheRest()
    {
        Bench b;
        FirmwareUpdate update(b.sa, b.clock);
        QVERIFY(update.FirmwareUpdateBoard(Firmware + QStringLiteral("/KzCpu V1.20.s1x"), false));
        // 14432 bytes: 2144 from 0x3000 on, 16 blocks of 128 and one of 96 at 0x3800.
        QList<QByteArray> writes;
        for (const Written& written : std::as_const(b.serial.writes)) {
            const device::DecodedFrame frame = device::decodeFrame(written.bytes);
            if (frame.payload.startsWith("#W"))
                writes.append(frame.payload);
        }
        QCOMPARE(writes.size(), 17);
        QCOMPARE(writes.first().size(), 2 + 6 + 2 * 128);
        QCOMPARE(writes.last().size(), 2 + 6 + 2 * 96);
        QVERIFY(writes.last().startsWith("#W003800"));
    }

    // An image no longer than 0x3000 bytes sends no write; the check then reports 0 bytes, sum 0.
    void aShortImageWritesNothing()
    {
        Bench b;
        FirmwareUpdate update(b.sa, b.clock);
        QByteArray image(0x2000, '\xFF');
        image.replace(0x100, 5, "KzCpu");
        QVERIFY(update.updateBoardImage(image, false));
        for (const Written& write : b.serial.writes)
            QVERIFY(!write.bytes.contains("#W"));
        QVERIFY(b.peer.state.bootLog.contains(QStringLiteral("check 1: ok")));
        bool checkOfNothing = false;
        for (const Written& write : b.serial.writes)
            checkOfNothing = checkOfNothing || write.bytes.contains("#?");
        QVERIFY(checkOfNothing);
    }

    // The LED modules are woken through their displays when asked, erased at once, and written
    // from 0xC200 through every display to all modules.
    void ledModulesTakeTheirFirmware()
    {
        Bench b;
        FirmwareUpdate update(b.sa, b.clock);
        QVERIFY2(update.FirmwareUpdateLed(Firmware + QStringLiteral("/GMX210 V2.07.s19"), true),
                 qPrintable(update.error()));
        QCOMPARE(b.sa.ErrorCode, 0);
        const QStringList log = b.peer.state.bootLog;
        QCOMPARE(countOf(log, QStringLiteral("led wake")), FirmwareUpdate::LedWakeSends);
        // Every module of both displays took what was written.
        QCOMPARE(countOf(log, QStringLiteral("check")), 2 * 6);
        QVERIFY2(!log.join('\n').contains(QStringLiteral("wrong")), qPrintable(log.join('\n')));
        // Without the wake request the modules are only erased and written.
        Bench again;
        FirmwareUpdate quiet(again.sa, again.clock);
        QVERIFY(quiet.FirmwareUpdateLed(Firmware + QStringLiteral("/GMX210 V2.07.s19"), false));
        QCOMPARE(countOf(again.peer.state.bootLog, QStringLiteral("led wake")), 0);
    }

    // One module behind every display: it alone is written, and each request must be acknowledged,
    // so a check it fails ends the update with error 41.
    void oneLedModuleMustAcknowledge()
    {
        const QString file = Firmware + QStringLiteral("/GMX210 V2.07.s19");
        Bench b;
        FirmwareUpdate update(b.sa, b.clock);
        update.setModule('3');
        QVERIFY2(update.FirmwareUpdateLed(file, true), qPrintable(update.error()));
        const QStringList log = b.peer.state.bootLog;
        QVERIFY(log.contains(QStringLiteral("check 1.3: ok")));
        QVERIFY(log.contains(QStringLiteral("check 2.3: ok")));
        QCOMPARE(countOf(log, QStringLiteral("check")), 2);

        Bench bad;
        sim::FaultOptions faults;
        faults.badCheck.insert(QStringLiteral("2.3"));
        bad.peer.setFaults(faults);
        FirmwareUpdate refused(bad.sa, bad.clock);
        refused.setModule('3');
        QVERIFY(!refused.FirmwareUpdateLed(file, true));
        QCOMPARE(bad.sa.ErrorCode, FirmwareUpdate::NotDone);
    }

    // The wrong kind of file, or one that cannot be converted, sends nothing: error 40.
    void theWrongFileSendsNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("power");
        QTest::newRow("a display's file for the power boxes") << QStringLiteral("KzCpu V1.20.s1x") << true;
        QTest::newRow("a power box's file for the displays") << QStringLiteral("KzPower V1.10.s1x") << false;
        QTest::newRow("no file") << QStringLiteral("missing.s1x") << false;
    }
    void theWrongFileSendsNothing()
    {
        QFETCH(QString, file);
        QFETCH(bool, power);
        Bench b;
        FirmwareUpdate update(b.sa, b.clock);
        const auto before = b.serial.writes.size();
        QVERIFY(!update.FirmwareUpdateBoard(Firmware + QLatin1Char('/') + file, power));
        QCOMPARE(b.sa.ErrorCode, FirmwareUpdate::WrongFile);
        QCOMPARE(b.serial.writes.size(), before);
    }

    // The power boxes are written at 115200 baud, and the line's speed is restored afterwards; a
    // stop asked for ends the update with error 41 before anything is erased.
    void powerBoxesAtTheBootLoadersSpeed()
    {
        Bench b;
        QVERIFY(b.op.opened());
        b.serial.setBaud(9600);
        FirmwareUpdate update(b.sa, b.clock);
        QVERIFY2(update.FirmwareUpdateBoard(Firmware + QStringLiteral("/KzPower V1.10.s1x"), true),
                 qPrintable(update.error()));
        QVERIFY(b.peer.state.bootLog.contains(QStringLiteral("check 17: ok")));
        QCOMPARE(b.serial.baud(), quint32(9600));

        Bench stopped;
        stopped.sa.AbortRequested = true;
        FirmwareUpdate halted(stopped.sa, stopped.clock);
        QVERIFY(!halted.FirmwareUpdateBoard(Firmware + QStringLiteral("/KzPower V1.10.s1x"), true));
        QCOMPARE(stopped.sa.ErrorCode, FirmwareUpdate::NotDone);
        QCOMPARE(countOf(stopped.peer.state.bootLog, QStringLiteral("erase")), 0);
        QCOMPARE(stopped.serial.baud(), quint32(9600));
    }
};

QTEST_GUILESS_MAIN(TstFirmwareUpdate)
#include "tst_firmwareupdate.moc"
