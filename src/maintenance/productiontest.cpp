/*
 * Runs a power box's production check list under one guarded display operation, filling result_
 * step by step. Each step goes through run, which marks it done, lets progressed show it, records
 * whether the lambda passed and shows it again. The steps run in a fixed order on the same engine,
 * and a failed step does not stop the ones after it. The verdict is worked out at the end from
 * every step that ran.
 */
#include "productiontest.h"

#include "clock.h"
#include "operationguard.h"
#include "operationstart.h"
#include "statusrecord.h"
#include "tsa.h"

#include <QDateTime>
#include <QStringList>

namespace lumetra::maintenance {

QString ProductionTest::gapText(qint64 ms)
{
    // Formats a millisecond gap as whole seconds, a colon and the leftover milliseconds without
    // padding: 1500 gives "1:500", 1005 gives "1:5" and -250 gives "-0:250".
    const QString sign = ms < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = qAbs(ms);
    return sign + QStringLiteral("%1:%2").arg(magnitude / 1000).arg(magnitude % 1000);
}

template <class Work> void ProductionTest::run(ProductionStep& step, Work work)
{
    // The step is marked done before work runs, so the first progressed call shows it as running
    // with passed still false.
    step.done = true;
    if (progressed)
        progressed(result_);
    step.passed = work();
    if (progressed)
        progressed(result_);
}

bool ProductionTest::GBTestClick()
{
    // Clearing first means a refused start leaves an empty list, with passed back at true.
    result_ = {};
    // The third setting is the number of tries, as DisplayTests::run builds the same settings from
    // its tries argument.
    device::DisplayOperation op(guard_, {Address, TimeOut, 2});
    if (!device::operationStarted(op, prompter_))
        return false;
    device::TSA& sa = op.engine();
    ProductionResult& r = result_;

    run(r.date, [&] { return sa.WriteClock(clock_.currentDateTime()); });

    run(r.firmware, [&] {
        const QString identity = sa.Identify();
        r.firmware.finding = identity.isEmpty() ? QStringLiteral("Error reading firmware") : identity;
        return !identity.isEmpty();
    });

    run(r.state, [&] {
        device::StatusRecord status;
        if (!sa.ReadStatus(status)) {
            r.state.finding = QStringLiteral("Error reading state");
            return false;
        }
        QStringList flags;
        if (status.FlashError)
            flags.append(QStringLiteral("Flash error"));
        if (status.SensorError)
            flags.append(QStringLiteral("Sensor error"));
        r.state.finding = flags.join(QLatin1Char(' '));
        return flags.isEmpty();
    });

    run(r.clock, [&] {
        const QDateTime first = sa.ReadClock();
        clock_.pump();
        clock_.sleep(ClockGapMs);
        const QDateTime second = sa.ReadClock();
        if (!second.isValid()) {
            r.clock.finding = QStringLiteral("Error reading date and time");
            return false;
        }
        // A clock read twice whole seconds apart: it runs when the second reading is later.
        const qint64 gap = first.isValid() ? first.msecsTo(second) : 0;
        if (gap > 0 && gap <= 1000)
            r.clock.finding = QStringLiteral("Clock Power Ok (%1 sec.)").arg(gapText(gap));
        else if (gap <= 0)
            r.clock.finding = QStringLiteral("Clock Power error (%1 sec.)").arg(gapText(gap));
        return gap > 0;
    });

    if (withFan) {
        sa.HoldAll();
        run(r.fan, [&] { return sa.FanTest(FanValue); });
        clock_.sleep(FanRunMs);
        sa.Address = Address;
        sa.SendTextLine("", EveryUnit, false, brightness, 1);
    }
    // Called whether or not the fan test ran.
    sa.ReleaseAll();

    // Only steps that ran count: with withFan false the fan step stays not done and cannot fail
    // the verdict. Returning true means the test ran, not that it passed.
    for (const ProductionStep* step : {&r.date, &r.firmware, &r.state, &r.clock, &r.fan})
        if (step->done && !step->passed)
            r.passed = false;
    return true;
}

} // namespace lumetra::maintenance
