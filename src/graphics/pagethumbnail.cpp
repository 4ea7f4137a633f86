#include "pagethumbnail.h"

#include "bitmapfile.h"
#include "editorpicture.h"
#include "userfile.h"

#include <QtEndian>

namespace lumetra::graphics {

namespace {

// Files up to this size are read whole: an image page of the largest display takes 3 KB.
constexpr qint64 WholeReadLimit = 256 * 1024;
// A bitmap's headers and colour table lie within its first bytes: 14, at most 124, at most 1024.
constexpr qint64 BitmapHeadLimit = 4096;

// The top left `corner` of an uncompressed bitmap file of `fileSize` bytes, read from its headers
// and the rows that hold the corner only: a bitmap of those rows cut to the corner's width is made
// of them and read. Null for any other file, and for a bitmap cut short or larger than the limits
// of outside pictures, as readPictureFile refuses them.
QImage bitmapCorner(const QString& path, qint64 fileSize, QSize corner)
{
    QByteArray head;
    QString error;
    constexpr qint64 InfoStart = 14;
    if (corner.isEmpty() || !files::readUserFilePart(path, 0, BitmapHeadLimit, head, error) ||
        head.size() < InfoStart + 40 || !head.startsWith("BM"))
        return {};
    const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
    const qint64 offset = qFromLittleEndian<quint32>(bytes + 10);
    const qint64 infoSize = qFromLittleEndian<quint32>(bytes + InfoStart);
    const qint64 width = qFromLittleEndian<qint32>(bytes + 18);
    const qint32 height = qFromLittleEndian<qint32>(bytes + 22); // negative: the rows run top to bottom
    const int bits = qFromLittleEndian<quint16>(bytes + 28);
    const quint32 compression = qFromLittleEndian<quint32>(bytes + 30);
    const qint64 rows = qAbs(qint64(height));
    // Run-length coded rows (compression 1 and 2) cannot be picked out; 0, 3 and 6 are plain rows.
    if (infoSize < 40 || infoSize > 124 || offset < InfoStart + infoSize || offset > head.size() ||
        (compression != 0 && compression != 3 && compression != 6) ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return {};
    if (width <= 0 || rows == 0 || width > PictureSideLimit || rows > PictureSideLimit ||
        width * rows > PicturePixelLimit)
        return {};
    const qint64 stride = (width * bits + 31) / 32 * 4;
    if (offset + stride * rows > fileSize)
        return {};
    const qint64 keptWidth = qMin<qint64>(width, corner.width());
    const qint64 keptRows = qMin<qint64>(rows, corner.height());
    const qint64 keptStride = (keptWidth * bits + 31) / 32 * 4;
    // Rows stored bottom up (a positive height) keep the picture's top rows at the end of the file.
    const qint64 firstRow = height > 0 ? rows - keptRows : 0;
    QByteArray block;
    if (!files::readUserFilePart(path, offset + firstRow * stride, keptRows * stride, block, error) ||
        block.size() != keptRows * stride)
        return {};
    QByteArray cut = head.left(offset);
    for (qint64 row = 0; row < keptRows; ++row)
        cut.append(block.constData() + row * stride, keptStride);
    auto* header = reinterpret_cast<uchar*>(cut.data());
    qToLittleEndian<quint32>(quint32(cut.size()), header + 2);
    qToLittleEndian<qint32>(qint32(keptWidth), header + 18);
    qToLittleEndian<qint32>(qint32(height > 0 ? keptRows : -keptRows), header + 22);
    qToLittleEndian<quint32>(quint32(keptStride * keptRows), header + 34);
    QImage picture;
    return readPicture(cut, picture, error) ? picture : QImage();
}

} // namespace

QImage pageThumbnail(const QFileInfo& file, QSize display, QSize box)
{
    QImage picture;
    if (file.size() <= WholeReadLimit) {
        QString error;
        if (!readPictureFile(file.filePath(), picture, error))
            return {};
    } else {
        picture = bitmapCorner(file.filePath(), file.size(), display);
        if (picture.isNull())
            return {};
    }
    return ToEditor(picture, {}, display, true, false)
        .scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation);
}

} // namespace lumetra::graphics
