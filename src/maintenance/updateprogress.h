#pragma once

#include "devicefwd.h"
#include "firmwarekind.h"
#include "progress.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace lumetra::maintenance {

// The system update's pauses of its own: before each kind is written, and before the units are
// searched again after a release.
inline constexpr int WaitBeforeKindMs = 2000;
inline constexpr int SettleBeforeSearchMs = 2000;

// How far a system update is, as its page shows it.
struct UpdateStatus {
    QString writing;     // which units are being written: "Writing KzCpu V1.20.s1x into displays 1, 2"
    int kindPercent = 0; // of the kind being written
    int allPercent = 0;  // of every kind this attempt writes
    int secondsLeft = 0; // until this attempt's writing and checks are done, estimated; 0: no estimate
    bool operator==(const UpdateStatus&) const = default;
};

// One kind's share of an attempt: the steps its firmware update counts (sector erases and writes),
// the time one step takes on the wire at the line's speed with its pause, and the fixed waits
// before the first step (holding the units, the wake requests) and after the last (their restart).
struct KindPlan {
    FirmwareKind kind = FirmwareKind::Power;
    int steps = 0;
    double stepMs = 0;
    int beforeMs = 0;
    int afterMs = 0;
};

// The plan of one kind from its firmware image, written at `baud` (the power boxes' boot loaders
// are always written at 115200). An empty image has no steps.
KindPlan planKind(FirmwareKind kind, const QByteArray& image, quint32 baud);

// Stands in for the progress bar while a system update writes: the firmware update advances it
// step by step, the real bar still moves, and the page is told how far the kind and the whole
// attempt are and how long is left. The estimate is the bytes still to send at the line's speed
// with the pauses and fixed waits; where the units answer more slowly than the line allows, the pace
// measured since the kind's first step takes its place.
class UpdateProgress : public device::Progress {
public:
    using Show = std::function<void(const UpdateStatus&)>;

    UpdateProgress(device::Clock& clock, Show show, device::Progress* bar = nullptr);

    // The kinds this attempt writes, in order.
    void plan(const QList<KindPlan>& kinds);
    // The next kind begins (its wait before it is over); `writing` names the units it reaches.
    void startKind(FirmwareKind kind, const QString& writing);
    // The kind has ended: written in full (`completed`), or stopped or failed where it was. Either
    // way its time is spent.
    void finishKind(bool completed);

    void show() override;
    void setMaximum(int maximum) override;
    int maximum() const override { return maximum_; }
    void setPosition(int position) override;
    int position() const override { return position_; }

    const UpdateStatus& status() const { return status_; }

private:
    void publish();
    int current() const;
    // The time the current kind still needs, from its plan or from the pace measured so far.
    double currentKindLeftMs(const KindPlan& plan) const;

    device::Clock& clock_;
    Show show_;
    device::Progress* bar_;
    QList<KindPlan> kinds_;
    QList<bool> finished_;
    int kind_ = -1;
    int maximum_ = 0;
    int position_ = 0;
    qint64 kindStartMs_ = 0;
    qint64 firstStepMs_ = -1; // when the current kind's first step was taken
    UpdateStatus status_;
};

} // namespace lumetra::maintenance
