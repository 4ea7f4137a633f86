#pragma once

#include <QDateTime>
#include <QtGlobal>

namespace lumetra::device {

// Every sleep, every wait for bytes and every message pump goes through a Clock, so that the
// program keeps painting while it waits and tests run on virtual time.
//
// While the program waits for the sign, user input is let through at least every InputEveryMs,
// counted across consecutive waits (a whole exchange, not one wait), so that a keystroke or a click
// is never held longer than that. Running input in the middle of an exchange is safe because the
// operation guard refuses to start a second operation while one runs.
class Clock {
public:
    static constexpr int InputEveryMs = 250;

    virtual ~Clock() = default;
    // Milliseconds since an arbitrary fixed instant; never goes back.
    virtual qint64 now() const = 0;
    // The time of day, for what the program shows or sends as the current time.
    virtual QDateTime currentDateTime() const = 0;
    // Waits the given milliseconds; pending user input runs whenever it is due (see above).
    virtual void sleep(int ms);
    // Lets the application process its pending messages, user input included.
    void pump();

protected:
    // Waits without dispatching user input.
    virtual void wait(int ms) = 0;
    // Processes pending messages, user input included.
    virtual void dispatch() = 0;

private:
    qint64 lastPump_ = 0;
};

} // namespace lumetra::device
