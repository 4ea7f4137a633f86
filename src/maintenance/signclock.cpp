/*
 * Drives the sign's clock in the first power box through guarded display operations: a one-shot
 * write from the PC clock, a one-shot read shown in a message, and a continuous reading.
 * DBLetturaOraClick starts the continuous reading by leaving the link open and setting the guard's
 * clock-reading flag. Each timer tick then calls TmOraTimer, which reuses that link, and
 * DBStopReadingClick clears the flag. Because the flag lives in the guard, other operations can
 * also end the reading. show keeps the last ClockDisplay and passes only changes to the view.
 */
#include "signclock.h"

#include "clock.h"
#include "operationguard.h"
#include "operationstart.h"
#include "prompter.h"
#include "statusrecord.h"
#include "tsa.h"

#include <QLocale>

namespace lumetra::maintenance {

namespace {

const QString CommunicationError = QStringLiteral("Communication error");

QString twoDigits(int value)
{
    // Pads to two digits with zeros: 5 gives "05", while 14 stays "14".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString clockTimeText(const QDateTime& at, QChar separator)
{
    const QTime t = at.time();
    return twoDigits(t.hour()) + separator + twoDigits(t.minute()) + separator + twoDigits(t.second());
}

QString clockDateText(const QDateTime& at, QChar separator)
{
    const QDate d = at.date();
    // Only the last two digits of the year are kept: 2026 gives "26", as in "05/12/26".
    return twoDigits(d.day()) + separator + twoDigits(d.month()) + separator + twoDigits(d.year() % 100);
}

QString temperatureText(int degrees)
{
    return QStringLiteral("%1 °C").arg(degrees);
}

SignClock::SignClock(device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
                     ClockView* view)
    : guard_(guard), clock_(clock), prompter_(prompter), view_(view)
{
}

bool SignClock::reading() const
{
    return guard_.ClockReading();
}

bool SignClock::AggiornaOraExecute()
{
    device::DisplayOperation op(guard_, {Address, SetTimeOut, 1});
    if (!device::operationStarted(op, prompter_))
        return false;
    const QDateTime now = clock_.currentDateTime();
    if (op.engine().WriteClock(now)) {
        prompter_.notice(QStringLiteral("The sign's clock was set to %1")
                             .arg(QLocale().toString(now, QLocale::ShortFormat)));
        return true;
    }
    prompter_.message(CommunicationError);
    return false;
}

QDateTime SignClock::LeggiOraExecute()
{
    device::DisplayOperation op(guard_, {Address, ReadTimeOut, 1});
    if (!device::operationStarted(op, prompter_))
        return {};
    QDateTime at = op.engine().ReadClock();
    prompter_.message(at.isValid() ? QLocale().toString(at, QLocale::ShortFormat) : CommunicationError);
    return at;
}

bool SignClock::DBLetturaOraClick()
{
    bool started = false;
    {
        // KeepOpen leaves the link open after op is destroyed, so later ticks can reuse it. op
        // lives in its own scope so that it ends before the failure path below runs.
        device::DisplayOperation op(guard_, {Address, ReadTimeOut, 1}, device::LinkUse::KeepOpen);
        if (!device::operationStarted(op, prompter_))
            return false;
        started = op.engine().ReadClock().isValid();
        // Only a valid first reading turns the continuous reading on.
        if (started)
            guard_.setClockReading(true);
    }
    if (!started) {
        prompter_.message(CommunicationError);
        guard_.setClockReading(false); // closes the link the start left open
    }
    return started;
}

void SignClock::DBStopReadingClick()
{
    guard_.setClockReading(false);
    show({});
}

void SignClock::TmOraTimer()
{
    // With no reading running, the display is emptied; show ignores this when it is already empty.
    if (!guard_.ClockReading()) {
        show({});
        return;
    }
    // A tick that finds another operation under way is skipped, and the last display stays.
    if (guard_.Busy())
        return;
    // Every second: not shown as busy, so that the controls do not flicker.
    device::DisplayOperation op(guard_, {Address, TickTimeOut, 1}, device::LinkUse::Reuse);
    // A refused tick also keeps the last display, while a link that did not open shows dashes in
    // all three fields.
    if (op.refused())
        return;
    ClockDisplay next{QStringLiteral("--:--:--"), QStringLiteral("--/--/--"), QStringLiteral("--")};
    if (op.opened()) {
        device::TSA& sa = op.engine();
        if (const QDateTime at = sa.ReadClock(); at.isValid()) {
            next.time = clockTimeText(at);
            next.date = clockDateText(at);
        }
        // A failed status read keeps "--" for the temperature even when the clock answered.
        if (device::StatusRecord status; sa.ReadStatus(status))
            next.temperature = temperatureText(status.Temperature);
    }
    show(next);
}

void SignClock::show(const ClockDisplay& display)
{
    // Equal displays are skipped, so the view is called only on a change; with a null view,
    // display_ is still updated.
    if (display == display_)
        return;
    display_ = display;
    if (view_ != nullptr)
        view_->showClock(display_);
}

} // namespace lumetra::maintenance
