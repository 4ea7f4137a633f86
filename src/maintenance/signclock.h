#pragma once

#include "devicefwd.h"

#include <QDateTime>
#include <QString>

namespace lumetra::maintenance {

// What the continuous reading shows: the clock in the two LED-look displays and the temperature.
// All three are empty while no reading runs; a failed reading shows dashes.
struct ClockDisplay {
    QString time;        // "14:03:09", or "--:--:--"
    QString date;        // "05/12/26", or "--/--/--"
    QString temperature; // "21 °C", or "--"
    bool operator==(const ClockDisplay&) const = default;
};

// The clock's time and date as the displays hold them, each field two digits.
QString clockTimeText(const QDateTime& at, QChar separator = QLatin1Char(':'));
QString clockDateText(const QDateTime& at, QChar separator = QLatin1Char('/'));
// "21 °C", "-3 °C".
QString temperatureText(int degrees);

// Where the continuous reading is shown.
class ClockView {
public:
    virtual ~ClockView() = default;
    virtual void showClock(const ClockDisplay&) {}
};

// The sign's real-time clock and temperature sensor, in the first power box: set from the PC's
// clock, read once, or read every second while the link stays open. The buttons' operations tell
// the operator "Communication error" once when an exchange fails; the continuous reading never
// shows a message, only dashes.
class SignClock {
public:
    static constexpr int Address = 17;
    static constexpr int SetTimeOut = 3000;
    static constexpr int ReadTimeOut = 2000;
    static constexpr int TickTimeOut = 300;
    static constexpr int TickMs = 1000;

    SignClock(device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
              ClockView* view = nullptr);

    // "Update": the sign's clock set to the PC's local time.
    bool AggiornaOraExecute();
    // "Read date and time": the clock read once and shown in a message; invalid when it failed.
    QDateTime LeggiOraExecute();
    // "Reading": the clock read once; when it answers, the reading goes on every second with the
    // link kept open.
    bool DBLetturaOraClick();
    // "Stop reading": the reading ends and the link closes, whatever the online state.
    void DBStopReadingClick();
    // One tick of the one-second timer: the clock and the temperature read and shown, unless
    // another operation runs; emptied when no reading runs.
    void TmOraTimer();

    bool reading() const;
    const ClockDisplay& display() const { return display_; }

private:
    void show(const ClockDisplay& display);

    device::OperationGuard& guard_;
    device::Clock& clock_;
    device::Prompter& prompter_;
    ClockView* view_;
    ClockDisplay display_;
};

} // namespace lumetra::maintenance
