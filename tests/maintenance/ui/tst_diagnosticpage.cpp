// The page "Diagnostic" used as a technician would, against the simulated installation on
// virtual time: the clock set and read every second into the LED-look displays, and the reading
// stopped by its button or by leaving the page.

#include "appsettings.h"
#include "diagnosticpage.h"
#include "windowbench.h"

#include "framedecoder.h"
#include "systemlayout.h"
#include "textpageview.h"
#include "tfrmlux.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::maintenance;
using namespace lumetra::testing;

class TestDiagnosticPage : public QObject {
    Q_OBJECT

private slots:
    void theClockIsReadEverySecond()
    {
        WindowBench b;
        b.peer.state.temperature = -3;
        b.clock.start = QDateTime(QDate(2026, 12, 5), QTime(14, 3, 9));
        b.open();
        auto* page = b.find<DiagnosticPage>(QStringLiteral("TSTime"));
        b.window->showPage(page);
        QTest::mouseClick(b.find<QPushButton>(QStringLiteral("GBAggiornaOra")), Qt::LeftButton);
        auto* start = b.find<QPushButton>(QStringLiteral("DBLetturaOra"));
        auto* stop = b.find<QPushButton>(QStringLiteral("DBStopReading"));
        QVERIFY(stop->isHidden());
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(start->isHidden() && !stop->isHidden());
        b.clock.advance(1000);
        b.window->Timer1Timer();
        QCOMPARE(page->timeShown(), QStringLiteral("14:03:09"));
        QCOMPARE(page->dateShown(), QStringLiteral("05/12/26"));
        QCOMPARE(page->temperatureShown(), QStringLiteral("-3 °C"));
        QVERIFY(b.lan.isOpen());

        QTest::mouseClick(stop, Qt::LeftButton);
        QVERIFY(!page->signClock().reading());
        b.clock.advance(1000);
        b.window->Timer1Timer();
        QCOMPARE(page->timeShown(), QString());
        QCOMPARE(page->temperatureShown(), QString());
    }

    // Another page shown ends the reading.
    void leavingThePageStopsTheReading()
    {
        WindowBench b;
        b.open();
        auto* page = b.find<DiagnosticPage>(QStringLiteral("TSTime"));
        b.window->showPage(page);
        QTest::mouseClick(b.find<QPushButton>(QStringLiteral("DBLetturaOra")), Qt::LeftButton);
        QVERIFY(page->signClock().reading());
        b.window->showPage(b.window->pages().all.first());
        QVERIFY(!page->signClock().reading());
    }

    // The Text page's brightness slider sends the level at once, with the scroll row's height; the
    // speed slider the speed; neither sends anything when the settings set them.
    void theLevelAndTheSpeedGoToTheSign()
    {
        WindowBench b;
        b.open();
        auto* level = b.find<QSlider>(QStringLiteral("TBLum"));
        auto* speed = b.find<QSlider>(QStringLiteral("TBScroll"));
        const auto before = b.lan.writes.size();
        b.window->pages().text->setSliders(2, 5, false);
        QCOMPARE(b.lan.writes.size(), before);
        level->setValue(1);
        speed->setValue(7);
        QList<device::DecodedFrame> lines;
        for (const Written& written : std::as_const(b.lan.writes))
            if (const device::DecodedFrame f = device::decodeFrame(written.bytes);
                f.kind == device::DecodedFrame::Kind::TextLine)
                lines.append(f);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].line, 96);
        QCOMPARE(lines[0].brightness, 1);
        QCOMPARE(lines[0].text.trimmed(), QByteArray()); // a text line is padded to its cell
        QCOMPARE(lines[1].line, 96);
        QCOMPARE(lines[1].text.trimmed(), QByteArray("7"));
    }

    // Without a link the operator sees the connection message and nothing else.
    void aLevelWithoutALinkSaysOnlyWhy()
    {
        WindowBench b;
        b.open();
        b.lan.openResult = 1;
        b.lan.close();
        b.prompter.expectMessage(QStringLiteral("It's not possible to open connection: scripted failure"));
        b.find<QSlider>(QStringLiteral("TBLum"))->setValue(2);
        QCOMPARE(b.prompter.pending(), 0);
        QCOMPARE(b.prompter.messages.size(), 1);
    }

    // The levels' dialog: a slider taken below 5 % snaps back on the next tick and says "5 %";
    // Ok keeps the levels in the configuration and marks it modified, Cancel changes nothing.
    void theBrightnessLevels_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Ok") << true;
        QTest::newRow("Cancel") << false;
    }
    void theBrightnessLevels()
    {
        QFETCH(bool, ok);
        WindowBench b;
        b.open();
        auto* page = b.find<DiagnosticPage>(QStringLiteral("TSTime"));
        b.window->layout().LayoutModified = false;
        const std::array<int, 3> before = b.window->layout().BrightnessLevel;
        page->runDialog = [ok](TFrmLux& dialog) {
            dialog.show();
            QCOMPARE(dialog.valueLabel(0)->text(), QStringLiteral("40 %"));
            dialog.slider(0)->setValue(2);
            dialog.slider(2)->setValue(90);
            dialog.Timer1Timer();
            QCOMPARE(dialog.slider(0)->value(), 5);
            QCOMPARE(dialog.valueLabel(0)->text(), QStringLiteral("5 %"));
            QTest::mouseClick(
                dialog.findChild<QPushButton*>(ok ? QStringLiteral("GBOk") : QStringLiteral("GBAnnulla")),
                Qt::LeftButton);
        };
        auto* link = page->findChild<QLabel*>(QStringLiteral("GLLux"));
        QVERIFY(link->text().endsWith(QStringLiteral("</a> (40% - 70% - 100%)")));
        page->GLLuxClick();
        QCOMPARE(b.window->layout().LayoutModified, ok);
        QCOMPARE(b.window->layout().BrightnessLevel, ok ? (std::array<int, 3>{5, 70, 90}) : before);
        // The link says the levels in use.
        QVERIFY(link->text().endsWith(ok ? QStringLiteral("</a> (5% - 70% - 90%)")
                                         : QStringLiteral("</a> (40% - 70% - 100%)")));
    }

    // "Test rows" from row 15 every 100 ms: the row box follows the steps, 16 then round to 1;
    // "Stop" ends it. A row chosen while no test runs is lit at once.
    void theStepsShowInTheRowBox()
    {
        WindowBench b;
        b.open();
        auto* page = b.find<DiagnosticPage>(QStringLiteral("TSTime"));
        b.window->showPage(page);
        auto* row = b.find<QSpinBox>(QStringLiteral("CSTestRighe"));
        row->setValue(15);
        QCOMPARE(b.peer.state.tests.last(), QStringLiteral("T3 14"));
        b.find<QSpinBox>(QStringLiteral("CSVel"))->setValue(100);
        auto* stop = b.find<QPushButton>(QStringLiteral("GBStop1"));
        auto* otherStop = b.find<QPushButton>(QStringLiteral("GBStop2"));
        auto* start = b.find<QPushButton>(QStringLiteral("GBTestRighe"));
        auto* otherStart = b.find<QPushButton>(QStringLiteral("GBTestCol"));
        QVERIFY(stop->isHidden() && otherStop->isHidden());
        QTest::mouseClick(start, Qt::LeftButton);
        // The two "Stop" buttons stand where the start buttons were.
        QVERIFY(!stop->isHidden() && stop->isEnabled() && !otherStop->isHidden() && otherStop->isEnabled());
        QVERIFY(start->isHidden() && otherStart->isHidden());
        for (int tick = 0; tick < 6; ++tick) {
            b.clock.advance(100);
            b.window->Timer1Timer();
        }
        QCOMPARE(row->value(), 1);
        QTest::mouseClick(stop, Qt::LeftButton);
        QVERIFY(stop->isHidden() && otherStop->isHidden());
        QVERIFY(!start->isHidden() && !otherStart->isHidden());
        QVERIFY(!b.guard.Busy());
        QCOMPARE(b.peer.state.tests.mid(1), (QStringList{QStringLiteral("T3 14"), QStringLiteral("T3 14"),
                                                         QStringLiteral("T3 15"), QStringLiteral("T3 0")}));
    }

    // A click that comes while the reading's tick holds the link is not lost: it is done once the
    // tick is over, and the row test then stops the reading.
    void aClickDuringTheReadingIsKept()
    {
        WindowBench b;
        b.open();
        auto* page = b.find<DiagnosticPage>(QStringLiteral("TSTime"));
        b.window->showPage(page);
        QTest::mouseClick(b.find<QPushButton>(QStringLiteral("DBLetturaOra")), Qt::LeftButton);
        auto* rows = b.find<QPushButton>(QStringLiteral("GBTestRighe"));
        bool clicked = false;
        b.clock.onPump = [&] {
            if (!clicked && b.guard.Busy()) {
                clicked = true;
                QTest::mouseClick(rows, Qt::LeftButton);
            }
        };
        b.clock.advance(1000);
        b.window->Timer1Timer();
        b.clock.onPump = nullptr;
        QVERIFY(clicked);
        QVERIFY(!page->steppedTest().running());
        b.clock.advance(100);
        b.window->Timer1Timer();
        QVERIFY(page->steppedTest().running());
        QVERIFY(!page->signClock().reading());
        page->steppedTest().GBStop1Click();
    }

    // The interval of the visual test comes from the settings and goes back to them.
    void theTestIntervalIsKept()
    {
        WindowBench b;
        b.open();
        auto* page = b.find<DiagnosticPage>(QStringLiteral("TSTime"));
        config::AppSettings settings;
        settings.TestInterval = 700;
        page->loadSettings(settings);
        QCOMPARE(page->steppedTest().interval, 700);
        b.find<QSpinBox>(QStringLiteral("CSVel"))->setValue(1200);
        page->saveSettings(settings);
        QCOMPARE(settings.TestInterval, 1200);
    }
};

QTEST_MAIN(TestDiagnosticPage)
#include "tst_diagnosticpage.moc"
