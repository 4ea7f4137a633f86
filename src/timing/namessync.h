#pragma once

#include "namessettings.h"

#include <QString>

#include <functional>

namespace lumetra::device {
class OperationGuard;
}

namespace lumetra::graphics {
class LedFont;
}

namespace lumetra::timing {

// Keeps the display's names in step with a spreadsheet that timing staff edit during a race: on
// every tick of the one-second timer, while it is on and nothing else talks to the sign, a
// spreadsheet changed since it was last sent is built and sent to memory area 7 again.
class NamesSync {
public:
    // The timer the step runs on.
    static constexpr int TickMs = 1000;
    // The connection is tried this many times before the send counts as failed.
    static constexpr int OpenAttempts = 3;

    enum class Status { Idle, Sending, Sent, Failed, Unreadable };

    NamesSync(device::OperationGuard& guard, const graphics::LedFont& font) : guard_(guard), font_(font) {}

    // The settings the spreadsheet is read with, asked on every tick.
    std::function<NamesSettings()> settings;
    // Told whenever the status changes, before and after the send.
    std::function<void(Status)> statusChanged;

    bool enabled() const { return enabled_; }
    // "File syncronization": on or off; either way the next tick sends the file again.
    void CHSincroClick(bool on);
    // One tick of the one-second timer.
    void Step();

    // The spreadsheet's age last sent, -1 when none was.
    qint64 NamesFileAge() const { return age_; }
    Status status() const { return status_; }
    // "Sending file ...", "File has been sent", "Communication error".
    static QString StatusText(Status status);
    // The age of a file: its modification time in milliseconds, -1 when it does not exist.
    static qint64 FileAge(const QString& path);

private:
    void show(Status status);
    bool send(const QByteArray& image);

    device::OperationGuard& guard_;
    const graphics::LedFont& font_;
    bool enabled_ = false;
    qint64 age_ = -1;
    Status status_ = Status::Idle;
};

} // namespace lumetra::timing
