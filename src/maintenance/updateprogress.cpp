/*
 * Estimates how far a system update's firmware writing has got and how long it still needs, and
 * reports that to the page. planKind turns each kind's image into a step count and a time per step
 * from the bytes sent on the wire. plan stores the kinds in order; startKind, setPosition and
 * finishKind then move through them, and the firmware update calls setPosition as it advances.
 * Every change calls publish. publish adds up the steps of finished kinds, the current kind's
 * measured or planned remainder, and the full plans of kinds not yet started, then hands the
 * status to show_.
 */
#include "updateprogress.h"

#include "clock.h"
#include "firmwareupdate.h"
#include "tsa.h"

#include <cmath>

namespace lumetra::maintenance {

namespace {

// A request's frame around its payload, and the acknowledgement that comes back, in bytes.
constexpr int FrameBytes = 8;
constexpr int ReplyBytes = 6;
constexpr int ErasePayload = 2 + 4; // "#!" and the sector
constexpr int WriteHeader = 2 + 6;  // "#W" and the address
constexpr int LedRoute = 3;         // "X", the module, 0x02
// A search of a whole installation takes about this long.
constexpr int SearchMs = 10000;
// The release pause, the settle and the search that follow the writing; publish counts them once
// in every estimate.
constexpr int ChecksMs = device::TSA::ReleasePauseMs + SettleBeforeSearchMs + SearchMs;
// The pace is measured once this many steps have been taken.
constexpr int StepsMeasured = 3;

int beforeMs(FirmwareKind kind)
{
    // LED modules wake with their own send count and timeout, and then wait before their first
    // write.
    if (kind == FirmwareKind::Led)
        return device::TSA::HoldPauseMs + FirmwareUpdate::LedWakeSends * FirmwareUpdate::LedWakeTimeOut +
               FirmwareUpdate::LedFirstWritePauseMs;
    return device::TSA::HoldPauseMs + FirmwareUpdate::WakeSends * FirmwareUpdate::WakeTimeOut;
}

int afterMs(FirmwareKind kind)
{
    switch (kind) {
    case FirmwareKind::Power:
        return 0;
    case FirmwareKind::Cpu:
        return device::TSA::ReleasePauseMs + FirmwareUpdate::DisplaysRestartMs;
    case FirmwareKind::Led:
        // Led leaves the switch to share the return below, so every enum value gets a result.
        break;
    }
    return device::TSA::ReleasePauseMs + FirmwareUpdate::LedsRestartMs;
}

} // namespace

KindPlan planKind(FirmwareKind kind, const QByteArray& image, quint32 baud)
{
    KindPlan plan{kind, 0, 0, beforeMs(kind), afterMs(kind)};
    if (image.isEmpty())
        return plan;
    const bool power = kind == FirmwareKind::Power;
    // Ten bits a byte: at 9600 baud, 10000/9600 ≈ 1.04 ms a byte. A baud below 300 counts as 300,
    // which also keeps zero out of the division.
    const double byteMs = 10000.0 / double(power ? FirmwareUpdate::BootLoaderBaud : qMax<quint32>(baud, 300));
    qint64 written = 0;
    int erases = 0;
    int route = 0;
    if (kind == FirmwareKind::Led) {
        // An LED image counts only the span from LedFirstAddress to LedEndAddress, however long it
        // is.
        written = qMin<qint64>(image.size(), FirmwareUpdate::LedEndAddress - FirmwareUpdate::LedFirstAddress);
        route = LedRoute;
    } else {
        // A board image's bytes below BoardFirstAddress are not counted. A smaller image writes
        // nothing but still counts every sector erase.
        written = qMax<qint64>(0, image.size() - qint64(FirmwareUpdate::BoardFirstAddress));
        erases = FirmwareUpdate::LastSector - FirmwareUpdate::FirstSector + 1;
    }
    // Rounded up: if BlockBytes were 256, 1000 bytes would take 4 writes.
    const qint64 writes = (written + FirmwareUpdate::BlockBytes - 1) / FirmwareUpdate::BlockBytes;
    const double wireBytes = double(erases) * (ErasePayload + FrameBytes + ReplyBytes) +
                             double(writes) * (route + WriteHeader + FrameBytes + ReplyBytes) +
                             2.0 * double(written);
    // Power boxes add 100 ms after each write.
    const double pauseMs = power ? double(writes) * 100 : 0;
    plan.steps = int(erases + writes);
    // One average for erases and writes together, so every step advances the estimate at one pace.
    plan.stepMs = plan.steps > 0 ? (wireBytes * byteMs + pauseMs) / plan.steps : 0;
    return plan;
}

UpdateProgress::UpdateProgress(device::Clock& clock, Show show, device::Progress* bar)
    : clock_(clock), show_(std::move(show)), bar_(bar)
{
}

void UpdateProgress::plan(const QList<KindPlan>& kinds)
{
    kinds_ = kinds;
    finished_ = QList<bool>(kinds.size(), false);
    kind_ = -1;
    status_ = {};
    publish();
}

void UpdateProgress::startKind(FirmwareKind kind, const QString& writing)
{
    kind_ = -1;
    // Takes the first unfinished entry of this kind, so a kind planned twice is matched in order.
    // When there is none, kind_ stays -1 and publish counts no current kind.
    for (int i = 0; i < kinds_.size() && kind_ < 0; ++i)
        if (kinds_[i].kind == kind && !finished_[i])
            kind_ = i;
    maximum_ = 0;
    position_ = 0;
    // The start lets the wait before the first step count down. firstStepMs_ stays -1 until
    // setPosition sees a step.
    kindStartMs_ = clock_.now();
    firstStepMs_ = -1;
    status_.writing = writing;
    status_.kindPercent = 0;
    publish();
}

void UpdateProgress::finishKind(bool completed)
{
    // A finished kind counts all its planned steps as done, even when it stopped partway.
    if (kind_ >= 0)
        finished_[kind_] = true;
    if (completed)
        status_.kindPercent = 100;
    kind_ = -1;
    status_.writing.clear();
    publish();
}

void UpdateProgress::show()
{
    if (bar_ != nullptr)
        bar_->show();
}

void UpdateProgress::setMaximum(int maximum)
{
    maximum_ = maximum;
    if (bar_ != nullptr)
        bar_->setMaximum(maximum);
    publish();
}

void UpdateProgress::setPosition(int position)
{
    // The first position above zero starts the measured pace.
    if (position > 0 && firstStepMs_ < 0)
        firstStepMs_ = clock_.now();
    position_ = position;
    if (bar_ != nullptr)
        bar_->setPosition(position);
    publish();
}

int UpdateProgress::current() const
{
    // Clamped to the plan, so a position past the planned steps can't push a percentage over 100
    // or the time left below zero.
    return kind_ >= 0 ? qMin(position_, kinds_[kind_].steps) : 0;
}

double UpdateProgress::currentKindLeftMs(const KindPlan& plan) const
{
    const int done = current();
    // Before any step: what is left of beforeMs (never below zero), plus every step and afterMs.
    if (done == 0)
        return qMax<double>(0, plan.beforeMs - double(clock_.now() - kindStartMs_)) +
               plan.steps * plan.stepMs + plan.afterMs;
    double pace = plan.stepMs;
    // The first step's time holds the units' hold and wake: the pace counts from it.
    if (done > StepsMeasured)
        pace = std::max(pace, double(clock_.now() - firstStepMs_) / (done - 1));
    return (plan.steps - done) * pace + plan.afterMs;
}

void UpdateProgress::publish()
{
    int allSteps = 0;
    int doneSteps = 0;
    double leftMs = ChecksMs;
    for (int i = 0; i < kinds_.size(); ++i) {
        const KindPlan& plan = kinds_[i];
        allSteps += plan.steps;
        if (finished_[i]) {
            doneSteps += plan.steps;
        } else if (i == kind_) {
            doneSteps += current();
            leftMs += currentKindLeftMs(plan);
        } else {
            // A kind not yet started also waits WaitBeforeKindMs before its own hold.
            leftMs += WaitBeforeKindMs + plan.beforeMs + plan.steps * plan.stepMs + plan.afterMs;
        }
    }
    UpdateStatus next = status_;
    const int kindSteps = kind_ >= 0 ? kinds_[kind_].steps : 0;
    // With no steps, kindPercent keeps status_'s value, so the 100 set by finishKind survives.
    if (kindSteps > 0)
        next.kindPercent = current() * 100 / kindSteps;
    next.allPercent = allSteps > 0 ? doneSteps * 100 / allSteps : 0;
    next.secondsLeft = kinds_.isEmpty() ? 0 : int(std::ceil(leftMs / 1000.0));
    // While a kind runs, an unchanged status is not shown again. Outside a kind, every publish
    // reaches show_.
    if (next == status_ && kind_ >= 0)
        return;
    status_ = next;
    if (show_)
        show_(status_);
}

} // namespace lumetra::maintenance
