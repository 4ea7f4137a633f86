#pragma once

#include "firmwarekind.h"
#include "progress.h"

#include <QList>
#include <QString>

#include <functional>

namespace lumetra::device {
class Clock;
}

namespace lumetra::maintenance {

// How far a system update is, as its page shows it.
struct UpdateStatus {
    QString writing;     // which units are being written: "Writing KzCpu into displays 1, 2, 3, 4"
    int kindPercent = 0; // of the kind being written
    int allPercent = 0;  // of every kind this attempt writes
    int secondsLeft = 0; // until this attempt's writing and checks are done, estimated
    bool operator==(const UpdateStatus&) const = default;
};

// One kind's share of an attempt: the steps its firmware update counts (sector erases and writes),
// the time one step takes on the wire at the line's speed with its pause, and the fixed waits
// around the writing (the wait before it, holding the units, their restart afterwards).
struct KindPlan {
    FirmwareKind kind = FirmwareKind::Power;
    int steps = 0;
    double stepMs = 0;
    int fixedMs = 0;
};

// The plan of one kind from its firmware file, written at `baud` (the power boxes' boot loaders are
// always written at 115200). A file that cannot be converted has no steps.
KindPlan PlanKind(FirmwareKind kind, const QString& path, quint32 baud);

// Stands in for the progress bar while a system update writes: the firmware update advances it
// step by step, the real bar still moves, and the page is told how far the kind and the whole
// attempt are and how long is left. The estimate is the bytes still to send at the line's speed
// with the pauses and fixed waits; where the units answer more slowly than the line allows, the pace
// measured so far takes its place.
class UpdateProgress : public device::Progress {
public:
    using Show = std::function<void(const UpdateStatus&)>;

    UpdateProgress(device::Clock& clock, Show show, device::Progress* bar = nullptr);

    // The kinds this attempt writes, in order.
    void plan(const QList<KindPlan>& kinds);
    // The next kind begins; `writing` names the units it reaches.
    void startKind(FirmwareKind kind, const QString& writing);
    // The kind is done (or ended early): its whole share counts as done.
    void finishKind();

    void show() override;
    void setMaximum(int maximum) override;
    int maximum() const override { return maximum_; }
    void setPosition(int position) override;
    int position() const override { return position_; }

    const UpdateStatus& status() const { return status_; }

private:
    void publish();
    int current() const;

    device::Clock& clock_;
    Show show_;
    device::Progress* bar_;
    QList<KindPlan> kinds_;
    QList<bool> finished_;
    int kind_ = -1;
    int maximum_ = 0;
    int position_ = 0;
    qint64 kindStartMs_ = 0;
    UpdateStatus status_;
};

} // namespace lumetra::maintenance
