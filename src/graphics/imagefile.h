#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace lumetra::graphics {

// Reads a picture of any format Qt reads, within the size limits of outside pictures; a null
// image when the file is missing, empty, not a picture, cut short, damaged or too large.
QImage readImageFile(const QString& fileName);

// The format Qt writes for a file name's extension ("png", "bmp", "jpg" ...), or empty when Qt
// writes no picture of that kind.
QByteArray writableFormatOf(const QString& fileName);

// Whether a picture may be written at `fileName`: `format` is given or its extension names a kind
// Qt writes, and what stands there may be replaced. False with "Cannot write PATH: REASON" or the
// files layer's words.
bool checkPictureTarget(const QString& fileName, QString& error, const QByteArray& format = {});

// Writes a picture whole or not at all, through the files layer (a device or a FIFO is never
// written). `format` as Qt names it ("bmp", "png", "jpg"); empty takes it from the file's
// extension. `quality` 0..100 for the formats that have one, -1 for the format's default. False
// with "Cannot write PATH: REASON", an extension Qt writes no picture of among the reasons.
bool writePictureFile(const QImage& image, const QString& fileName, QString& error,
                      const QByteArray& format = {}, int quality = -1);
bool writeImageFile(const QImage& image, const QString& fileName, const QByteArray& format = {},
                    int quality = -1);

} // namespace lumetra::graphics
