// The page "Diagnostic" used as a technician would, against the simulated installation on
// virtual time: the clock set and read every second into the LED-look displays, and the reading
// stopped by its button or by leaving the page.

#include "diagnosticpage.h"
#include "windowbench.h"

#include <QPushButton>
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
        QCOMPARE(page->TimeShown(), QStringLiteral("14:03:09"));
        QCOMPARE(page->DateShown(), QStringLiteral("05/12/26"));
        QCOMPARE(page->TemperatureShown(), QStringLiteral("-3 °C"));
        QVERIFY(b.lan.isOpen());

        QTest::mouseClick(stop, Qt::LeftButton);
        QVERIFY(!page->signClock().reading());
        b.clock.advance(1000);
        b.window->Timer1Timer();
        QCOMPARE(page->TimeShown(), QString());
        QCOMPARE(page->TemperatureShown(), QString());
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
};

QTEST_MAIN(TestDiagnosticPage)
#include "tst_diagnosticpage.moc"
