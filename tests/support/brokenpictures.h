#pragma once

// Picture files that lie: whole ones of each kind and the same cut short, or with a header that
// claims more than follows. Small, made in memory by Qt's own writers, so that every test of the
// readers, the import, the sender and the program build refuses the same bytes.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

namespace lumetra::testing {

// A 1-bit bitmap of 64 x 40 pixels: 62 bytes of headers and table, 40 rows of 8 bytes, 382 bytes.
inline QByteArray monoBitmap382()
{
    QImage picture(64, 40, QImage::Format_Mono);
    picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    picture.fill(1);
    for (int i = 0; i < 40; ++i)
        picture.setPixel(i, i, 0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(picture);
    return bytes;
}

// The bitmap above cut short after 100 of its 382 bytes: its header whole, most rows missing.
inline QByteArray cutBitmap()
{
    return monoBitmap382().left(100);
}

// A 1-bit bitmap of 162 bytes (32 x 25) whose header claims 20000 x 3000 pixels.
inline QByteArray lyingBitmap()
{
    QImage picture(32, 25, QImage::Format_Mono);
    picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    picture.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(picture);
    qToLittleEndian<qint32>(20000, bytes.data() + 18);
    qToLittleEndian<qint32>(3000, bytes.data() + 22);
    return bytes;
}

// A photograph-like JPEG of 300 x 200 pixels (noise does not compress: some 40 KB).
inline QByteArray jpeg()
{
    QImage picture(300, 200, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            seed = seed * 1103515245 + 12345;
            picture.setPixel(x, y,
                             qRgb((x * y + (seed >> 16)) & 0xFF, (x + (seed >> 8)) & 0xFF, (y * 3) & 0xFF));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(picture);
    return bytes;
}

// That JPEG cut to 5000 bytes: Qt's reader gives the whole picture, its lower part grey.
inline QByteArray cutJpeg()
{
    return jpeg().left(5000);
}

} // namespace lumetra::testing
