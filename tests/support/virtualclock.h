#pragma once

#include "clock.h"

#include <QList>

namespace lumetra::testing {

// A clock that only moves when the code under test sleeps: waits cost nothing and are exact.
class VirtualClock : public device::Clock {
public:
    qint64 now() const override { return now_; }
    void sleep(int ms) override
    {
        sleeps.append(ms);
        if (ms > 0)
            now_ += ms;
    }
    void pump() override { pumps.append(now_); }
    void advance(qint64 ms) { now_ += ms; }

    QList<int> sleeps;   // every sleep asked for, in order
    QList<qint64> pumps; // the instants the message queue was pumped

private:
    qint64 now_ = 0;
};

} // namespace lumetra::testing
