#pragma once

#include "clock.h"

#include <QElapsedTimer>

namespace lumetra::device {

// The real clock: waits in a local event loop that keeps windows painting and sockets working but
// holds back user input until it is due; pumps with a full processEvents.
class EventLoopClock : public Clock {
public:
    EventLoopClock();
    qint64 now() const override;
    QDateTime currentDateTime() const override;

protected:
    void wait(int ms) override;
    void dispatch() override;

private:
    QElapsedTimer elapsed_;
};

} // namespace lumetra::device
