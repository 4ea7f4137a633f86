// One kind's firmware written from a chosen file, as the System check page and lumetra-cli
// firmware update do it: the verdict of the identifications before and after the writing, and the
// units released however it ends; against the simulated installation with its boot loaders, on
// virtual time.

#include "firmwareupdate.h"
#include "identification.h"
#include "identificationbench.h"
#include "interactiveupdate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumetra;
using namespace lumetra::maintenance;
using namespace lumetra::testing;

namespace {

const QString Firmware = QStringLiteral(LUMETRA_FIRMWARE_DATA);

// One power box and two displays with six LED modules each, on old firmware.
struct Bench : IdentificationBench {
    Identification identification{guard, prompter};
    InteractiveUpdate update{guard, clock, prompter, identification};

    Bench() : IdentificationBench(1, 2)
    {
        peer.units.powerVersion = QStringLiteral("1.05");
        peer.units.displayVersion = QStringLiteral("1.10");
        peer.units.ledVersion = QStringLiteral("2.01");
    }

    void fail(const QString& unit)
    {
        sim::FaultOptions faults;
        faults.badCheck.insert(unit);
        peer.setFaults(faults);
    }

    InteractiveUpdate::Outcome run(FirmwareKind kind, const QString& path, bool wake = false)
    {
        QByteArray image;
        QString error;
        if (!FirmwareUpdate::LoadImage(path, kind, image, error))
            qFatal("%s", qPrintable(error));
        image_ = image;
        return update.run(kind, path, image, wake);
    }
    QString report(FirmwareKind kind, const QString& path) const { return update.report(kind, path, image_); }

private:
    QByteArray image_;
};

const QString CpuFile = Firmware + QStringLiteral("/KzCpu V1.20.s1x");

} // namespace

Q_DECLARE_METATYPE(lumetra::maintenance::FirmwareKind)
Q_DECLARE_METATYPE(lumetra::maintenance::InteractiveUpdate::Outcome)

class TstInteractiveUpdate : public QObject {
    Q_OBJECT

private slots:
    // Success says what was written where: the file, its kind and size, and every unit of the kind
    // with the identity it gives now.
    void successSaysWhatWasWrittenWhere()
    {
        Bench b;
        QCOMPARE(b.run(FirmwareKind::Cpu, CpuFile), InteractiveUpdate::Outcome::Done);
        QCOMPARE(b.update.taken(), (QStringList{QStringLiteral("display 1 \"KzCpu V1.20 Display 1\""),
                                                QStringLiteral("display 2 \"KzCpu V1.20 Display 2\"")}));
        QCOMPARE(b.report(FirmwareKind::Cpu, CpuFile),
                 QStringLiteral(
                     "KzCpu V1.20.s1x (cpu, 14432 bytes) written into 2 displays: display 1 \"KzCpu V1.20 "
                     "Display 1\", display 2 \"KzCpu V1.20 Display 2\""));
        QVERIFY(!b.peer.state.held);
    }

    // A display whose boot loader finds the check wrong stays in it and no longer answers: it is
    // named, the other display took the firmware, and no unit is left held.
    void aDisplayThatKeptItsBootLoaderIsNamed()
    {
        Bench b;
        b.fail(QStringLiteral("2"));
        QCOMPARE(b.run(FirmwareKind::Cpu, CpuFile), InteractiveUpdate::Outcome::NotTaken);
        QCOMPARE(b.update.notTaken(), QStringList{QStringLiteral("display 2 (no answer since the update)")});
        QCOMPARE(b.report(FirmwareKind::Cpu, CpuFile),
                 QStringLiteral("KzCpu V1.20.s1x was not taken by display 2 (no answer since the update)"));
        QVERIFY(!b.peer.state.held);
    }

    // A unit that answers with another version than the file's name gives did not take it either;
    // one LED module written behind every display is judged alone.
    void anotherVersionIsNamed()
    {
        QTemporaryDir dir;
        const QString newer = dir.filePath(QStringLiteral("KzCpu V1.30.s1x"));
        QVERIFY(QFile::copy(CpuFile, newer));
        Bench b;
        QCOMPARE(b.run(FirmwareKind::Cpu, newer), InteractiveUpdate::Outcome::NotTaken);
        QCOMPARE(b.update.notTaken(), (QStringList{QStringLiteral("display 1 (\"KzCpu V1.20 Display 1\")"),
                                                   QStringLiteral("display 2 (\"KzCpu V1.20 Display 2\")")}));

        Bench led;
        led.update.setModule('3');
        QCOMPARE(led.run(FirmwareKind::Led, Firmware + QStringLiteral("/GMX210 V2.07.s19"), true),
                 InteractiveUpdate::Outcome::Done);
        QCOMPARE(led.update.taken(),
                 (QStringList{QStringLiteral("LED module 1.3 \"GMX210 V2.07 Led 1.3\""),
                              QStringLiteral("LED module 2.3 \"GMX210 V2.07 Led 2.3\"")}));
    }

    // However the writing ends, the units run again: the power boxes' update, which ends without a
    // release of its own, a stop asked for while the units are written or identified afterwards
    // (their answers cut short tell nothing), and an LED module that does not acknowledge its check.
    void theUnitsAreReleasedHoweverItEnds_data()
    {
        QTest::addColumn<FirmwareKind>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("stopAfter"); // the stop comes once the boot log shows this
        QTest::addColumn<QString>("badCheck");
        QTest::addColumn<InteractiveUpdate::Outcome>("outcome");
        QTest::addColumn<QString>("error"); // what the operator is told
        const QString power = QStringLiteral("KzPower V1.10.s1x");
        const QString led = QStringLiteral("GMX210 V2.07.s19");
        QTest::newRow("power boxes written") << FirmwareKind::Power << power << QString() << QString()
                                             << InteractiveUpdate::Outcome::Done << QString();
        QTest::newRow("power boxes stopped")
            << FirmwareKind::Power << power << QStringLiteral("wake") << QString()
            << InteractiveUpdate::Outcome::Stopped << QStringLiteral("Error updating KzPower");
        QTest::newRow("a power box that keeps its boot loader")
            << FirmwareKind::Power << power << QString() << QStringLiteral("17")
            << InteractiveUpdate::Outcome::NotTaken << QString();
        QTest::newRow("displays stopped")
            << FirmwareKind::Cpu << QStringLiteral("KzCpu V1.20.s1x") << QStringLiteral("wake") << QString()
            << InteractiveUpdate::Outcome::Stopped << QStringLiteral("Error updating cpu (displays)");
        QTest::newRow("an LED module that refuses its check")
            << FirmwareKind::Led << led << QString() << QStringLiteral("2.3")
            << InteractiveUpdate::Outcome::Failed << QStringLiteral("Error updating cpu (LED modules)");
        QTest::newRow("displays stopped while identified after the update")
            << FirmwareKind::Cpu << QStringLiteral("KzCpu V1.20.s1x") << QStringLiteral("leave") << QString()
            << InteractiveUpdate::Outcome::Stopped << QString();
    }

    void theUnitsAreReleasedHoweverItEnds()
    {
        QFETCH(FirmwareKind, kind);
        QFETCH(QString, file);
        QFETCH(QString, stopAfter);
        QFETCH(QString, badCheck);
        QFETCH(InteractiveUpdate::Outcome, outcome);
        QFETCH(QString, error);
        Bench b;
        if (!badCheck.isEmpty())
            b.fail(badCheck);
        if (kind == FirmwareKind::Led)
            b.update.setModule('3');
        // The operator's stop.
        if (!stopAfter.isEmpty())
            b.clock.onPump = [&b, stopAfter] {
                for (const QString& line : std::as_const(b.peer.state.bootLog))
                    b.sa.AbortRequested = b.sa.AbortRequested || line.startsWith(stopAfter);
            };
        QCOMPARE(b.run(kind, Firmware + QLatin1Char('/') + file), outcome);
        QCOMPARE(b.update.error(), error);
        QVERIFY(!b.peer.state.held);
        QCOMPARE(b.requests().last(), QStringLiteral("32:H0"));
        // A stop is over with the update that saw it.
        QVERIFY(!b.sa.AbortRequested);
    }

    // A stop asked for during the first identification ends the update before any unit is woken.
    void aStopBeforeTheWritingWakesNothing()
    {
        Bench b;
        b.clock.onPump = [&b] { b.sa.AbortRequested = true; };
        QCOMPARE(b.run(FirmwareKind::Cpu, CpuFile), InteractiveUpdate::Outcome::Stopped);
        QVERIFY(b.peer.state.bootLog.isEmpty());
        QVERIFY(!b.peer.state.held);
        QVERIFY(!b.sa.AbortRequested);
    }

    // A link that does not open: nothing is written.
    void nothingStartsWithoutTheLink()
    {
        Bench b;
        b.serial.openResult = 2;
        b.prompter.expectMessageStartingWith(QString());
        QCOMPARE(b.run(FirmwareKind::Cpu, CpuFile), InteractiveUpdate::Outcome::NotStarted);
        QVERIFY(b.peer.state.bootLog.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstInteractiveUpdate)
#include "tst_interactiveupdate.moc"
