#pragma once

#include "clock.h"

#include <QElapsedTimer>

namespace lumetra::device {

// The real clock: sleeps in a local event loop that keeps windows painting and sockets working but
// holds back user input; pumps with a full processEvents.
class EventLoopClock : public Clock {
public:
    EventLoopClock();
    qint64 now() const override;
    void sleep(int ms) override;
    void pump() override;

private:
    QElapsedTimer elapsed_;
};

} // namespace lumetra::device
