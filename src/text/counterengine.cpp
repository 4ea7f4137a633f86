/*
 * Drives the counter cells of a TextPage from clock ticks and buttons. tickSeconds and tickTenths
 * floor the time to their step and add the time passed to running counters. AdvanceCounter applies
 * the stop rule and ShowCounter rewrites the cell text, then hands the cell to `send` if it is
 * set. Run maps the buttons onto these steps for one cell or all of them. Counter state lives in
 * the TextPage cells, so the page must outlive the engine.
 */
#include "counterengine.h"

#include "fieldformat.h"
#include "systemlayout.h"

namespace lumetra::text {

CounterEngine::CounterEngine(TextPage& page, const config::SystemLayout& layout)
    : page_(page), layout_(layout)
{
}

template <class Visit> void CounterEngine::forEachCounter(Visit visit)
{
    // Visits only cells inside the layout's rows and columns. Each slot holds 4 cells, and only
    // cells whose type passes FieldKind::isCounter are visited.
    for (int r = 0; r < layout_.RowCount; ++r)
        for (int c = 0; c < layout_.ColumnCount; ++c)
            for (int k = 0; k < 4; ++k)
                if (FieldKind::isCounter(page_.cell({c, r, k}).Type))
                    visit(CellRef{c, r, k}, page_.cell({c, r, k}));
}

bool CounterEngine::anyRunning() const
{
    for (int r = 0; r < layout_.RowCount; ++r)
        for (int c = 0; c < layout_.ColumnCount; ++c)
            for (int k = 0; k < 4; ++k)
                if (FieldKind::isCounter(page_.cell({c, r, k}).Type) && page_.cell({c, r, k}).Running)
                    return true;
    return false;
}

void CounterEngine::tickSeconds(qint64 nowMs)
{
    // Floors the time to the whole second, so every step is a multiple of 1000 ms.
    const qint64 now = nowMs - nowMs % 1000;
    // The first call only sets the base, so no counter moves on it.
    if (lastSecond_ < 0)
        lastSecond_ = now;
    // Example: lastSecond_ 5000 and nowMs 7300 give now 7000 and elapsed 2000, and every running
    // counter moves 2 s at once.
    const qint64 elapsed = now - lastSecond_;
    if (elapsed < 1000)
        return;
    lastSecond_ = now;
    forEachCounter([&](const CellRef& at, const TextCell& c) {
        if (c.Running && c.Type == FieldKind::CountUp)
            AdvanceCounter(at, elapsed);
        else if (c.Running && c.Type == FieldKind::CountDown)
            AdvanceCounter(at, -elapsed);
    });
}

void CounterEngine::tickTenths(qint64 nowMs)
{
    // Each step adds a fixed 100 ms, however much time has passed since the previous step.
    const qint64 now = nowMs - nowMs % 100;
    if (lastTenth_ < 0)
        lastTenth_ = now;
    if (now - lastTenth_ < 100)
        return;
    lastTenth_ = now;
    forEachCounter([&](const CellRef& at, const TextCell& c) {
        if (c.Running && c.Type == FieldKind::CountUpTenths)
            AdvanceCounter(at, 100);
    });
}

void CounterEngine::AdvanceCounter(const CellRef& at, qint64 deltaMs)
{
    TextCell& c = page_.cell(at);
    // Every kind but CountDown is checked as counting up against its stop.
    const bool up = c.Type != FieldKind::CountDown;
    // The stop is checked before the step is added, so a counter that reaches its stop on this
    // step only halts on the next call, without moving again.
    if (c.StopEnabled && (up ? c.CountValue >= c.CountStop : c.CountValue <= c.CountStop)) {
        c.Running = false;
        return;
    }
    // deltaMs may be negative, either from CountDown or from the Backward button.
    c.CountValue += deltaMs;
    ShowCounter(at, true);
}

void CounterEngine::ShowCounter(const CellRef& at, bool sendIt)
{
    TextCell& c = page_.cell(at);
    // The cell text is the formatted counter, so the page always shows CountValue as it is now.
    c.Text = TextPage::counterText(c);
    // `send` is optional: while it is unset, the engine only updates the page.
    if (sendIt && send)
        send(at);
}

void CounterEngine::Run(Command command, const CellRef& current, bool all)
{
    const auto act = [&](const CellRef& at, TextCell& c) {
        // A lap cell has no running time. Reset, Play and Pause leave it alone, and Forward and
        // Backward change its lap number.
        const bool lap = c.Type == FieldKind::Lap;
        switch (command) {
        case Command::Reset:
            if (!lap) {
                c.Running = false;
                // Reset goes back to the start value and stops the counter.
                c.CountValue = c.CountStart;
                ShowCounter(at, true);
            }
            break;
        case Command::Play:
            if (!lap) {
                c.Running = true;
                // A zero step runs the stop check and sends the current text. A counter already
                // past its stop is halted again right away.
                AdvanceCounter(at, 0);
            }
            break;
        case Command::Pause:
            if (!lap) {
                c.Running = false;
                ShowCounter(at, true);
            }
            break;
        case Command::Forward:
        case Command::Backward: {
            const int step = command == Command::Forward ? 1 : -1;
            if (lap) {
                // The lap number moves by one and is held within 0..99999999.
                c.CountStart = qBound(qint64{0}, c.CountStart + step, qint64{99999999});
                ShowCounter(at, true);
            } else {
                // Timed counters jump one second. Backward subtracts 1000 ms even from a
                // CountDown.
                AdvanceCounter(at, step * 1000);
            }
            break;
        }
        }
    };
    // With `all`, every counter cell in the layout gets the command. Otherwise `current` gets it,
    // but only if it is a counter cell.
    if (all)
        forEachCounter([&](const CellRef& at, TextCell& c) { act(at, c); });
    else if (FieldKind::isCounter(page_.cell(current).Type))
        act(current, page_.cell(current));
}

} // namespace lumetra::text
