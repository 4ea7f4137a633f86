#pragma once

// Stored programs built byte by byte, as the PC writes them into a memory bank.

#include "configurationrecord.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>

namespace lumetra::testing {

// A step record: 'A' or 'B', seconds (16 bits big-endian), effect, speed, clear flag, payload
// length (16 bits big-endian), payload. Text steps carry 0xFF for the effect.
inline QByteArray stepRecord(char kind, int seconds, int effect, int speed, bool clear,
                             const QByteArray& payload)
{
    QByteArray record;
    record += kind;
    record += char(seconds >> 8);
    record += char(seconds & 0xFF);
    record += kind == 'A' ? '\xFF' : char('0' + effect);
    record += char('0' + speed);
    record += clear ? '1' : '\xFF';
    record += char(payload.size() >> 8);
    record += char(payload.size() & 0xFF);
    return record + payload;
}

// A field record of a text payload: 0x02, the line's address character, '0', "§B" when it blinks,
// 8 characters, 0x0A, then 0x0D.
inline QByteArray fieldRecord(int line, const QByteArray& text, bool blink = false)
{
    const char address = char(line <= 9 ? '0' + line : line + 55);
    return QByteArray("\x02") + address + '0' +
           (blink ? "\xA7"
                    "B"
                  : "") +
           text.leftJustified(8, ' ', true) + "\x0A\x0D";
}

// A scrolling-row record: 0x02, row | 0x80, '0', '0' + size, the text, 0x0A, then 0x0D.
inline QByteArray scrollRecord(int row, int size, const QByteArray& text)
{
    return QByteArray("\x02") + char(row | 0x80) + '0' + char('0' + size) + text + "\x0A\x0D";
}

// The 1-bit bitmap file of an image step: the picture flipped top to bottom and inverted, as a
// bottom-up file with the colour table [black, white], so that the rows run from the picture's
// top row and a lit pixel is a set bit.
inline QByteArray storedBitmap(QSize size, const QList<QPoint>& lit)
{
    const int stride = (size.width() + 31) / 32 * 4;
    QByteArray rows(stride * size.height(), '\0');
    for (const QPoint& p : lit)
        rows[p.y() * stride + p.x() / 8] = char(rows[p.y() * stride + p.x() / 8] | (0x80 >> (p.x() % 8)));
    const auto le = [](quint32 value, int count) {
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += char((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    QByteArray file = "BM" + le(62 + rows.size(), 4) + le(0, 4) + le(62, 4);
    file += le(40, 4) + le(size.width(), 4) + le(size.height(), 4) + le(1, 2) + le(1, 2) + le(0, 4) +
            le(rows.size(), 4) + le(0, 4) + le(0, 4) + le(2, 4) + le(2, 4);
    file += QByteArray("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8);
    return file + rows;
}

// The stored configuration of a sign of two displays side by side (192 x 16 pixels), the first
// showing lines 1..4, the second lines 5..8.
inline QByteArray twoDisplaysConfiguration()
{
    device::ConfigurationRecord layout;
    layout.Columns = 2;
    layout.Rows = 1;
    for (int cell = 0; cell < 4; ++cell) {
        layout.SlotLine[cell][0] = 1 + cell;
        layout.SlotLine[cell][1] = 5 + cell;
    }
    return device::EncodeConfiguration(layout);
}

// A program image: the records, zero-padded to at least 256 bytes.
inline QByteArray programBytes(const QByteArray& records)
{
    return records.size() >= 256 ? records : records.leftJustified(256, '\0');
}

} // namespace lumetra::testing
