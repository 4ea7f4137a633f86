// The counters on the PC: steps, the stop rule and the counter buttons.

#include "counterengine.h"
#include "systemlayout.h"

#include <QtTest>

using namespace lumetra::text;
using lumetra::config::SystemLayout;
using Command = CounterEngine::Command;

namespace {

// A counter engine over a fresh page and layout, whose send hook records the cell's text at each
// send, so a test reads every value that would leave for the sign.
struct Bench {
    SystemLayout layout;
    TextPage page;
    CounterEngine engine{page, layout};
    QStringList sent;

    Bench()
    {
        engine.send = [this](const CellRef& at) { sent.append(page.cell(at).Text); };
    }
    // The value starts equal to the start, and the cell is returned so that a test can set further
    // fields such as CountParam.
    TextCell& counter(const CellRef& at, int type, qint64 start, qint64 stop, bool stopEnabled,
                      const QString& format = QStringLiteral("hh:mm:ss"))
    {
        TextCell& c = page.cell(at);
        c.Type = type;
        c.CountFormat = format;
        c.CountStart = c.CountValue = start;
        c.CountStop = stop;
        c.StopEnabled = stopEnabled;
        return c;
    }
};

} // namespace

class TestCounterEngine : public QObject {
    Q_OBJECT

private slots:
    void countDownStopsAtItsStop()
    {
        Bench b;
        // Play sends the current value at once; ticks every 100 ms over five seconds then yield
        // only whole-second changes, 2 to 1 to 0, after which the enabled stop of 0 halts the
        // counter and nothing more is sent.
        TextCell& c = b.counter({0, 0, 0}, FieldKind::CountDown, 2000, 0, true);
        b.engine.Run(Command::Play, {0, 0, 0}, false);
        QCOMPARE(b.sent, QStringList{"00:00:02"});
        for (qint64 t = 0; t <= 5000; t += 100)
            b.engine.tickSeconds(100000 + t);
        QCOMPARE(b.sent, (QStringList{"00:00:02", "00:00:01", "00:00:00"}));
        QVERIFY(!c.Running);
    }

    void pauseAndResume()
    {
        Bench b;
        // With the clock at 0 when Play starts, ticks at 1000 and 2000 count two seconds; the
        // ticks while paused send nothing, and after resuming the tick at 5000 shows 00:03, so the
        // paused time is not counted.
        b.counter({1, 0, 2}, FieldKind::CountUp, 0, 0, false, QStringLiteral("mm:ss"));
        b.engine.tickSeconds(0);
        b.engine.Run(Command::Play, {1, 0, 2}, false);
        b.engine.tickSeconds(1000);
        b.engine.tickSeconds(2000);
        b.engine.Run(Command::Pause, {1, 0, 2}, false);
        const int sentWhenPaused = static_cast<int>(b.sent.size());
        b.engine.tickSeconds(3000);
        b.engine.tickSeconds(4000);
        QCOMPARE(b.sent.size(), sentWhenPaused);
        b.engine.Run(Command::Play, {1, 0, 2}, false);
        b.engine.tickSeconds(5000);
        // The mm:ss value is left in an eight-character field, as CountParam is left unset here.
        QCOMPARE(b.sent.last(), QStringLiteral("00:03   "));
        // Reset sends the start value again and leaves no counter running.
        b.engine.Run(Command::Reset, {1, 0, 2}, false);
        QCOMPARE(b.sent.last(), QStringLiteral("00:00   "));
        QVERIFY(!b.engine.anyRunning());
    }

    void tenthsStepEveryTenth()
    {
        Bench b;
        // tickTenths every 20 ms up to 300 steps the counter to 0.3 s, shown as mm:ss.t.
        b.counter({0, 0, 1}, FieldKind::CountUpTenths, 0, 0, false);
        b.engine.Run(Command::Play, {0, 0, 1}, true);
        for (qint64 t = 0; t <= 300; t += 20)
            b.engine.tickTenths(t);
        QCOMPARE(b.sent.last(), QStringLiteral("00:00.3 "));
        b.engine.tickSeconds(0);
        b.engine.tickSeconds(5000); // whole-second steps leave tenths counters alone
        QCOMPARE(b.sent.last(), QStringLiteral("00:00.3 "));
    }

    void lapAndStepButtons()
    {
        Bench b;
        // CountParam 2 puts the lap number at the right of its eight characters; Forward steps it
        // from 7 to 8, and Play leaves a lap cell stopped.
        b.counter({0, 1, 0}, FieldKind::Lap, 7, 0, false).CountParam = 2;
        b.counter({1, 1, 0}, FieldKind::CountUp, 10000, 0, false);
        b.engine.Run(Command::Forward, {0, 1, 0}, false);
        QCOMPARE(b.sent.last(), QStringLiteral("       8"));
        b.engine.Run(Command::Play, {0, 1, 0}, false); // not for lap cells
        QVERIFY(!b.page.cell({0, 1, 0}).Running);
        b.sent.clear();
        // With the last argument true the step reaches every counter on the page: the lap goes
        // back to 7 and the count-up from 10000 ms to 9 s.
        b.engine.Run(Command::Backward, {0, 0, 0}, true);
        QCOMPARE(b.sent, (QStringList{"       7", "00:00:09"}));
        b.engine.Run(Command::Forward, {0, 0, 0}, false); // the current cell is no counter
        QCOMPARE(b.sent.size(), 2);
    }

    void countUpStopsAtItsStop()
    {
        Bench b;
        // Play sends 00:00:00 and the first Forward reaches the stop of 1000 ms, which halts the
        // counter; the second Forward sends nothing, so the list holds two values.
        b.counter({0, 0, 0}, FieldKind::CountUp, 0, 1000, true);
        b.engine.Run(Command::Play, {0, 0, 0}, false);
        b.engine.Run(Command::Forward, {0, 0, 0}, false);
        b.engine.Run(Command::Forward, {0, 0, 0}, false);
        QCOMPARE(b.sent, (QStringList{"00:00:00", "00:00:01"}));
        QVERIFY(!b.page.cell({0, 0, 0}).Running);
    }
};

QTEST_APPLESS_MAIN(TestCounterEngine)
#include "tst_counterengine.moc"
