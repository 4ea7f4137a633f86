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

// The picture import fits a picture into a sign of a few hundred pixels: a photograph need not be
// decoded whole. It takes pictures of at most ImportPixelLimit pixels and PictureSideLimit a side;
// those of at most ImportWholePixels are decoded whole, larger ones reduced to fit ImportDecodeSide
// a side, and no reader may take more than ImportDecodeLimitMB megabytes (a grey picture of 18
// megapixels is decoded through 32 bits a pixel), so that importing any picture stays within about
// a hundred megabytes.
constexpr qint64 ImportPixelLimit = 64'000'000;
constexpr qint64 ImportWholePixels = 4'000'000;
constexpr int ImportDecodeSide = 1024;
constexpr int ImportDecodeLimitMB = 96;

// Reads a picture file to import: `image` is the picture, reduced when it is large, and `size` the
// size the file gives it. The refusals of readPictureFile, and "PATH: the picture is too large to
// import: at most 64 megapixels and 20000 pixels a side (it is W x H)" or, for a picture that must
// be decoded whole, "... at most N megapixels for a picture of this kind (it is W x H)".
bool readImportPicture(const QString& path, QImage& image, QSize& size, QString& error);

} // namespace lumetra::graphics
