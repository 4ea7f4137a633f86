/*
 * Sleeps in slices that end at the deadline or when the next input pump is due. lastPump_ outlives
 * each call, so the pump interval is counted across consecutive waits.
 */
#include "clock.h"

#include <algorithm>

namespace lumetra::device {

void Clock::sleep(int ms)
{
    if (ms <= 0)
        return;
    const qint64 end = now() + ms;
    for (;;) {
        if (now() - lastPump_ >= InputEveryMs)
            pump();
        const qint64 left = end - now();
        if (left <= 0)
            return;
        const qint64 untilPump = InputEveryMs - (now() - lastPump_);
        // The clamp keeps every slice between 1 ms and InputEveryMs, so the loop never spins on a
        // zero wait.
        wait(static_cast<int>(std::clamp<qint64>(std::min(left, untilPump), 1, InputEveryMs)));
    }
}

void Clock::pump()
{
    lastPump_ = now();
    dispatch();
}

} // namespace lumetra::device
