#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace lumetra::graphics {

// Writes a picture whole or not at all. `format` as Qt names it ("bmp", "png", "jpg"); empty
// takes it from the file's extension. `quality` 0..100 for the formats that have one, -1 for
// the format's default.
// Reads a picture of any format Qt reads, within the size limits of outside pictures; a null
// image when the file is missing, not a picture, damaged or too large.
QImage ReadImageFile(const QString& fileName);

bool WriteImageFile(const QImage& image, const QString& fileName, const QByteArray& format = {}, int quality = -1);

} // namespace lumetra::graphics
