#pragma once

#include "configfwd.h"
#include "devicefwd.h"
#include "textpage.h"

#include <optional>
#include <QByteArray>

namespace lumetra::text {

// What the text sender reads from the page's sliders and the scrolling row's height.
struct SendSettings {
    int brightness = 3;  // the brightness slider, 1..3
    int scrollSpeed = 1; // the scroll speed slider, 1..9
};

// Turns text cells into text-line transmissions and sends them, each send one guarded operation.
// A send refused because another operation runs does nothing and returns false.
class TextSender {
public:
    TextSender(device::OperationGuard& guard, device::Clock& clock, const config::SystemLayout& layout,
               TextPage& page, device::WindowState& state, device::Prompter& prompter);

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
    bool sendCells(bool nonEmptyOnly);
    // Starts or stops the scrolling row, then sends the scroll speed.
    bool SendScrollRow(bool start);
    // A running counter's new text, while online. The link is opened once and left open while the
    // counters run, so that each value leaves at once; nothing is awaited and nothing is shown.
    bool sendCounter(const CellRef& at);

private:
    template <class Work> bool inOperation(int address, Work work);
    void sendCell(const CellRef& at, bool trimmed);

    device::OperationGuard& guard_;
    device::Clock& clock_;
    const config::SystemLayout& layout_;
    TextPage& page_;
    device::WindowState& state_;
    device::Prompter& prompter_;
};

} // namespace lumetra::text
