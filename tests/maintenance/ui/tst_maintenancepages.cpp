// The pages "System check" and "Update System" used as a technician would, against the simulated
// installation on virtual time: the full identification filling the grid and the power box labels,
// and the simple identification's report and its verdict on the firmware files.

#include "identificationgrid.h"
#include "systemcheckpage.h"
#include "tglobal.h"
#include "updatesystempage.h"
#include "windowbench.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::maintenance;
using namespace lumetra::testing;

namespace {

using Answer = device::Prompter::Answer;

// The test firmware in the data folder's Driver folder.
void withFirmwareFiles(WindowBench& b)
{
    const QString firmware = QStringLiteral(LUMETRA_FIRMWARE_DATA);
    QDir().mkpath(b.global.Percorsi.DriverFolder);
    for (const QString& name : {QStringLiteral("KzPower V1.2.s1x"), QStringLiteral("KzCpu V1.20.s1x"),
                                QStringLiteral("GMX210 V2.07.s19")})
        QFile::copy(firmware + QLatin1Char('/') + name, QDir(b.global.Percorsi.DriverFolder).filePath(name));
}

// The caption and colour of the page's tab.
std::pair<QString, QColor> tabOf(const WindowBench& b, QWidget* page)
{
    auto* tabs = b.find<QTabWidget>(QStringLiteral("PC"));
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(page))
            return {tabs->tabText(i), tabs->tabBar()->tabTextColor(i)};
    return {};
}

} // namespace

class TestMaintenancePages : public QObject {
    Q_OBJECT

private slots:
    void systemCheckShowsEveryUnit()
    {
        WindowBench b;
        b.peer.units.powerBoxes = 2;
        b.peer.units.missing = {QStringLiteral("2.3")};
        b.open({QStringLiteral("kvrn")}); // factory mode, where the page shows
        auto* page = b.find<SystemCheckPage>(QStringLiteral("TSIdentifica"));
        QVERIFY(b.window->isPageShown(page));
        QTest::mouseClick(b.find<QPushButton>(QStringLiteral("GBIdentifica")), Qt::LeftButton);
        QCOMPARE(page->powerLabel(1), b.peer.units.powerIdentity(17));
        QCOMPARE(page->powerLabel(2), b.peer.units.powerIdentity(18));
        QCOMPARE(page->powerLabel(3), QString());
        QTableWidget* grid = page->grid();
        const auto text = [grid](int row, int column) { return grid->item(row, column)->text(); };
        QCOMPARE(text(0, 0), QStringLiteral("Address"));
        QCOMPARE(text(1, 1), b.peer.units.displayIdentity(1));
        QCOMPARE(text(3, 1), QStringLiteral("2."));
        QCOMPARE(text(3, 2), b.peer.units.ledIdentity(1, 2));
        // Display 2 follows display 1's six modules; its third module is not fitted.
        QCOMPARE(text(8, 0), QStringLiteral("2"));
        QCOMPARE(text(11, 2), QString());
        // Two power boxes feed displays 1..8: the six that are not fitted show "----".
        QCOMPARE(text(15, 0), QStringLiteral("3"));
        QCOMPARE(text(15, 1), QStringLiteral("----"));
        QCOMPARE(grid->rowCount(), 11 + 2 * 6);
        QCOMPARE(b.find<QLabel>(QStringLiteral("LStato"))->text(), QString());
        // Three titled columns are shown; the fourth holds nothing.
        QVERIFY(!grid->isColumnHidden(IdentificationGrid::ColLed));
        QVERIFY(grid->isColumnHidden(IdentificationGrid::ColumnCount - 1));
    }

    // The file dialog starts on the kind's own file and its filter shows it, beside the files the
    // search finds.
    void updateDialogsShowTheFileTheyStartOn_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("filter");
        QTest::newRow("power") << "AggiornaPower"
                               << "Firmware (KzPower*.s1x KzPower*.s19)";
        QTest::newRow("cpu") << "AggiornaCpu"
                             << "Firmware (KzCpu*.s1x KzCpu*.s19)";
        QTest::newRow("led") << "UpdateScheda"
                             << "Firmware (GMX*.s19)";
    }
    void updateDialogsShowTheFileTheyStartOn()
    {
        QFETCH(QString, button);
        QFETCH(QString, filter);
        WindowBench b;
        b.open({QStringLiteral("kvrn")});
        b.find<QCheckBox>(QStringLiteral("CHOpenDefault"))->setChecked(true);
        b.prompter.expectOpenFile({});
        QTest::mouseClick(b.find<QPushButton>(button), Qt::LeftButton);
        QCOMPARE(b.prompter.openFilters, QStringList{filter});
        QVERIFY(QDir::match(filter.mid(10).chopped(1).split(' '),
                            QFileInfo(b.prompter.openedAt.value(0)).fileName()));
    }

    // A display firmware chosen by the technician is written into every display, then every unit
    // is identified again; a power box's file for the displays is refused before anything is sent.
    void displaysUpdatedFromTheChosenFile()
    {
        WindowBench b;
        b.open({QStringLiteral("kvrn")});
        auto* page = b.find<SystemCheckPage>(QStringLiteral("TSIdentifica"));
        const QString firmware = QStringLiteral(LUMETRA_FIRMWARE_DATA);
        b.prompter.expectOpenFile(firmware + QStringLiteral("/KzPower V1.10.s1x"));
        b.prompter.expectMessageStartingWith(QStringLiteral("Select the correct file"));
        QVERIFY(!page->updateFirmware(FirmwareKind::Cpu));
        QVERIFY(b.peer.state.bootLog.isEmpty());

        b.prompter.expectOpenFile(firmware + QStringLiteral("/KzCpu V1.20.s1x"));
        QTest::mouseClick(b.find<QPushButton>(QStringLiteral("AggiornaCpu")), Qt::LeftButton);
        QVERIFY2(b.peer.state.bootLog.contains(QStringLiteral("check 1: ok")),
                 qPrintable(b.peer.state.bootLog.join('\n')));
        // The file chosen is the one offered next time.
        QCOMPARE(b.global.Percorsi.Cpu.LastPath, firmware + QStringLiteral("/KzCpu V1.20.s1x"));
        QCOMPARE(page->powerLabel(1), b.peer.units.powerIdentity(17));
    }

    // A display whose boot loader finds its check wrong stays in it and no longer answers: the
    // identification after the update finds it missing, and the technician is told which one, with
    // every unit released.
    void aDisplayThatDoesNotTakeItsFirmwareIsNamed()
    {
        WindowBench b;
        sim::FaultOptions faults;
        faults.badCheck.insert(QStringLiteral("2"));
        b.peer.setFaults(faults);
        b.open({QStringLiteral("kvrn")});
        auto* page = b.find<SystemCheckPage>(QStringLiteral("TSIdentifica"));
        b.prompter.expectOpenFile(QStringLiteral(LUMETRA_FIRMWARE_DATA) + QStringLiteral("/KzCpu V1.20.s1x"))
            .expectMessage(
                QStringLiteral("KzCpu V1.20.s1x was not taken by display 2 (no answer since the update)"));
        QVERIFY(!page->updateFirmware(FirmwareKind::Cpu));
        QVERIFY(!b.peer.state.held);
        QCOMPARE(page->grid()->item(8, 1)->text(), QStringLiteral("----"));
    }

    // The report gives the lowest firmware of each kind and how many answered; a kind whose file
    // is newer than its units is named.
    void simpleIdentificationJudgesTheFiles()
    {
        WindowBench b;
        b.open();
        auto* page = b.find<UpdateSystemPage>(QStringLiteral("TSCheck"));
        QVERIFY(!b.window->isPageShown(page));
        page->reveal();
        QVERIFY(b.window->isPageShown(page));
        QVERIFY(QDir().mkpath(b.global.Percorsi.DriverFolder));
        QFile newer(QDir(b.global.Percorsi.DriverFolder).filePath(QStringLiteral("KzCpu V9.50.s1x")));
        QVERIFY(newer.open(QIODevice::WriteOnly));
        newer.close();
        b.prompter.expectMessage(QStringLiteral("Some units have not been updated : Display, "));
        QTest::mouseClick(b.find<QPushButton>(QStringLiteral("GBIdentificaFacile")), Qt::LeftButton);
        const QStringList report = page->report().split(QLatin1Char('\n'));
        QCOMPARE(report.size(), 3);
        QCOMPARE(report[0], b.peer.units.powerIdentity(17) + QStringLiteral(" (1)"));
        QVERIFY2(report[1].endsWith(QStringLiteral(" (2)")), qPrintable(report[1]));
        QVERIFY2(report[2].endsWith(QStringLiteral(" (12)")), qPrintable(report[2]));
    }

    // A sign with old firmware offers the upgrade when its layout is read: the Update System page
    // comes forward, the run writes every kind, and the tab's caption gives the verdict in green.
    void theReadOfAnOldSignStartsTheUpdate()
    {
        WindowBench b;
        withFirmwareFiles(b);
        b.peer.units.powerVersion = QStringLiteral("1.05");
        b.open();
        b.prompter
            .expectQuestion(QStringLiteral("Graphic display has not been updated. Upgrade system?"),
                            Answer::Yes)
            .expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::Yes);
        QTest::mouseClick(b.find<QPushButton>(QStringLiteral("GBRead")), Qt::LeftButton);
        QCOMPARE(b.prompter.pending(), 0);
        auto* page = b.find<UpdateSystemPage>(QStringLiteral("TSCheck"));
        QVERIFY(b.window->isPageShown(page));
        QCOMPARE(page->reportLine(), QStringLiteral("The system has been updated and works correctly"));
        const auto [text, color] = tabOf(b, page);
        QCOMPARE(text, QStringLiteral("System Updated"));
        QCOMPARE(color, QColor(0x00, 0x80, 0x00));
        QVERIFY(b.find<QLabel>(QStringLiteral("GLWriting"))->text().isEmpty());
        QVERIFY(b.find<QPushButton>(QStringLiteral("GBStopUpdate"))->isHidden());
        QVERIFY(b.peer.state.firmware.value(QStringLiteral("17")) == QStringLiteral("1.2"));
        // The restarted sign's layout is read again, once the read that offered the update ended:
        // the window is online with it.
        QCoreApplication::processEvents();
        b.window->Timer1Timer();
        QCOMPARE(b.window->statusPanel(0), QStringLiteral("ONLINE"));
        b.window->layout().LayoutModified = false;
    }

    // An update started from the menu ends with the sign's layout read again, as by hand.
    void anUpdateFromTheMenuReadsTheLayoutAfter()
    {
        WindowBench b;
        withFirmwareFiles(b);
        b.peer.units.displayVersion = QStringLiteral("1.10");
        b.open();
        QCOMPARE(b.window->statusPanel(0), QStringLiteral("OFFLINE"));
        b.prompter.expectQuestion(QStringLiteral("Check graphic display?"), Answer::Yes)
            .expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::Yes);
        b.find<QAction>(QStringLiteral("ControllaSistema"))->trigger();
        QCOMPARE(b.prompter.pending(), 0);
        QCoreApplication::processEvents();
        b.window->Timer1Timer();
        QCOMPARE(b.window->statusPanel(0), QStringLiteral("ONLINE"));
        b.window->layout().LayoutModified = false;
    }

    // While the displays are written the page names them with the time left; "Stop" asks first,
    // without holding the writing still, and the run ends at its next step with the snapshot kept
    // for the restore.
    void stopAsksAndEndsTheRun()
    {
        WindowBench b;
        withFirmwareFiles(b);
        b.peer.units.displayVersion = QStringLiteral("1.10");
        b.open();
        auto* page = b.find<UpdateSystemPage>(QStringLiteral("TSCheck"));
        auto* stop = b.find<QPushButton>(QStringLiteral("GBStopUpdate"));
        QString timeLeft;
        qsizetype writtenWhenAsked = -1;
        qsizetype writtenWhileAsked = 0;
        b.prompter.answerAsidesAtOnce = false;
        b.clock.onPump = [&] {
            if (!b.prompter.asides.isEmpty()) {
                // The question is open: the writing goes on, and after a while the answer comes.
                writtenWhileAsked = b.peer.state.bootLog.size() - writtenWhenAsked;
                if (writtenWhileAsked >= 3) {
                    QCOMPARE(b.prompter.asides.first().first, QStringLiteral("Stop updating?"));
                    std::exchange(b.prompter.asides, {}).first().second(Answer::Yes);
                }
                return;
            }
            const QString writing = b.find<QLabel>(QStringLiteral("GLWriting"))->text();
            if (writtenWhenAsked >= 0 || !writing.contains(QStringLiteral("displays 1, 2")) ||
                !stop->isEnabled())
                return;
            timeLeft = b.find<QLabel>(QStringLiteral("GLTimeLeft"))->text();
            writtenWhenAsked = b.peer.state.bootLog.size();
            QTest::mouseClick(stop, Qt::LeftButton);
        };
        b.prompter.expectQuestion(QStringLiteral("Check graphic display?"), Answer::Yes)
            .expectQuestion(QStringLiteral("Upgrade graphic display?"), Answer::Yes);
        // From the menu: the hidden page comes forward.
        QVERIFY(!b.window->isPageShown(page));
        b.find<QAction>(QStringLiteral("ControllaSistema"))->trigger();
        b.clock.onPump = nullptr;
        QVERIFY(b.window->isPageShown(page));
        QCOMPARE(b.prompter.pending(), 0);
        QVERIFY2(timeLeft.startsWith(QStringLiteral("Time left: about ")), qPrintable(timeLeft));
        QVERIFY(writtenWhileAsked >= 3);
        QCOMPARE(page->reportLine(), QStringLiteral("Update stopped"));
        QCOMPARE(tabOf(b, page).first, QStringLiteral("Update System"));
        QVERIFY(QFile::exists(b.global.SystemFile));
        QVERIFY(stop->isHidden());
        QVERIFY(!b.guard.Busy());
    }
};

QTEST_MAIN(TestMaintenancePages)
#include "tst_maintenancepages.moc"
