#pragma once

#include <QtGlobal>

namespace lumetra::device {

// Every sleep, every wait for bytes and every message pump of the engines goes through a Clock, so
// that the program keeps painting while it waits and tests run on virtual time.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary fixed instant.
    virtual qint64 now() const = 0;
    // Waits the given milliseconds; user input is not dispatched meanwhile.
    virtual void sleep(int ms) = 0;
    // Lets the application process its pending messages, user input included.
    virtual void pump() = 0;
};

} // namespace lumetra::device
