#pragma once

#include "textpage.h"

#include <QByteArray>
#include <optional>

namespace lumetra::device {
class Clock;
class TSA;
} // namespace lumetra::device

namespace lumetra::config {
class Prompter;
class SystemLayout;
struct WindowState;
} // namespace lumetra::config

namespace lumetra::text {

// What the text sender reads from the page's sliders and the scrolling row's height.
struct SendSettings {
    int brightness = 3;  // the brightness slider, 1..3
    int scrollSpeed = 1; // the scroll speed slider, 1..9
};

// Turns text cells into text-line transmissions and sends them inside the operation bracket.
class TextSender {
public:
    TextSender(device::TSA& sa, device::Clock& clock, const config::SystemLayout& layout, TextPage& page,
               config::WindowState& state, config::Prompter& prompter);

    SendSettings settings;

    // The bytes sent for a cell: the sign's own codes for time, date, temperature and humidity,
    // the stored form for a radar, the text otherwise.
    QByteArray CellPayload(const CellRef& at) const;

    // "Send selected text": the focused cell, untrimmed. Nothing when busy, no cell is focused or
    // the cell has no line. Returns whether it was sent.
    bool SendSelected(std::optional<CellRef> focused);
    // "Send selected line": the current cell, trimmed.
    bool SendLine(const CellRef& at);
    // "Send not empty lines" (nonEmptyOnly) or "All": every used cell, trimmed, 10 ms apart.
    bool SendCells(bool nonEmptyOnly);
    // Starts or stops the scrolling row, then sends the scroll speed.
    bool SendScrollRow(bool start);
    // A counter's new text, on a link the caller keeps open (no bracket, nothing awaited).
    void SendCounterText(const CellRef& at) { sendCell(at, false); }

private:
    template <class Work>
    bool inBracket(int address, Work work);
    void sendCell(const CellRef& at, bool trimmed);

    device::TSA& sa_;
    device::Clock& clock_;
    const config::SystemLayout& layout_;
    TextPage& page_;
    config::WindowState& state_;
    config::Prompter& prompter_;
};

} // namespace lumetra::text
