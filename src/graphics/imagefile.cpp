/*
 * Picture files for the program: reading goes through readPictureFile and its size limits, while
 * writing first checks the target, then encodes into memory with QImageWriter and hands the bytes
 * to the files layer. The wrappers readImageFile and writeImageFile drop the message.
 */
#include "imagefile.h"

#include "bitmapfile.h"
#include "userfile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

namespace lumetra::graphics {

QImage readImageFile(const QString& fileName)
{
    QImage image;
    QString error;
    return readPictureFile(fileName, image, error) ? image : QImage();
}

QByteArray writableFormatOf(const QString& fileName)
{
    QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    // The suffix is lowercased first and "jpeg" folded into "jpg", so "Photo.JPG" and "photo.jpeg"
    // both give "jpg".
    if (format == "jpeg")
        format = "jpg";
    return !format.isEmpty() && QImageWriter::supportedImageFormats().contains(format) ? format
                                                                                       : QByteArray();
}

bool checkPictureTarget(const QString& fileName, QString& error, const QByteArray& format)
{
    // A given format skips the extension test, so a name like "out" is accepted with format "png".
    if (format.isEmpty() && writableFormatOf(fileName).isEmpty()) {
        const QString suffix = QFileInfo(fileName).suffix();
        error =
            QStringLiteral("Cannot write %1: %2")
                .arg(QDir::toNativeSeparators(fileName),
                     suffix.isEmpty()
                         ? QStringLiteral(
                               "the name has no extension to tell the kind of picture (.bmp, .png, .jpg ...)")
                         : QStringLiteral("no picture is written as .%1 (.bmp, .png, .jpg ... are)")
                               .arg(suffix));
        return false;
    }
    return files::checkWritableTarget(fileName, error);
}

bool writePictureFile(const QImage& image, const QString& fileName, QString& error, const QByteArray& format,
                      int quality)
{
    if (image.isNull()) {
        error =
            QStringLiteral("Cannot write %1: the picture is empty").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    // Refused before the work of encoding.
    if (!checkPictureTarget(fileName, error, format))
        return false;
    // Encoding into memory first means a failed encoding leaves the target untouched; only
    // finished bytes reach writeUserFile.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // An empty format comes from the extension, which checkPictureTarget has already found to be
    // one Qt writes.
    QImageWriter writer(&buffer, format.isEmpty() ? writableFormatOf(fileName) : format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        error = QStringLiteral("Cannot write %1: %2")
                    .arg(QDir::toNativeSeparators(fileName), writer.errorString());
        return false;
    }
    return files::writeUserFile(fileName, data, error);
}

bool writeImageFile(const QImage& image, const QString& fileName, const QByteArray& format, int quality)
{
    QString error;
    return writePictureFile(image, fileName, error, format, quality);
}

} // namespace lumetra::graphics
