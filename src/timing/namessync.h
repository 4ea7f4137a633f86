#pragma once

#include "devicefwd.h"
#include "ledfontfwd.h"
#include "linkbracket.h"
#include "namessettings.h"

#include <QString>

#include <functional>

namespace lumetra::timing {

struct NamesBuild;

// Keeps the display's names in step with a spreadsheet that timing staff edit during a race: on
// every tick of the one-second timer, while it is on and nothing else talks to the sign, a
// spreadsheet changed since it was last sent is built and sent to memory area 7 again. A send that
// fails is tried again after RetryMs, not on every tick, so that a dead link does not keep the
// program busy; it never shows a message, only its status.
class NamesSync {
public:
    // The timer the step runs on.
    static constexpr int TickMs = 1000;
    // The connection is tried this many times before the send counts as failed.
    static constexpr int OpenAttempts = 3;
    static constexpr int RetryMs = 10000;

    enum class Status {
        Idle,
        Sending,
        Sent,
        Failed,     // the link or the display failed
        Unreadable, // the spreadsheet cannot be read or holds no competitor
        Refused,    // strict: names the display cannot show, nothing sent
    };

    NamesSync(device::OperationGuard& guard, device::Clock& clock, const ledfont::LedFont& font);

    // The settings the spreadsheet is read with, asked on every tick.
    std::function<NamesSettings()> settings;
    // Told whenever the status changes, before and after the send.
    std::function<void(Status)> statusChanged;
    // Told of every build, before it is sent: what the display could not show, what was skipped.
    std::function<void(const NamesBuild&)> built;
    // Names the display cannot show are not sent (Refused) instead of going out as "?".
    bool strict = false;

    void setSettings(const device::OperationSettings& settings) { operation_ = settings; }

    bool enabled() const { return enabled_; }
    // "File syncronization" on or off; turned on, the next tick sends the file whatever its age.
    void CHSincroClick(bool on);
    // Sends the names again at the next step, whatever the spreadsheet's age (other settings).
    void resend() { age_ = -1; }
    // One tick of the one-second timer.
    void Step();

    // The spreadsheet's age last sent, -1 when none was.
    qint64 NamesFileAge() const { return age_; }
    Status status() const { return status_; }
    // "Sending file ...", "File has been sent", "Communication error", "Error loading file", ...
    static QString statusText(Status status);
    // The age of a file: its modification time in milliseconds, -1 when it does not exist.
    static qint64 fileAge(const QString& path);

private:
    void show(Status status);
    bool send(const QByteArray& image);

    device::OperationGuard& guard_;
    device::Clock& clock_;
    const ledfont::LedFont& font_;
    device::OperationSettings operation_;
    bool enabled_ = false;
    qint64 age_ = -1;
    qint64 retryAt_ = 0;
    Status status_ = Status::Idle;
};

} // namespace lumetra::timing
