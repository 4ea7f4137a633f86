// The Text page used as an operator would: typing, fields, a counter, sending to the simulated
// installation; on virtual time.

#include "modaldriver.h"
#include "textpageview.h"
#include "windowbench.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::testing;

namespace {

// An online window showing the Text page.
struct TextBench : WindowBench {
    text::TextPageView* view = nullptr;
    bool active = false;

    TextBench()
    {
        open();
        // Focus moves between the boxes only in the active window.
        window->activateWindow();
        active = QTest::qWaitForWindowActive(window.get());
        QTest::mouseClick(find<QPushButton>(QStringLiteral("GBRead")), Qt::LeftButton);
        window->layout().LayoutModified = false;
        view = window->pages().text;
        window->showPage(view);
    }
    ~TextBench() { window->state().TextModified = false; }
    text::TextPage& page() { return view->page(); }
    void trigger(const char* action) { find<QAction>(QString::fromLatin1(action))->trigger(); }
    // The main timer's ticks over `ms` of virtual time.
    void run(int ms)
    {
        for (int t = 0; t < ms; t += 100) {
            clock.advance(100);
            window->Timer1Timer();
        }
    }
};

} // namespace

class TestTextPageView : public QObject {
    Q_OBJECT

private slots:
    void typingMovesAndRefuses()
    {
        TextBench b;
        QVERIFY(b.active);
        QCOMPARE(b.window->statusPanel(0), QStringLiteral("ONLINE"));
        QLineEdit* first = b.view->box({0, 0, 0});
        first->setFocus();
        QTest::keyClicks(first, QStringLiteral("Hello"));
        QCOMPARE(b.page().cell({0, 0, 0}).Text, QStringLiteral("Hello"));
        QVERIFY(b.window->state().TextModified);

        // Down moves to the box below; a character the sign cannot show is refused.
        QTest::keyClick(first, Qt::Key_Down);
        QLineEdit* below = b.view->box({0, 0, 2});
        QVERIFY(below->hasFocus());
        QTest::keyClicks(below, QStringLiteral("a"));
        QKeyEvent foreign(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u4E2D"));
        QApplication::sendEvent(below, &foreign);
        QTest::keyClicks(below, QStringLiteral("b"));
        QCOMPARE(b.page().cell({0, 0, 2}).Text, QStringLiteral("ab"));
    }

    void fieldsShowTheInjectedTimeAndGoToTheSign()
    {
        TextBench b;
        b.view->box({0, 0, 0})->setFocus();
        QTest::keyClicks(b.view->box({0, 0, 0}), QStringLiteral("Hello"));
        // The time goes into the right-hand box and shows the clock's time of day.
        b.view->box({0, 0, 1})->setFocus();
        b.trigger("InserisciOra");
        QCOMPARE(b.page().cell({0, 0, 1}).Type, text::FieldKind::Time);
        QCOMPARE(b.view->box({0, 0, 1})->text(),
                 b.clock.currentDateTime().toString(QStringLiteral("hh:mm:ss")));
        b.view->box({1, 0, 1})->setFocus();
        b.trigger("InserisciTemperatura");
        // Typing into a field removes it.
        b.view->box({1, 0, 3})->setFocus();
        b.trigger("InserisciData");
        QTest::keyClick(b.view->box({1, 0, 3}), Qt::Key_X);
        QCOMPARE(b.page().cell({1, 0, 3}).Type, text::FieldKind::Plain);
        QVERIFY(b.page().cell({1, 0, 3}).Text.isEmpty());

        // "All" sends every cell; the sign shows them at their lines.
        QTest::mouseClick(b.find<QPushButton>("GBInviaTutti"), Qt::LeftButton);
        QCOMPARE(b.line(1), QByteArray("Hello   "));
        // The sign computes the time and the temperature itself, from short codes.
        QCOMPARE(b.line(2).trimmed(), QByteArray("\xA7O4"));
        QCOMPARE(b.line(6).trimmed(), QByteArray("\xA7OE"));
        QVERIFY(!b.guard.Busy());
    }

    void aCounterRunsOnTheInjectedClockAndReachesTheSign()
    {
        TextBench b;
        // Started on a whole second, as the counters step on whole seconds of the monotonic clock.
        b.clock.advance(1000 - b.clock.now() % 1000);
        b.window->Timer1Timer();
        b.view->box({1, 0, 0})->setFocus();
        const auto driven = onNextModal([](QWidget* dialog) {
            auto* start = dialog->findChild<QPushButton*>(QStringLiteral("GBStart"));
            QVERIFY(start != nullptr);
            start->click();
        });
        b.trigger("InserisciUp");
        QVERIFY(*driven);
        QCOMPARE(b.page().cell({1, 0, 0}).Type, text::FieldKind::CountUp);
        QVERIFY(b.page().cell({1, 0, 0}).Running);
        b.run(2300);
        QCOMPARE(b.line(5), QByteArray("00:00:02"));
        // A wall-clock correction does not move it: it counts on the monotonic clock.
        b.clock.start = b.clock.start.addSecs(-3600);
        b.run(1000);
        QCOMPARE(b.line(5), QByteArray("00:00:03"));
        // While another operation runs, the update waits for the next step.
        {
            device::DisplayOperation running(b.guard, {});
            b.run(1000);
        }
        QCOMPARE(b.line(5), QByteArray("00:00:03"));
        b.run(1000);
        QCOMPARE(b.line(5), QByteArray("00:00:05"));
    }
};

QTEST_MAIN(TestTextPageView)
#include "tst_textpageview.moc"
