#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

namespace lumetra::graphics {

// Pictures the program reads are outside input: these bounds keep a lying header from asking for
// a giant allocation. Far beyond any sign (288 x 80) and any photograph one would import.
constexpr int PictureSideLimit = 20000;
constexpr qint64 PicturePixelLimit = 64LL * 1024 * 1024;
constexpr qint64 PictureFileLimit = 64LL * 1024 * 1024;

// A 1-bit bitmap (Format_Mono) with the colour table [black, white]: index 0 is black, index 1
// (a set bit in the file) is white. `black` tells which pixels of `image` are black; by default
// the pure black ones.
QImage toMonoBitmap(const QImage& image, const std::function<bool(QRgb)>& black = {});

// Writes the picture as a BMP, atomically. A 1-bit picture is written as a true 1-bit bitmap with
// the colour table [black, white], whatever order its own table had, so that its pixel rows start
// at byte 62 and white is a set bit. False with a message that names the file.
bool saveBitmapFile(const QImage& image, const QString& path, QString& error);
// The picture as BMP bytes, as saveBitmapFile writes them.
QByteArray bitmapFileData(const QImage& image);

// Reads a picture in any format Qt reads. Colours are read through pixel(), never raw palette
// indices: a file may hold its palette in either order. False with a message for a file that is
// not a picture, is cut short (pictureCutShort), is damaged, or is larger than the limits above;
// readPictureFile refuses an empty file too, and names the file.
bool readPicture(const QByteArray& data, QImage& image, QString& error);
bool readPictureFile(const QString& path, QImage& image, QString& error);

} // namespace lumetra::graphics
