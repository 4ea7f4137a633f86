#pragma once

#include "configfwd.h"
#include "textpage.h"

#include <functional>

namespace lumetra::text {

// Runs the counters of the text page on the PC: whole-second steps from the main timer, tenth
// steps from the 20 ms timer, the stop rule, and the counter buttons. Every new value is written
// into its cell's text and handed to `send`.
class CounterEngine {
public:
    enum class Command { Reset, Play, Pause, Forward, Backward };

    CounterEngine(TextPage& page, const config::SystemLayout& layout);

    // Sends a counter cell's text to the sign.
    std::function<void(const CellRef&)> send;

    // The main timer's step (whole seconds) and the 20 ms timer's step (tenths), at `nowMs`.
    void tickSeconds(qint64 nowMs);
    void tickTenths(qint64 nowMs);
    // Moves a counter by `deltaMs`, unless it has reached its stop.
    void AdvanceCounter(const CellRef& at, qint64 deltaMs);
    // Writes the counter's text into its cell and, with `sendIt`, sends it.
    void ShowCounter(const CellRef& at, bool sendIt);
    // A counter button on one cell, or on every counter cell with `all`.
    void Run(Command command, const CellRef& current, bool all);
    bool anyRunning() const;

private:
    template <class Visit> void forEachCounter(Visit visit);

    TextPage& page_;
    const config::SystemLayout& layout_;
    qint64 lastSecond_ = -1;
    qint64 lastTenth_ = -1;
};

} // namespace lumetra::text
