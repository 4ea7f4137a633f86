// The supervised update of a whole installation: the snapshot of who answered, the attempts and
// their checks, the verdicts, the restore of an interrupted update, and the operator's stop; against
// the simulated installation with its boot loaders, on virtual time.

#include "firmwarefiles.h"
#include "serialbench.h"
#include "srecordimage.h"
#include "systemsnapshot.h"
#include "systemupdate.h"
#include "tglobal.h"
#include "updateprogress.h"
#include "virtualclock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumetra;
using namespace lumetra::maintenance;
using namespace lumetra::testing;

namespace {

const QString Firmware = QStringLiteral(LUMETRA_FIRMWARE_DATA);
using Answer = device::Prompter::Answer;

// What the run showed, line by line (the report line is emptied first).
struct RecordingView : UpdateView {
    QStringList lines;
    QList<UpdateVerdict> verdicts;
    QList<UpdateStatus> statuses;
    std::function<void(const UpdateStatus&)> onStatus;

    void setReportLine(const QString& line) override { lines.append(line); }
    void setVerdict(UpdateVerdict verdict) override { verdicts.append(verdict); }
    void setVerdictDetail(const QString& text) override { detail = text; }
    QString detail;
    void setUpdateStatus(const UpdateStatus& status) override
    {
        statuses.append(status);
        if (onStatus)
            onStatus(status);
    }
};

// An installation of 2 power boxes and 4 displays with 6 LED modules each, with old firmware, and a
// data folder whose Driver folder holds the test firmware files.
struct Installation : SerialBench {
    QTemporaryDir data;
    config::TGlobal global{data.path()};
    RecordingView view;
    SystemUpdate update{guard, clock, prompter, &view};

    Installation()
    {
        peer.units.powerBoxes = 2;
        peer.units.displays = 4;
        peer.units.powerVersion = QStringLiteral("1.05");
        peer.units.displayVersion = QStringLiteral("1.10");
        peer.units.ledVersion = QStringLiteral("2.01");
        peer.state.configuration = peer.units.defaultConfiguration();
        QDir(data.path()).mkpath(QStringLiteral("Driver"));
        for (const QString& name : {QStringLiteral("KzPower V1.2.s1x"), QStringLiteral("KzCpu V1.20.s1x"),
                                    QStringLiteral("GMX210 V2.07.s19")})
            QFile::copy(Firmware + QLatin1Char('/') + name,
                        global.Percorsi.DriverFolder + QLatin1Char('/') + name);
        FindFirmwareFiles(global);
    }

    // The units already at the files' versions.
    void upToDate()
    {
        peer.units.powerVersion = QStringLiteral("1.2");
        peer.units.displayVersion = QStringLiteral("1.20");
        peer.units.ledVersion = QStringLiteral("2.07");
    }

    bool snapshotKept() const { return QFile::exists(global.SystemFile); }

    int count(const QString& start) const
    {
        int n = 0;
        for (const QString& line : peer.state.bootLog)
            n += line.startsWith(start) ? 1 : 0;
        return n;
    }
};

} // namespace

class TstSystemUpdate : public QObject {
    Q_OBJECT

private slots:
    // The plan of a kind comes from its image: the sector erases and the 128-byte writes, each at
    // the line's speed (the power boxes at 115200 baud with 100 ms after each write).
    void aKindIsPlannedFromItsImage()
    {
        const auto image = [](FirmwareKind kind, const QString& file) {
            QByteArray bytes;
            QString error;
            loadFirmwareImage(Firmware + QLatin1Char('/') + file, kind, bytes, error);
            return bytes;
        };
        const QByteArray cpuImage = image(FirmwareKind::Cpu, QStringLiteral("KzCpu V1.20.s1x"));
        const KindPlan cpu = planKind(FirmwareKind::Cpu, cpuImage, 9600);
        // 14432 bytes, of which 2144 lie from 0x3000 on: 17 writes besides 49 sector erases.
        QCOMPARE(cpu.steps, 17 + 49);
        const KindPlan slow = planKind(FirmwareKind::Cpu, cpuImage, 1200);
        QVERIFY(slow.stepMs > 7 * cpu.stepMs);
        const KindPlan power = planKind(
            FirmwareKind::Power, image(FirmwareKind::Power, QStringLiteral("KzPower V1.10.s1x")), 1200);
        QVERIFY(power.stepMs > 0 && power.stepMs < cpu.stepMs);
        QCOMPARE(planKind(FirmwareKind::Led, QByteArray(), 9600).steps, 0);
    }

    // The time left is the steps still to take at the planned pace, with the waits still to come;
    // units slower than the line replace the plan's pace with their own, measured from the first
    // step so that the units' hold and wake do not count as writing.
    void theTimeLeftFollowsThePace()
    {
        VirtualClock clock;
        UpdateStatus last;
        UpdateProgress progress(clock, [&last](const UpdateStatus& status) { last = status; });
        progress.plan(
            {{FirmwareKind::Cpu, 10, 100.0, 4000, 6000}, {FirmwareKind::Led, 20, 50.0, 1000, 3000}});
        // The checks take 13 s; the LED modules 2 s before them, their 1 s and 20 x 50 ms and 3 s.
        const int later = 13 + 2 + 1 + 1 + 3;
        progress.startKind(FirmwareKind::Cpu, QStringLiteral("Writing KzCpu"));
        QCOMPARE(last.secondsLeft, 4 + 1 + 6 + later);
        clock.advance(4000); // the hold and the wake requests
        progress.setMaximum(10);
        progress.advance();
        QCOMPARE(last.secondsLeft, 1 + 6 + later); // 9 x 100 ms left, rounded up with the rest
        for (int i = 0; i < 4; ++i) {
            clock.advance(100);
            progress.advance();
        }
        QCOMPARE(last.kindPercent, 50);
        QCOMPARE(last.allPercent, 5 * 100 / 30);
        QCOMPARE(last.secondsLeft, 1 + 6 + later);
        clock.advance(4600); // slow units: 5 s for the last 5 steps, 1 s a step
        progress.advance();
        QCOMPARE(last.secondsLeft, 4 + 6 + later);
        progress.finishKind(false); // stopped where it was
        QCOMPARE(last.kindPercent, 60);
        QCOMPARE(last.allPercent, 10 * 100 / 30);
        QCOMPARE(last.writing, QString());
        progress.startKind(FirmwareKind::Led, QStringLiteral("Writing GMX210"));
        progress.finishKind(true);
        QCOMPARE(last.kindPercent, 100);
        QCOMPARE(last.allPercent, 100);
    }

    // The snapshot holds every unit's text under its key, and reads back as it was written.
    void theSnapshotKeepsWhoAnswered()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("System.ini"));
        SystemImage image;
        image.power[1] = QStringLiteral("KzPower V1.09 PowerBox 2");
        image.displays[9] = QStringLiteral("KzCpu V1.14 Display 10");
        image.leds[3][5] = QStringLiteral("GMX210 V2.05 Led 4.6");
        QVERIFY(WriteSnapshot(path, image));
        QCOMPARE(ReadSnapshot(path), image);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("[System]\r\n"));
        QVERIFY(text.contains("KzPower_1=KzPower V1.09 PowerBox 2\r\n"));
        QVERIFY(text.contains("KzCpu_9=KzCpu V1.14 Display 10\r\n"));
        QVERIFY(text.contains("GMX_3_5=GMX210 V2.05 Led 4.6\r\n"));
        QVERIFY(text.contains("KzPower_0=\r\n"));
        QCOMPARE(ReadSnapshot(dir.filePath(QStringLiteral("none.ini"))), SystemImage{});
    }

    // A kind differs when a unit that answered before answers no more; a unit that answers now
    // and did not before changes nothing.
    void compareSystemsFindsTheVanishedUnits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("vanished");
        QTest::newRow("power box gone") << int(UnitKind::PowerBox) << true;
        QTest::newRow("display gone") << int(UnitKind::Display) << true;
        QTest::newRow("LED module gone") << int(UnitKind::LedModule) << true;
        QTest::newRow("power box come") << int(UnitKind::PowerBox) << false;
        QTest::newRow("LED module come") << int(UnitKind::LedModule) << false;
    }
    void compareSystemsFindsTheVanishedUnits()
    {
        QFETCH(int, kind);
        QFETCH(bool, vanished);
        SystemImage full;
        full.power[0] = full.power[1] = QStringLiteral("KzPower V1.2");
        full.displays[0] = QStringLiteral("KzCpu V1.20");
        full.leds[0][2] = QStringLiteral("GMX210 V2.07");
        SystemImage partial = full;
        switch (UnitKind(kind)) {
        case UnitKind::PowerBox:
            partial.power[1].clear();
            break;
        case UnitKind::Display:
            partial.displays[0].clear();
            break;
        case UnitKind::LedModule:
            partial.leds[0][2].clear();
            break;
        }
        const KindFlags same = vanished ? CompareSystems(full, partial) : CompareSystems(partial, full);
        QCOMPARE(same.all, !vanished);
        QCOMPARE(same.power, !(vanished && UnitKind(kind) == UnitKind::PowerBox));
        QCOMPARE(same.displays, !(vanished && UnitKind(kind) == UnitKind::Display));
        QCOMPARE(same.leds, !(vanished && UnitKind(kind) == UnitKind::LedModule));
    }

    // A system already up to date: no question, nothing written, "System Updated", and the
    // snapshot is gone again.
    void anUpToDateSystemAsksNothing()
    {
        Installation b;
        b.upToDate();
        b.prompter.expectQuestion(QStringLiteral("Check graphic display?"), Answer::Yes);
        QVERIFY(b.update.ControllaSistemaExecute(b.global));
        QCOMPARE(b.prompter.pending(), 0);
        QCOMPARE(b.update.verdict(), UpdateVerdict::Updated);
        QCOMPARE(b.view.lines.last(), QStringLiteral("The system has been updated and works correctly"));
        QCOMPARE(b.count(QStringLiteral("wake")), 0);
        QVERIFY(!b.snapshotKept());
        QVERIFY(!b.guard.Busy());
    }

    // Old firmware everywhere: one attempt writes every kind in order, the units come back with the
    // files' versions, and the run ends after the first attempt.
    void anOldSystemIsBroughtUpToDate()
    {
        Installation b;
        b.prompter.expectQuestion(QStringLiteral("Check graphic display?"), Answer::Yes)
            .expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::Yes);
        QVERIFY(b.update.ControllaSistemaExecute(b.global));
        QCOMPARE(b.prompter.pending(), 0);
        QCOMPARE(b.update.verdict(), UpdateVerdict::Updated);
        const QStringList expected{
            QString(),
            QStringLiteral("Identification ...  (Software has checking for components to update)"),
            QStringLiteral("Attempt 1/3   -   Updating Power ..."),
            QStringLiteral("Attempt 1/3   -   Updating Display ..."),
            QStringLiteral("Attempt 1/3   -   Updating Led ..."),
            QStringLiteral("Checking system (1) ..."),
            QStringLiteral("The system has been updated and works correctly"),
        };
        QCOMPARE(b.view.lines, expected);
        const SystemImage& now = b.update.search().image();
        QVERIFY2(now.power[1].startsWith(QStringLiteral("KzPower V1.2")), qPrintable(now.power[1]));
        QVERIFY2(now.displays[3].startsWith(QStringLiteral("KzCpu V1.20")), qPrintable(now.displays[3]));
        QVERIFY2(now.leds[3][5].startsWith(QStringLiteral("GMX210 V2.07")), qPrintable(now.leds[3][5]));
        QVERIFY(!b.snapshotKept());
        // The page was told which units were written, with the time left, and the attempt's share
        // only grew.
        QVERIFY(std::any_of(b.view.statuses.cbegin(), b.view.statuses.cend(), [](const UpdateStatus& s) {
            return s.writing == QStringLiteral("Writing KzCpu V1.20.s1x into displays 1, 2, 3, 4") &&
                   s.secondsLeft > 0;
        }));
        int all = 0;
        for (const UpdateStatus& status : std::as_const(b.view.statuses)) {
            QVERIFY(status.allPercent >= all);
            all = status.allPercent;
        }
        QCOMPARE(all, 100);
    }

    // One unit of a kind is named as one.
    void oneUnitOfAKindIsNamedInTheSingular()
    {
        Installation b;
        b.peer.units.powerBoxes = 1;
        b.peer.units.displays = 1;
        b.peer.units.ledsPerDisplay = 1;
        b.peer.state.configuration = b.peer.units.defaultConfiguration();
        b.prompter.expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::Yes);
        QCOMPARE(b.update.UpdateSystem(false, UpdateFiles::fromGlobal(b.global), b.global.SystemFile),
                 UpdateVerdict::Updated);
        QStringList writings;
        for (const UpdateStatus& status : std::as_const(b.view.statuses))
            if (!status.writing.isEmpty() && !writings.contains(status.writing))
                writings.append(status.writing);
        QCOMPARE(
            writings,
            (QStringList{QStringLiteral("Writing KzPower V1.2.s1x into power box 1"),
                         QStringLiteral("Writing KzCpu V1.20.s1x into display 1"),
                         QStringLiteral("Writing GMX210 V2.07.s19 into 1 LED module behind display 1")}));
    }

    // The operator declines: nothing is written, the caption says "Upgrade" and the report line is
    // emptied; the complete system leaves no snapshot behind.
    void aDeclinedUpgradeWritesNothing()
    {
        Installation b;
        b.prompter.expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::No);
        QCOMPARE(b.update.UpdateSystem(false, UpdateFiles::fromGlobal(b.global), b.global.SystemFile),
                 UpdateVerdict::Upgrade);
        QCOMPARE(b.prompter.pending(), 0);
        QCOMPARE(b.view.verdicts, QList<UpdateVerdict>{UpdateVerdict::Upgrade});
        QCOMPARE(b.view.lines.last(), QString());
        QCOMPARE(b.count(QStringLiteral("wake")), 0);
        QVERIFY(!b.snapshotKept());
    }

    // Without the firmware files the check does not start; without any power box, even in its boot
    // loader, nothing is written and the verdict is "Upgrade".
    void nothingStartsWithoutFilesOrUnits()
    {
        Installation noFiles;
        QDir(noFiles.global.Percorsi.DriverFolder).removeRecursively();
        noFiles.prompter.expectMessage(
            QStringLiteral("There are some missing files. It's not possible to upgrade graphic display."));
        QVERIFY(!noFiles.update.ControllaSistemaExecute(noFiles.global));
        QCOMPARE(noFiles.prompter.pending(), 0);
        QVERIFY(noFiles.serial.writes.isEmpty());

        Installation dark;
        dark.peer.units.powerBoxes = 0;
        dark.prompter.expectMessage(QStringLiteral("The display is not answering. Check connections."));
        QCOMPARE(
            dark.update.UpdateSystem(false, UpdateFiles::fromGlobal(dark.global), dark.global.SystemFile),
            UpdateVerdict::Upgrade);
        QCOMPARE(dark.prompter.pending(), 0);
        QCOMPARE(dark.view.lines.at(2), QStringLiteral("There was an error in previous updating."));
        QCOMPARE(dark.count(QStringLiteral("wake")), 0);
    }

    // A restore on a complete system writes every kind once, checks, and stops after attempt 1.
    void aRestoreWritesEveryKindOnce()
    {
        Installation b;
        b.upToDate();
        b.prompter.expectQuestion(QStringLiteral("Restore system?"), Answer::Yes)
            .expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::Yes);
        QVERIFY(b.update.UpdateTuttoExecute(b.global));
        QCOMPARE(b.prompter.pending(), 0);
        QCOMPARE(b.update.verdict(), UpdateVerdict::Updated);
        QVERIFY(!b.view.lines.contains(QStringLiteral("Attempt 2/3   -   Updating Power ...")));
        QCOMPARE(b.count(QStringLiteral("check 17: ok")), 1);
        QCOMPARE(b.count(QStringLiteral("check 4: ok")), 1);
        QCOMPARE(b.count(QStringLiteral("led wake")), 8);
    }

    // A display that does not come back after its update: the second search of the check runs, and
    // the next attempt writes the displays again, and the LED modules without waking them. Those
    // behind that display were out of reach while it sat in its boot loader, and without the wake
    // they keep their firmware: the verdict says so, and as every unit answers again the next run
    // starts afresh and wakes them.
    void aDisplayThatVanishesIsWrittenAgain()
    {
        Installation b;
        sim::FaultOptions faults;
        faults.updateSilence.insert(QStringLiteral("2"), 4);
        b.peer.setFaults(faults);
        b.prompter.expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::Yes);
        QCOMPARE(b.update.UpdateSystem(false, UpdateFiles::fromGlobal(b.global), b.global.SystemFile),
                 UpdateVerdict::NotUpdated);
        QVERIFY(b.view.lines.contains(QStringLiteral("Checking system (2) ...")));
        QVERIFY(b.view.lines.contains(QStringLiteral("Attempt 2/3   -   Updating Display ...")));
        QVERIFY(b.view.lines.contains(QStringLiteral("Attempt 2/3   -   Updating Led ...")));
        QVERIFY(!b.view.lines.contains(QStringLiteral("Attempt 2/3   -   Updating Power ...")));
        // Woken on the first attempt only.
        QCOMPARE(b.count(QStringLiteral("led wake")), 8);
        const SystemImage& now = b.update.search().image();
        QVERIFY(now.displays[1].startsWith(QStringLiteral("KzCpu V1.20")));
        QVERIFY(now.leds[0][0].startsWith(QStringLiteral("GMX210 V2.07")));
        QVERIFY(now.leds[1][0].startsWith(QStringLiteral("GMX210 V2.01")));
        QVERIFY(!b.snapshotKept());

        b.prompter.expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::Yes);
        QCOMPARE(b.update.UpdateSystem(false, UpdateFiles::fromGlobal(b.global), b.global.SystemFile),
                 UpdateVerdict::Updated);
        QVERIFY(b.update.search().image().leds[1][0].startsWith(QStringLiteral("GMX210 V2.07")));
    }

    // A check that keeps failing leaves the verdict "! Not Updated" after three attempts, and the
    // snapshot for the next run.
    void aUnitThatNeverTakesItsFirmwareIsNotUpdated()
    {
        Installation b;
        sim::FaultOptions faults;
        faults.badCheck.insert(QStringLiteral("3.4"));
        b.peer.setFaults(faults);
        b.prompter.expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::Yes);
        QCOMPARE(b.update.UpdateSystem(false, UpdateFiles::fromGlobal(b.global), b.global.SystemFile),
                 UpdateVerdict::NotUpdated);
        QCOMPARE(b.view.lines.last(), QStringLiteral("! Not Updated"));
        QVERIFY(b.view.lines.contains(QStringLiteral("Attempt 3/3   -   Updating Led ...")));
        QVERIFY(b.snapshotKept());
    }

    // The operator's stop during the LED modules' update ends the run at once, keeps the snapshot,
    // and is cleared for the next run.
    void aStopDuringTheLedUpdateKeepsTheSnapshot()
    {
        Installation b;
        b.view.onStatus = [&b](const UpdateStatus& status) {
            if (status.writing.contains(QStringLiteral("LED modules")) && status.kindPercent >= 30)
                b.update.requestStop();
        };
        b.prompter.expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::Yes);
        QCOMPARE(b.update.UpdateSystem(false, UpdateFiles::fromGlobal(b.global), b.global.SystemFile),
                 UpdateVerdict::Ended);
        QVERIFY(b.view.verdicts.isEmpty());
        QVERIFY(!b.view.lines.contains(QStringLiteral("Checking system (1) ...")));
        QCOMPARE(b.view.lines.last(), QStringLiteral("Update stopped"));
        QCOMPARE(b.view.detail,
                 QStringLiteral("The next run finds the units the update left and completes it."));
        QCOMPARE(b.count(QStringLiteral("check 1.1")), 0);
        QVERIFY(b.snapshotKept());
        QVERIFY(!b.sa.AbortRequested);
        QVERIFY(!b.guard.Busy());
    }

    // A power cut in the middle of a kind's update: the run cannot finish; when the power is back
    // the next run finds that kind missing, restores every kind and completes the update. Power
    // boxes still in their boot loader leave no unit answering: the boot probe finds them.
    void anInterruptedUpdateIsRestoredByTheNextRun_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("power boxes") << int(sim::UnitKind::PowerBox);
        QTest::newRow("displays") << int(sim::UnitKind::Display);
        QTest::newRow("LED modules") << int(sim::UnitKind::LedModule);
    }
    void anInterruptedUpdateIsRestoredByTheNextRun()
    {
        QFETCH(int, kind);
        Installation b;
        sim::FaultOptions faults;
        faults.powerCutKind = sim::UnitKind(kind);
        faults.powerCutWrites = 1;
        b.peer.setFaults(faults);
        b.prompter.expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::Yes);
        QCOMPARE(b.update.UpdateSystem(false, UpdateFiles::fromGlobal(b.global), b.global.SystemFile),
                 UpdateVerdict::NotUpdated);
        QVERIFY(b.snapshotKept());
        QVERIFY(!b.peer.state.powered);
        // The operator learns that the next run completes it.
        QVERIFY2(b.view.detail.endsWith(
                     QStringLiteral("The next run finds the units the update left and completes it.")),
                 qPrintable(b.view.detail));

        b.peer.responder.powerUp();
        RecordingView view;
        SystemUpdate next(b.guard, b.clock, b.prompter, &view);
        b.prompter.expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::Yes);
        QCOMPARE(next.UpdateSystem(false, UpdateFiles::fromGlobal(b.global), b.global.SystemFile),
                 UpdateVerdict::Updated);
        // Every unit of the kind sits in its boot loader: none of them answers.
        QCOMPARE(view.lines.at(2), QStringLiteral("There was an error in previous updating."));
        QVERIFY(view.lines.contains(QStringLiteral("Attempt 1/3   -   Updating Power ...")));
        QVERIFY(!view.lines.contains(QStringLiteral("Attempt 2/3   -   Updating Power ...")));
        const SystemImage& now = next.search().image();
        QVERIFY2(now.power[1].startsWith(QStringLiteral("KzPower V1.2")), qPrintable(now.power[1]));
        for (int d = 0; d < 4; ++d)
            QVERIFY2(now.displays[d].startsWith(QStringLiteral("KzCpu V1.20")), qPrintable(now.displays[d]));
        QVERIFY(now.leds[2][3].startsWith(QStringLiteral("GMX210 V2.07")));
        QVERIFY(!b.snapshotKept());
    }

    // A snapshot naming a unit that answers no more marks an interrupted update, also when every
    // version is the files': every kind is written again, and while the unit stays away the verdict
    // is "! Not Updated" with the snapshot kept for the next run.
    void aUnitMissingSinceTheSnapshotStartsARestore()
    {
        Installation b;
        b.upToDate();
        SystemImage before;
        before.power[0] = b.peer.units.powerIdentity(17);
        before.displays[3] = b.peer.units.displayIdentity(4);
        QVERIFY(WriteSnapshot(b.global.SystemFile, before));
        b.peer.units.missing = {QStringLiteral("4")};
        b.prompter.expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::Yes);
        QCOMPARE(b.update.UpdateSystem(false, UpdateFiles::fromGlobal(b.global), b.global.SystemFile),
                 UpdateVerdict::NotUpdated);
        QCOMPARE(b.view.lines.at(2),
                 QStringLiteral("There was an error in previous updating. System will be restored."));
        QVERIFY(b.view.lines.contains(QStringLiteral("Attempt 1/3   -   Updating Power ...")));
        QVERIFY(b.view.lines.contains(QStringLiteral("Attempt 3/3   -   Updating Display ...")));
        QCOMPARE(b.update.sameUnits().displays, false);
        QCOMPARE(b.view.detail,
                 QStringLiteral("Not answering since the update: display 4\n"
                                "The next run finds the units the update left and completes it."));
        QCOMPARE(ReadSnapshot(b.global.SystemFile), before);
    }

    // A restore the operator declines, or one that finds no power box even in its boot loader,
    // keeps the snapshot: the next run must still find the interrupted update.
    void aDeclinedRestoreKeepsTheSnapshot()
    {
        Installation b;
        SystemImage before;
        before.displays[3] = b.peer.units.displayIdentity(4);
        QVERIFY(WriteSnapshot(b.global.SystemFile, before));
        b.peer.units.missing = {QStringLiteral("4")};
        b.prompter.expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::No);
        QCOMPARE(b.update.UpdateSystem(false, UpdateFiles::fromGlobal(b.global), b.global.SystemFile),
                 UpdateVerdict::Upgrade);
        QVERIFY(b.snapshotKept());

        b.peer.units.powerBoxes = 0;
        b.prompter.expectMessage(QStringLiteral("The display is not answering. Check connections."));
        QCOMPARE(b.update.UpdateSystem(false, UpdateFiles::fromGlobal(b.global), b.global.SystemFile),
                 UpdateVerdict::Upgrade);
        QVERIFY(b.snapshotKept());
    }

    // A kind's file that cannot be used (missing, or with a faulty line) is named with the reason
    // once, before the question and the attempts; that kind is never announced as written, the
    // others are written once, and the run cannot say that the system is updated.
    void aFileThatCannotBeUsedIsRefusedOnce_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QByteArray>("contents"); // empty: the file is removed
        QTest::addColumn<QString>("reason");
        const QByteArray faulty("S1030000FC\r\nS1030001FF\r\n");
        const QString checksum = QStringLiteral(
            " line 2: checksum 0xFF is wrong: the record's bytes need 0xFB: it is not written");
        QTest::newRow("a restore without the file")
            << true << QByteArray() << " does not exist: it is not written";
        QTest::newRow("a restore with a faulty line") << true << faulty << checksum;
        QTest::newRow("a check with a faulty line") << false << faulty << checksum;
    }

    void aFileThatCannotBeUsedIsRefusedOnce()
    {
        QFETCH(bool, restore);
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        Installation b;
        const QString cpu = b.global.Percorsi.DriverFolder + QStringLiteral("/KzCpu V1.20.s1x");
        if (restore)
            b.upToDate();
        if (contents.isEmpty()) {
            QVERIFY(QFile::remove(cpu));
        } else {
            QFile file(cpu);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(contents);
        }
        b.prompter
            .expectQuestion(restore ? QStringLiteral("Restore system?")
                                    : QStringLiteral("Check graphic display?"),
                            Answer::Yes)
            .expectMessage(cpu + reason)
            .expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::Yes);
        QVERIFY(restore ? b.update.UpdateTuttoExecute(b.global) : b.update.ControllaSistemaExecute(b.global));
        QCOMPARE(b.update.verdict(), UpdateVerdict::NotUpdated);
        QCOMPARE(b.view.lines.last(), QStringLiteral("! Not Updated"));
        QVERIFY(!b.update.upToDate().displays);
        QVERIFY(b.update.upToDate().power && b.update.upToDate().leds);
        QCOMPARE(b.view.detail, QStringLiteral("Some units have not been updated : Display, "));
        // One attempt wrote the power boxes and LED modules; nothing was said to write the displays.
        QCOMPARE(b.count(QStringLiteral("check 17: ok")), 1);
        QCOMPARE(b.peer.state.bootLog.count(QStringLiteral("wake 1")), 0);
        for (const UpdateStatus& status : std::as_const(b.view.statuses))
            QVERIFY2(!status.writing.contains(QStringLiteral("KzCpu")), qPrintable(status.writing));
        QVERIFY(!b.view.lines.contains(QStringLiteral("Attempt 2/3   -   Updating Power ...")));
    }
};

QTEST_GUILESS_MAIN(TstSystemUpdate)
#include "tst_systemupdate.moc"
