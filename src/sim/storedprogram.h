#pragma once

#include "signstate.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>

namespace lumetra::sim {

// One step of a stored program as the sign reads it.
struct StoredStep {
    enum class Kind { Text, Image };
    Kind kind = Kind::Text;
    int seconds = 0;
    int effect = 0; // image steps: 0 at once, 1..4 scrolling in; text steps always at once
    int speed = 1;  // 1 slowest .. 9 fastest
    bool clearPrevious = false;
    // Text steps: the text of each line number (128.. the scrolling rows) and how it was sent.
    QMap<int, QByteArray> lines;
    QMap<int, LineStyle> lineStyles;
    // Image steps: the 1-bit bitmap file as stored (flipped top to bottom, ink and paper swapped).
    QByteArray bitmap;
};

// The sign's reader of the program a memory bank holds: step records of an 8-byte header ('A' text
// or 'B' image, seconds as 16 bits big-endian, '0' + effect, '0' + speed, '1' to clear the
// previous step, payload length as 16 bits big-endian) and their payloads, one after the other
// from the start. A zero byte where a record's kind would stand ends the program (the image is
// zero-padded); so does the first record that cannot be read, keeping the steps before it.
class StoredProgram {
public:
    static constexpr int HeaderSize = 8;

    explicit StoredProgram(const QByteArray& image);

    const QList<StoredStep>& steps() const { return steps_; }

    // The text-line records of a text step (each 0x02, address, brightness, text, 0x0A, then
    // 0x0D; the whole ended by 0x00) into its lines; false at the first record that is not one.
    static bool readTextRecords(const QByteArray& payload, StoredStep& step);
    // Whether `file` is a 1-bit bitmap file whose pixels are all there.
    static bool isBitmapFile(const QByteArray& file);
    // The picture an image step shows, the flip and the swap undone: white paper, lit pixels
    // black. Null when the file is not a readable 1-bit bitmap.
    static QImage Picture(const QByteArray& file);

private:
    QList<StoredStep> steps_;
};

} // namespace lumetra::sim
