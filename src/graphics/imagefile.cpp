#include "imagefile.h"

#include "bitmapfile.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace lumetra::graphics {

QImage ReadImageFile(const QString& fileName)
{
    QImage image;
    QString error;
    return ReadPictureFile(fileName, image, error) ? image : QImage();
}

bool WriteImageFile(const QImage& image, const QString& fileName, const QByteArray& format, int quality)
{
    if (image.isNull())
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, format.isEmpty() ? QFileInfo(fileName).suffix().toLower().toLatin1() : format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace lumetra::graphics
