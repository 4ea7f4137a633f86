#pragma once

#include "configurationrecord.h"
#include "signstate.h"
#include "timingline.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace lumetra::sim {

// Where the sign shows the timing device's result: the first display entry the configuration marks
// for it, alone, or at digit height 2 as the top-left display of a block of 2 x 2 (cut to the sign).
struct TimingBlock {
    int entry = 0;
    int size = 1;       // 1: one display; 2: a block of 2 x 2
    QList<int> entries; // the display entries the result covers
    QRect pixels;       // the bitmap's pixels it covers
};

// What the sign does with the timing device's lines: looks the competitor up in the names image of
// memory area 7 and shows name and result on the display marked for the timing device, until a
// text or a program changes that display.
class TimingBoard {
public:
    static constexpr int ModuleWidth = 96;
    static constexpr int ModuleHeight = 16;

    // The displays the result is shown on; nothing when no display within the layout is marked.
    static std::optional<TimingBlock> markedBlock(const device::ConfigurationRecord& layout);
    // The name of competitor n in a names image: the record at (n - 1) x 16, up to 16 bytes and up
    // to a zero byte, without the spaces around it; empty when the image does not reach it.
    static QByteArray nameOf(const QByteArray& names, int competitor);
    // Takes a timing line: the result is shown when a display is marked for it. Whether the face
    // changed; `note` says what became of the line.
    static bool take(const TimingLine& line, SignState& state, QString& note);
    // Whether a text sent to `line` (a scrolling row `height` text rows high) changes a display the
    // timing result is shown on.
    static bool reaches(const SignState& state, int line, int height);
};

} // namespace lumetra::sim
