// The displays' visual tests: address visualization, line test, and the stepped row and column
// test paced by its 100 ms timer on virtual time, against the simulated installation.

#include "serialbench.h"
#include "steppedtest.h"

#include <QTest>

using namespace lumetra;
using namespace lumetra::maintenance;
using namespace lumetra::testing;

namespace {

struct Bench : SerialBench {
    SteppedTest test{guard, prompter};
    QList<int> steps; // the tick at which each step was sent
    int ticks = 0;

    void run(int count)
    {
        test.onStep = [this] { steps.append(ticks); };
        for (int i = 0; i < count; ++i) {
            ++ticks;
            clock.advance(SteppedTest::TickMs);
            test.TmGraphicTimer();
        }
    }
};

} // namespace

class TstSteppedTest : public QObject {
    Q_OBJECT

private slots:
    void theOneShotTests()
    {
        SerialBench b;
        DisplayTests tests(b.guard, b.prompter);
        QVERIFY(tests.IndirizziDisplayExecute());
        QVERIFY(tests.TestLineaExecute());
        QVERIFY(tests.light(DisplayTests::Line::Columns, 10));
        QCOMPARE(b.peer.state.tests,
                 (QStringList{QStringLiteral("T1 0"), QStringLiteral("T2 0"), QStringLiteral("T4 9")}));
    }

    // An interval of 100 ms steps every second tick, 1000 ms every eleventh; below 100 counts as
    // 100.
    void theIntervalPacesTheSteps_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QList<int>>("steps");
        QTest::newRow("100") << 100 << QList<int>{2, 4, 6, 8};
        QTest::newRow("1000") << 1000 << QList<int>{11, 22, 33};
        QTest::newRow("50") << 50 << QList<int>{2, 4, 6, 8};
    }
    void theIntervalPacesTheSteps()
    {
        QFETCH(int, interval);
        QFETCH(QList<int>, steps);
        Bench b;
        b.test.interval = interval;
        QVERIFY(b.test.GBTestRigheClick());
        b.run(steps.last());
        QCOMPARE(b.steps, steps);
        QVERIFY(b.test.interval >= SteppedTest::MinInterval);
    }

    // Started at row 16: the start and the first step light 16, then 1, 2, ...; the link stays open
    // and the program busy until Stop.
    void rowsGoRoundFrom16()
    {
        Bench b;
        b.test.row = 16;
        b.test.interval = 100;
        QVERIFY(b.test.GBTestRigheClick());
        QVERIFY(b.guard.Busy());
        QVERIFY(b.serial.isOpen());
        b.run(8);
        QCOMPARE(b.peer.state.tests,
                 (QStringList{QStringLiteral("T3 15"), QStringLiteral("T3 15"), QStringLiteral("T3 0"),
                              QStringLiteral("T3 1"), QStringLiteral("T3 2")}));
        QCOMPARE(b.test.row, 3);
        b.test.GBStop1Click();
        QVERIFY(!b.guard.Busy());
        QVERIFY(!b.serial.isOpen());
        b.run(4);
        QCOMPARE(b.peer.state.tests.size(), 5);
    }

    // A start nobody answers says so and leaves nothing running; a step nobody answers stops the
    // test with the same message.
    void failuresStopTheTest()
    {
        Bench b;
        b.peer.options.silentAddresses.insert(17);
        b.peer.faults = sim::FaultPlan(b.peer.options);
        b.prompter.expectMessage(QStringLiteral("Communication error"));
        QVERIFY(!b.test.GBTestColClick());
        QVERIFY(!b.test.running());
        QVERIFY(!b.guard.Busy());
        QVERIFY(!b.serial.isOpen());

        Bench c;
        c.test.interval = 100;
        QVERIFY(c.test.GBTestColClick());
        c.peer.options.silentAddresses.insert(17);
        c.peer.faults = sim::FaultPlan(c.peer.options);
        c.prompter.expectMessage(QStringLiteral("Communication error"));
        c.run(2);
        QVERIFY(!c.test.running());
        QVERIFY(!c.guard.Busy());
    }
};

QTEST_GUILESS_MAIN(TstSteppedTest)
#include "tst_steppedtest.moc"
