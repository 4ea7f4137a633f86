#pragma once

#include "clock.h"

#include <QList>

#include <functional>
#include <utility>

namespace lumetra::testing {

// A clock that only moves when the code under test sleeps: waits cost nothing and are exact.
class VirtualClock : public device::Clock {
public:
    // The time of day at virtual instant 0.
    QDateTime start{QDate(2026, 3, 14), QTime(9, 26, 53)};

    qint64 now() const override { return now_; }
    QDateTime currentDateTime() const override { return start.addMSecs(now_); }
    void sleep(int ms) override
    {
        sleeps.append(ms);
        device::Clock::sleep(ms);
    }
    void advance(qint64 ms) { now_ += ms; }

    QList<int> sleeps;   // every sleep asked for, in order
    QList<qint64> pumps; // the instants the message queue was pumped
    // Runs at every pump, where the real program would process user input.
    std::function<void()> onPump;

protected:
    void wait(int ms) override { now_ += ms; }
    void dispatch() override
    {
        pumps.append(now_);
        if (!onPump)
            return;
        // The hook runs once per pump, never inside itself.
        const auto hook = std::exchange(onPump, nullptr);
        hook();
        if (!onPump)
            onPump = hook;
    }

private:
    qint64 now_ = 0;
};

} // namespace lumetra::testing
