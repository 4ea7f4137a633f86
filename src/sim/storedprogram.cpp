/*
 * Parses a bank's program image into steps. The constructor walks records, each a fixed header
 * followed by a payload whose length the header gives. A text record becomes per-line texts and
 * styles. An image record keeps a 1-bit BMP file whose headers readLayout checks. The walk stops
 * at the first record it cannot read and keeps the steps before it. Picture() uses the same
 * readLayout checks to turn such a bitmap into a QImage, with lit pixels black on white.
 */
#include "storedprogram.h"

namespace lumetra::sim {

namespace {

constexpr char Stx = 0x02;
constexpr char Lf = 0x0A;
constexpr char Cr = 0x0D;
constexpr int FirstScrollLine = 128;
constexpr int ScrollRows = 10;
constexpr int LargestBitmapSide = 4096;

quint8 byteAt(const QByteArray& bytes, qsizetype at)
{
    // Reads outside the array give 0, so a truncated record parses as zeros instead of reading
    // past the end.
    return at >= 0 && at < bytes.size() ? static_cast<quint8>(bytes[at]) : 0;
}

int bigEndian16(const QByteArray& bytes, qsizetype at)
{
    return byteAt(bytes, at) << 8 | byteAt(bytes, at + 1);
}

qint64 littleEndian(const QByteArray& bytes, qsizetype at, int count)
{
    quint32 value = 0;
    // Bytes are taken from the highest address down. With 4 bytes the value is read as signed, so
    // a BMP height can be negative: FF FF FF FF gives -1, while FF FF with 2 bytes gives 65535.
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | byteAt(bytes, at + i);
    return count == 4 ? qint64(qint32(value)) : qint64(value);
}

// The line a field record's address character names: '1'..'9', then 'A' for 10 onwards.
int lineOfAddress(quint8 address)
{
    const int line = address <= '9' ? address - '0' : address - 55;
    return line >= 1 && line <= 40 ? line : -1;
}

// What a 1-bit bitmap file's headers say about its pixels.
struct BitmapLayout {
    int width = 0;
    int height = 0;
    bool bottomUp = true;
    qsizetype pixels = 0; // offset of the first stored row
    qsizetype stride = 0;
    bool lit[2] = {false, true}; // per pixel value: lit on the sign
};

bool readLayout(const QByteArray& file, BitmapLayout& layout)
{
    constexpr int FileHeader = 14;
    // A BMP needs at least its 14-byte file header and a 40-byte information header, and starts
    // with "BM".
    if (file.size() < FileHeader + 40 || file[0] != 'B' || file[1] != 'M')
        return false;
    const qint64 infoSize = littleEndian(file, 14, 4);
    const qint64 width = littleEndian(file, 18, 4);
    const qint64 height = littleEndian(file, 22, 4);
    // Only one plane, 1 bit per pixel and no compression are accepted.
    if (infoSize < 40 || littleEndian(file, 26, 2) != 1 || littleEndian(file, 28, 2) != 1 ||
        littleEndian(file, 30, 4) != 0)
        return false;
    if (width < 1 || width > LargestBitmapSide || height == 0 || qAbs(height) > LargestBitmapSide)
        return false;
    layout.width = int(width);
    layout.height = int(qAbs(height));
    // A negative height marks rows stored top-down.
    layout.bottomUp = height > 0;
    layout.pixels = littleEndian(file, 10, 4);
    // Rows are padded to whole 4-byte words: a width of 100 gives (131 / 32) × 4 = 16 bytes.
    layout.stride = (width + 31) / 32 * 4;
    // The pixel rows must start after the headers and lie wholly inside the file.
    if (layout.pixels < FileHeader + 40 || layout.pixels + layout.stride * layout.height > file.size())
        return false;
    // The stored picture has ink and paper swapped: a pixel whose colour is light is lit.
    const qint64 table = FileHeader + infoSize;
    // Each colour table entry is stored blue, green, red, so offsets 2, 1 and 0 give red, green
    // and blue. Without room for two entries, value 1 stays lit and value 0 unlit.
    if (table + 8 <= layout.pixels)
        for (int i = 0; i < 2; ++i)
            layout.lit[i] = qGray(byteAt(file, table + 4 * i + 2), byteAt(file, table + 4 * i + 1),
                                  byteAt(file, table + 4 * i)) > 127;
    return true;
}

} // namespace

StoredProgram::StoredProgram(const QByteArray& image)
{
    qsizetype at = 0;
    // Every record moves on by at least its header, so the walk ends.
    while (at + HeaderSize <= image.size()) {
        // The header holds the kind at offset 0, the seconds as big-endian at 1–2, an effect digit
        // at 3, a speed digit at 4, the clear flag at 5 and the payload length at 6–7.
        const char kind = image[at];
        if (kind != 'A' && kind != 'B')
            break; // 0x00: the padding after the last step; anything else: not a program
        const qsizetype length = bigEndian16(image, at + 6);
        // A payload running past the image's end ends the walk.
        if (at + HeaderSize + length > image.size())
            break;
        const QByteArray payload = image.mid(at + HeaderSize, length);
        StoredStep step;
        step.kind = kind == 'A' ? StoredStep::Kind::Text : StoredStep::Kind::Image;
        step.seconds = bigEndian16(image, at + 1);
        const int effect = byteAt(image, at + 3) - '0';
        // An effect is kept only for image steps and only from 0 to 4; anything else gives 0.
        // Speed is clamped: '0' gives 1, and 'A' (17 past '0') gives 9.
        step.effect = step.kind == StoredStep::Kind::Image && effect >= 0 && effect <= 4 ? effect : 0;
        step.speed = qBound(1, byteAt(image, at + 4) - '0', 9);
        step.clearPrevious = image[at + 5] == '1';
        if (step.kind == StoredStep::Kind::Text) {
            // A step whose payload fails to parse is dropped and ends the walk.
            if (!readTextRecords(payload, step))
                break;
        } else {
            if (!isBitmapFile(payload))
                break;
            step.bitmap = payload;
        }
        steps_.append(step);
        at += HeaderSize + length;
    }
}

bool StoredProgram::readTextRecords(const QByteArray& payload, StoredStep& step)
{
    qsizetype at = 0;
    // Each record is STX, the record, LF, then an optional CR; a NUL or the payload's end stops
    // the list. A missing LF makes indexOf return -1, which fails the check below. The check also
    // requires at least two bytes of record.
    while (at < payload.size() && payload[at] != '\0') {
        const qsizetype end = payload.indexOf(Lf, at);
        if (payload[at] != Stx || end < at + 3)
            return false;
        const QByteArray record = payload.mid(at + 1, end - at - 1);
        at = end + 1;
        if (at < payload.size() && payload[at] == Cr)
            ++at;
        const quint8 address = quint8(record[0]);
        if (address & 0x80) {
            // A scrolling row: row | 0x80, '0', '0' + size, the whole text.
            const int row = address & 0x7F;
            if (row >= ScrollRows || record.size() < 3)
                continue;
            step.lines[FirstScrollLine + row] = record.mid(3);
            step.lineStyles[FirstScrollLine + row] = {false, record[2] == '2' ? 2 : 1};
            continue;
        }
        // A field: address, '0', "§B" when it blinks, 8 characters.
        const int line = lineOfAddress(address);
        if (line < 0)
            continue;
        QByteArray text = record.mid(2);
        // The blink prefix is stripped, so the stored line holds only the text that is shown.
        const bool blink = text.startsWith("\xA7"
                                           "B");
        if (blink)
            text.remove(0, 2);
        step.lines[line] = text;
        step.lineStyles[line] = {blink, 1};
    }
    return true;
}

bool StoredProgram::isBitmapFile(const QByteArray& file)
{
    BitmapLayout layout;
    return readLayout(file, layout);
}

QImage StoredProgram::Picture(const QByteArray& file)
{
    BitmapLayout layout;
    if (!readLayout(file, layout))
        return {};
    QImage picture(layout.width, layout.height, QImage::Format_RGB32);
    // Filled white first, so only lit pixels need writing.
    picture.fill(Qt::white);
    const auto* data = reinterpret_cast<const uchar*>(file.constData());
    for (int stored = 0; stored < layout.height; ++stored) {
        // A bottom-up file holds the flipped picture's last row first: the shown picture's top row.
        const int y = layout.bottomUp ? stored : layout.height - 1 - stored;
        const uchar* row = data + layout.pixels + stored * layout.stride;
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // Bits are read from the most significant one down: pixel 10 is in byte 1, bit 5. Pixels
        // whose value the table marks lit become black.
        for (int x = 0; x < layout.width; ++x)
            if (layout.lit[(row[x / 8] >> (7 - x % 8)) & 1])
                out[x] = qRgb(0, 0, 0);
    }
    return picture;
}

} // namespace lumetra::sim
