#include "picturecheck.h"

#include "bitmapfile.h"

#include <QtEndian>

namespace lumetra::graphics {

namespace {

const QString CutShort = QStringLiteral("the file is cut short: %1");

quint8 byteAt(const QByteArray& data, qint64 at)
{
    return quint8(data[qsizetype(at)]);
}

quint16 little16(const QByteArray& data, qint64 at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

quint32 little32(const QByteArray& data, qint64 at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

QString bitCountText(int bits)
{
    return bits == 1 ? QStringLiteral("1 bit") : QStringLiteral("%1 bits").arg(bits);
}

// A Windows or OS/2 bitmap: a 14-byte file header (pixels' offset at 10), an information header
// whose first four bytes give its size (12 for OS/2's, 16-bit sides; 40 and more for Windows'),
// the colour table, then the rows, each padded to four bytes, unless the pixels are run-length
// coded (compression 1 and 2), when the header's image size tells how many bytes they take.
QString bitmapCutShort(const QByteArray& data)
{
    const qint64 size = data.size();
    constexpr qint64 FileHeader = 14;
    if (size < FileHeader + 4)
        return CutShort.arg(QStringLiteral("it ends at byte %1, inside the bitmap's header").arg(size));
    const qint64 infoSize = little32(data, FileHeader);
    // Sizes no bitmap has are left to the reader, which refuses them.
    if (infoSize != 12 && (infoSize < 40 || infoSize > 124))
        return {};
    if (size < FileHeader + infoSize)
        return CutShort.arg(QStringLiteral("it ends at byte %1, inside the bitmap's header of %2 bytes")
                                .arg(size)
                                .arg(FileHeader + infoSize));
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    quint32 compression = 0;
    qint64 imageSize = 0;
    if (infoSize == 12) {
        width = little16(data, 18);
        height = little16(data, 20);
        bits = little16(data, 24);
    } else {
        width = qint32(little32(data, 18));
        height = qint32(little32(data, 22));
        bits = little16(data, 28);
        compression = little32(data, 30);
        imageSize = little32(data, 34);
    }
    height = qAbs(height); // a negative height lays the rows top to bottom
    // Sides past the readers' limits are refused by them (and their rows would not fit a count).
    if (width <= 0 || height <= 0 || width > PictureSideLimit || height > PictureSideLimit ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return {};
    qint64 pixels = 0;
    switch (compression) {
    case 0: // plain rows
    case 3: // rows with bit-field masks
    case 6:
        pixels = (width * bits + 31) / 32 * 4 * height;
        break;
    case 1: // run-length coded: as many bytes as the header says, when it says
    case 2:
        pixels = imageSize;
        break;
    default:
        return {};
    }
    // Without an offset the pixels follow the headers (the colour table is at least that far).
    const qint64 offset = little32(data, 10);
    const qint64 start = offset != 0 ? offset : FileHeader + infoSize;
    const qint64 needed = start + pixels;
    if (needed <= size)
        return {};
    return CutShort.arg(
        QStringLiteral(
            "the bitmap's header claims %1 x %2 pixels of %3, %4 bytes in all, but the file has %5 bytes")
            .arg(width)
            .arg(height)
            .arg(bitCountText(bits))
            .arg(needed)
            .arg(size));
}

// A JPEG: markers (0xFF, a code) each with a 16-bit length but the standalone ones; a scan's coded
// data runs to the next marker that is not a restart or a stuffed 0xFF; the end marker 0xFFD9
// ends the picture. A file that ends before it lost the rest of its picture.
QString jpegCutShort(const QByteArray& data)
{
    const qint64 size = data.size();
    const QString early =
        CutShort.arg(QStringLiteral("it ends at byte %1, before the end of the JPEG picture").arg(size));
    qint64 at = 2;
    for (;;) {
        if (at >= size)
            return early;
        // Anything but a marker here is damage the reader judges; it is no sign of a cut.
        if (byteAt(data, at) != 0xFF)
            return {};
        while (at < size && byteAt(data, at) == 0xFF)
            ++at;
        if (at >= size)
            return early;
        const quint8 marker = byteAt(data, at++);
        if (marker == 0xD9)
            return {};
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (at + 2 > size)
            return early;
        const qint64 length = qFromBigEndian<quint16>(data.constData() + at);
        if (length < 2)
            return {};
        if (at + length > size)
            return early;
        at += length;
        if (marker != 0xDA)
            continue;
        // The coded data of the scan, up to the marker after it.
        for (;;) {
            if (at + 1 >= size)
                return early;
            if (byteAt(data, at) != 0xFF) {
                ++at;
                continue;
            }
            const quint8 next = byteAt(data, at + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                at += 2;
                continue;
            }
            break;
        }
    }
}

// A PNG: chunks of a 32-bit length, a type, the data and a check sum, the last of type IEND.
QString pngCutShort(const QByteArray& data)
{
    const qint64 size = data.size();
    qint64 at = 8;
    while (size - at >= 12) {
        const qint64 length = qFromBigEndian<quint32>(data.constData() + at);
        const QByteArrayView type = QByteArrayView(data).sliced(qsizetype(at + 4), 4);
        if (at + 12 + length > size)
            return CutShort.arg(
                QStringLiteral(
                    "a part of the PNG picture, %1 bytes from byte %2, goes past its end at byte %3")
                    .arg(length)
                    .arg(at)
                    .arg(size));
        at += 12 + length;
        if (type == "IEND")
            return {};
    }
    return CutShort.arg(
        QStringLiteral("it ends at byte %1, before the end of the PNG picture (IEND)").arg(size));
}

// A GIF: the screen descriptor and its colour table, then extension blocks and pictures, each made
// of sub-blocks up to an empty one. Only the first picture is read, so only it need be whole.
QString gifCutShort(const QByteArray& data)
{
    const qint64 size = data.size();
    const QString early =
        CutShort.arg(QStringLiteral("it ends at byte %1, before the end of the GIF picture").arg(size));
    const auto tableSize = [](quint8 flags) {
        return (flags & 0x80) != 0 ? 3 * (qint64(2) << (flags & 0x07)) : 0;
    };
    // Skips sub-blocks from `at`; false when the data ends first.
    const auto skipBlocks = [&](qint64& at) {
        for (;;) {
            if (at >= size)
                return false;
            const quint8 length = byteAt(data, at++);
            if (length == 0)
                return true;
            at += length;
        }
    };
    if (size < 13)
        return early;
    qint64 at = 13 + tableSize(byteAt(data, 10));
    for (;;) {
        if (at >= size)
            return early;
        switch (byteAt(data, at)) {
        case 0x21: // an extension: its label, then sub-blocks
            at += 2;
            if (!skipBlocks(at))
                return early;
            break;
        case 0x2C: { // a picture: its descriptor, its colour table, the code size, the coded sub-blocks
            if (at + 10 > size)
                return early;
            at += 10 + tableSize(byteAt(data, at + 9)) + 1;
            return skipBlocks(at) ? QString() : early;
        }
        default:
            return {}; // the end before any picture, or damage: the reader judges
        }
    }
}

} // namespace

QString pictureCutShort(const QByteArray& data)
{
    if (data.startsWith("BM"))
        return bitmapCutShort(data);
    if (data.startsWith("\xFF\xD8\xFF"))
        return jpegCutShort(data);
    if (data.startsWith(QByteArray("\x89PNG\r\n\x1A\n", 8)))
        return pngCutShort(data);
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return gifCutShort(data);
    return {};
}

} // namespace lumetra::graphics
