#include "productiontest.h"

#include "clock.h"
#include "operationguard.h"
#include "operationstart.h"
#include "statusrecord.h"
#include "tsa.h"

#include <QDateTime>
#include <QStringList>

namespace lumetra::maintenance {

QString ProductionTest::GapText(qint64 ms)
{
    const QString sign = ms < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = qAbs(ms);
    return sign + QStringLiteral("%1:%2").arg(magnitude / 1000).arg(magnitude % 1000);
}

bool ProductionTest::GBTestClick()
{
    result_ = {};
    device::DisplayOperation op(guard_, {Address, TimeOut, 2});
    if (!config::Started(op, prompter_))
        return false;
    device::TSA& sa = op.engine();
    ProductionResult& r = result_;

    r.date.done = true;
    r.date.passed = sa.WriteClock(clock_.currentDateTime());

    r.firmware.done = true;
    const QString identity = sa.Identify();
    r.firmware.passed = !identity.isEmpty();
    r.firmware.finding = r.firmware.passed ? identity : QStringLiteral("Error reading firmware");

    r.state.done = true;
    if (device::StatusRecord status; sa.ReadStatus(status)) {
        QStringList flags;
        if (status.FlashError)
            flags.append(QStringLiteral("Flash error"));
        if (status.SensorError)
            flags.append(QStringLiteral("Sensor error"));
        r.state.finding = flags.join(QLatin1Char(' '));
        r.state.passed = flags.isEmpty();
    } else {
        r.state.finding = QStringLiteral("Error reading state");
    }

    r.clock.done = true;
    const QDateTime first = sa.ReadClock();
    clock_.pump();
    clock_.sleep(ClockGapMs);
    const QDateTime second = sa.ReadClock();
    if (!second.isValid()) {
        r.clock.finding = QStringLiteral("Error reading date and time");
    } else {
        // A clock read twice whole seconds apart: it runs when the second reading is later.
        const qint64 gap = first.isValid() ? first.msecsTo(second) : 0;
        r.clock.passed = gap > 0;
        if (gap > 0 && gap <= 1000)
            r.clock.finding = QStringLiteral("Clock Power Ok (%1 sec.)").arg(GapText(gap));
        else if (gap <= 0)
            r.clock.finding = QStringLiteral("Clock Power error (%1 sec.)").arg(GapText(gap));
    }

    if (withFan) {
        sa.HoldAll();
        r.fan.done = true;
        r.fan.passed = sa.FanTest(FanValue);
        clock_.sleep(FanRunMs);
        sa.Address = Address;
        sa.SendTextLine("", EveryUnit, false, brightness, 1);
    }
    sa.ReleaseAll();

    for (const ProductionStep* step : {&r.date, &r.firmware, &r.state, &r.clock, &r.fan})
        if (step->done && !step->passed)
            r.passed = false;
    return true;
}

} // namespace lumetra::maintenance
