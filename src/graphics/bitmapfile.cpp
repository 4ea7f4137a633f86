#include "bitmapfile.h"

#include "picturecheck.h"
#include "userfile.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

namespace lumetra::graphics {

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);

bool withinLimits(const QSize& size)
{
    return size.width() <= PictureSideLimit && size.height() <= PictureSideLimit &&
           qint64(size.width()) * size.height() <= PicturePixelLimit;
}

// Whether every PNG stream in `data` (a PNG file, or one inside an icon) keeps its chunks within
// the data. The PNG reader sets aside the length a chunk names before it reads the chunk, so that
// a few bytes naming a chunk of 1.5 GB would make it take 1.5 GB.
bool pngChunksFit(const QByteArray& data)
{
    static const QByteArray Signature("\x89PNG\r\n\x1A\n", 8);
    qsizetype at = 0;
    // Each stream is walked once: the next is looked for after the end of the one before.
    for (qsizetype png = data.indexOf(Signature); png >= 0;
         png = data.indexOf(Signature, qMax(png + 1, at))) {
        at = png + Signature.size();
        while (data.size() - at >= 8) {
            const quint32 length = qFromBigEndian<quint32>(data.constData() + at);
            const QByteArrayView type = QByteArrayView(data).sliced(at + 4, 4);
            // 4 bytes of length, 4 of type, the data, 4 of check sum.
            if (qint64(length) + 12 > data.size() - at)
                return false;
            at += 12 + qsizetype(length);
            if (type == "IEND")
                break;
        }
    }
    return true;
}

// QImageReader's allocation limit holds for every reader of the program: set for one read, then
// put back.
class AllocationLimit {
public:
    explicit AllocationLimit(int megabytes) : previous_(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(megabytes);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int previous_;
};

// Whether the bytes hold a picture that is whole, looked at before any reader runs.
bool checkWhole(const QByteArray& data, QString& error)
{
    // A picture that is not whole is refused before a reader makes one up from what there is.
    if (const QString cut = pictureCutShort(data); !cut.isEmpty()) {
        error = cut;
        return false;
    }
    // A PNG stream inside another container (an icon) is walked too; a bitmap's pixels may spell
    // the PNG signature by chance, so a bitmap is not searched for one.
    if (!data.startsWith("BM") && !pngChunksFit(data)) {
        error = QStringLiteral("the picture is damaged (a part of it is longer than the file)");
        return false;
    }
    return true;
}

// Reads the picture `reader` holds; false with the reader's words.
bool decode(QImageReader& reader, QImage& image, QString& error)
{
    QImage read;
    if (!reader.read(&read)) {
        error = reader.error() == QImageReader::UnsupportedFormatError
                    ? QStringLiteral("not a picture")
                    : QStringLiteral("the picture cannot be read (%1)").arg(reader.errorString());
        return false;
    }
    if (read.isNull() || read.width() == 0 || read.height() == 0 || !withinLimits(read.size())) {
        error = QStringLiteral("the picture is empty or too large");
        return false;
    }
    image = read;
    return true;
}

// Qt's bitmap writer leaves the bytes that pad each row to four bytes as it found them in memory:
// they are cleared, so that equal pictures give equal files (a program image carries them to the
// sign).
void clearRowPadding(QByteArray& bmp)
{
    constexpr qsizetype InfoEnd = 30;
    if (bmp.size() < InfoEnd || !bmp.startsWith("BM"))
        return;
    const auto* bytes = reinterpret_cast<const uchar*>(bmp.constData());
    const qint64 pixels = qFromLittleEndian<quint32>(bytes + 10);
    const qint64 width = qFromLittleEndian<qint32>(bytes + 18);
    const qint64 height = qAbs(qint64(qFromLittleEndian<qint32>(bytes + 22)));
    const int bits = qFromLittleEndian<quint16>(bytes + 28);
    if (width <= 0 || bits <= 0)
        return;
    const qint64 used = (width * bits + 7) / 8;
    const qint64 row = (width * bits + 31) / 32 * 4;
    for (qint64 y = 0; y < height; ++y)
        for (qint64 at = pixels + y * row + used; at < pixels + (y + 1) * row && at < bmp.size(); ++at)
            bmp[at] = '\0';
}

// The picture as it goes into a file: 1-bit pictures with the table [black, white].
QImage fileForm(const QImage& image)
{
    if (image.depth() != 1)
        return image;
    if (image.format() == QImage::Format_Mono && image.colorCount() == 2 && image.color(0) == Black &&
        image.color(1) == White)
        return image;
    return toMonoBitmap(image);
}

} // namespace

QImage toMonoBitmap(const QImage& image, const std::function<bool(QRgb)>& black)
{
    QImage mono(image.size(), QImage::Format_Mono);
    mono.setColorTable({Black, White});
    mono.fill(0); // the padding bits of each row too, so that equal pictures give equal files
    mono.setDotsPerMeterX(image.dotsPerMeterX());
    mono.setDotsPerMeterY(image.dotsPerMeterY());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            const bool isBlack = black ? black(colour) : (colour & 0xFFFFFF) == 0;
            mono.setPixel(x, y, isBlack ? 0 : 1);
        }
    }
    return mono;
}

QByteArray bitmapFileData(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    writer.write(fileForm(image));
    clearRowPadding(data);
    return data;
}

bool saveBitmapFile(const QImage& image, const QString& path, QString& error)
{
    const auto fail = [&](const QString& reason) {
        error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("the picture is empty"));
    // The same bytes as a program image carries: rows padded with zeros.
    const QByteArray data = bitmapFileData(image);
    if (data.isEmpty())
        return fail(QStringLiteral("the picture cannot be written as a bitmap"));
    return files::writeUserFile(path, data, error);
}

bool readPicture(const QByteArray& data, QImage& image, QString& error)
{
    if (!checkWhole(data, error))
        return false;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const AllocationLimit limit(int(PicturePixelLimit * 4 / (1024 * 1024)));
    const QSize size = reader.size();
    if (size.isValid() && !withinLimits(size)) {
        error = QStringLiteral("the picture is too large (%1 x %2)").arg(size.width()).arg(size.height());
        return false;
    }
    return decode(reader, image, error);
}

bool readPictureFile(const QString& path, QImage& image, QString& error)
{
    QByteArray data;
    if (!files::readUserFile(path, data, error, PictureFileLimit, files::Empty::Refused))
        return false;
    if (!readPicture(data, image, error)) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error);
        return false;
    }
    return true;
}

bool readImportPicture(const QString& path, QImage& image, QSize& size, QString& error)
{
    const auto fail = [&](const QString& reason) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    QByteArray data;
    if (!files::readUserFile(path, data, error, PictureFileLimit, files::Empty::Refused))
        return false;
    QString reason;
    if (!checkWhole(data, reason))
        return fail(reason);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const AllocationLimit limit(ImportDecodeLimitMB);
    // The size the file gives, read from its header without decoding it.
    const QSize full = reader.size();
    const qint64 pixels = full.isValid() ? qint64(full.width()) * full.height() : 0;
    if (pixels > ImportPixelLimit || full.width() > PictureSideLimit || full.height() > PictureSideLimit)
        return fail(
            QStringLiteral("the picture is too large to import: at most %1 megapixels and %2 pixels a "
                           "side (it is %3 x %4)")
                .arg(ImportPixelLimit / 1000000)
                .arg(PictureSideLimit)
                .arg(full.width())
                .arg(full.height()));
    // Bits a pixel of the decoded picture; 0 when the reader cannot tell before decoding. Asked only
    // of a reader that could read the picture's header: for a JPEG whose header it cannot read, Qt's
    // reader answers with an undefined value.
    const QImage::Format format = full.isValid() ? reader.imageFormat() : QImage::Format_Invalid;
    const int formatBits = format > QImage::Format_Invalid && format < QImage::NImageFormats
                               ? QImage::toPixelFormat(format).bitsPerPixel()
                               : 0;
    QSize reduced;
    if (pixels > ImportWholePixels) {
        reduced = full.scaled(ImportDecodeSide, ImportDecodeSide, Qt::KeepAspectRatio).expandedTo({1, 1});
        // Reduced while it is decoded only when it comes out in 32 bits a pixel, as the PNG and
        // JPEG readers reduce it. Other pictures the readers decode whole before they reduce them,
        // those of fewer bits made 32-bit whole on the way: such a picture is decoded whole here,
        // within the limit, and reduced after without that copy.
        if (formatBits == 32)
            reader.setScaledSize(reduced);
    }
    QImage read;
    if (!decode(reader, read, reason)) {
        // A reader that had to decode the picture whole was refused more memory than the limit.
        const int bits = formatBits > 0 ? formatBits : 32;
        const qint64 limitBytes = qint64(ImportDecodeLimitMB) * 1024 * 1024;
        if (pixels * bits / 8 > limitBytes)
            return fail(
                QStringLiteral("the picture is too large to import: at most %1 megapixels for a picture "
                               "of this kind (it is %2 x %3)")
                    .arg(limitBytes * 8 / bits / 1000000)
                    .arg(full.width())
                    .arg(full.height()));
        return fail(reason);
    }
    if (reduced.isValid() && read.size() != reduced)
        read = read.scaled(reduced, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    image = read;
    size = full.isValid() ? full : read.size();
    return true;
}

} // namespace lumetra::graphics
