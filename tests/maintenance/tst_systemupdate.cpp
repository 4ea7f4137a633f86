// The supervised update of a whole installation: the snapshot of who answered, the attempts and
// their checks, the verdicts, the restore of an interrupted update, and the operator's stop; against
// the simulated installation with its boot loaders, on virtual time.

#include "systemsnapshot.h"
#include "systemupdate.h"
#include "serialbench.h"
#include "tglobal.h"
#include "updateprogress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumetra;
using namespace lumetra::maintenance;
using namespace lumetra::testing;

namespace {

const QString Firmware = QStringLiteral(LUMETRA_FIRMWARE_DATA);
using Answer = config::Prompter::Answer;

// What the run showed, line by line.
struct RecordingView : UpdateView {
    QStringList lines;
    QList<UpdateVerdict> verdicts;
    QList<UpdateStatus> statuses;
    std::function<void(const UpdateStatus&)> onStatus;

    void setReportLine(const QString& line) override { lines.append(line); }
    void setVerdict(UpdateVerdict verdict) override { verdicts.append(verdict); }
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
        for (const QString& name : {QStringLiteral("KzPower V1.2.s1x"), QStringLiteral("KzCpu V1.20.s1x"), QStringLiteral("GMX210 V2.07.s19")})
            QFile::copy(Firmware + QLatin1Char('/') + name, global.Percorsi.DriverFolder + QLatin1Char('/') + name);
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
        case UnitKind::PowerBox: partial.power[1].clear(); break;
        case UnitKind::Display: partial.displays[0].clear(); break;
        case UnitKind::LedModule: partial.leds[0][2].clear(); break;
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
            return s.writing == QStringLiteral("Writing KzCpu V1.20.s1x into displays 1, 2, 3, 4") && s.secondsLeft > 0;
        }));
        int all = 0;
        for (const UpdateStatus& status : std::as_const(b.view.statuses)) {
            QVERIFY(status.allPercent >= all);
            all = status.allPercent;
        }
        QCOMPARE(all, 100);
    }

    // The operator declines: nothing is written, the caption says "Upgrade" and the report line is
    // emptied; the complete system leaves no snapshot behind.
    void aDeclinedUpgradeWritesNothing()
    {
        Installation b;
        b.prompter.expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::No);
        QCOMPARE(b.update.UpdateSystem(false, UpdateFiles::Of(b.global), b.global.SystemFile), UpdateVerdict::Upgrade);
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
        QCOMPARE(dark.update.UpdateSystem(false, UpdateFiles::Of(dark.global), dark.global.SystemFile), UpdateVerdict::Upgrade);
        QCOMPARE(dark.prompter.pending(), 0);
        QCOMPARE(dark.view.lines.at(1), QStringLiteral("There was an error in previous updating."));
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
};

QTEST_GUILESS_MAIN(TstSystemUpdate)
#include "tst_systemupdate.moc"
