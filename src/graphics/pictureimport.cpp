/*
 * Turns a picture into the display-sized image the import shows. load flattens transparency onto
 * white and keeps the picture's size in its file. fit picks a size delta by powers of two, and
 * Move sets the offset. Redraw resamples the source to pictureSize, reduces its colours and paints
 * it at the offset on white; the resample is cached until the size changes.
 */
#include "pictureimport.h"

#include "bitmapfile.h"
#include "imageops.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lumetra::graphics {

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Yellow = qRgb(255, 255, 0);

// A picture with transparent parts shows them on white, as the display's background is.
QImage onWhite(const QImage& picture)
{
    // Only a picture with alpha is painted onto a white canvas, so its transparent parts turn
    // white.
    if (!picture.hasAlphaChannel())
        return toRgb24(picture);
    QImage flat(picture.size(), QImage::Format_RGB888);
    flat.fill(White);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

QRgb reduceRedGreen(QRgb colour, int red, int green)
{
    const bool r = qRed(colour) >= red;
    const bool g = qGreen(colour) >= green;
    // Each channel is thresholded on its own: red 200 and green 50, against thresholds of 127,
    // give Red.
    return r ? (g ? Yellow : Red) : (g ? Green : Black);
}

QRgb reverseRedGreen(QRgb colour)
{
    // Swaps black with yellow and red with green; any other colour passes unchanged.
    switch (colour & 0xFFFFFF) {
    case Black & 0xFFFFFF:
        return Yellow;
    case Yellow & 0xFFFFFF:
        return Black;
    case Red & 0xFFFFFF:
        return Green;
    case Green & 0xFFFFFF:
        return Red;
    default:
        return colour;
    }
}

} // namespace

bool PictureImport::Open(const QString& path, QString& error)
{
    // The suffix is checked before anything is read, so a refused video leaves the loaded picture
    // as it was.
    if (QFileInfo(path).suffix().compare(QLatin1String("avi"), Qt::CaseInsensitive) == 0) {
        error = QStringLiteral("Formato non supportato");
        return false;
    }
    QImage picture;
    QSize size;
    if (!readImportPicture(path, picture, size, error))
        return false;
    load(picture, size);
    return true;
}

void PictureImport::load(const QImage& picture)
{
    load(picture, picture.size());
}

void PictureImport::load(const QImage& picture, QSize size)
{
    source_ = onWhite(picture);
    sourceSize_ = size;
    // Clearing the cache forces a new resample even when the new picture has the old one's size.
    resampled_ = QImage();
    fit();
    Move(Centre);
}

void PictureImport::fit()
{
    if (source_.isNull() || display_.isEmpty())
        return;
    int width = sourceSize_.width();
    int height = sourceSize_.height();
    if (width <= display_.width() && height <= display_.height()) {
        // On a 64x32 display, a 20x10 source doubles to 40x20 and stops, because 80 exceeds 64,
        // giving a delta of 20. A 200x50 source halves with integer division to 100x25 and then
        // 50x12, giving a delta of -150.
        while (width * 2 <= display_.width() && height * 2 <= display_.height()) {
            width *= 2;
            height *= 2;
        }
    } else {
        while (width > display_.width() || height > display_.height()) {
            width /= 2;
            height /= 2;
        }
    }
    delta_ = width - sourceSize_.width();
}

QSize PictureImport::pictureSize() const
{
    if (source_.isNull())
        return {};
    // The height follows the file's proportions: a 200x50 source with a delta of -150 is 50 wide
    // and 13 high, 12.5 rounded.
    const int width = std::max(sourceSize_.width() + delta_, 1);
    const int height =
        std::max(int(std::lround(double(sourceSize_.height()) * width / sourceSize_.width())), 1);
    return {width, height};
}

void PictureImport::changeSize(int change)
{
    if (source_.isNull())
        return;
    // The lower bound keeps the width, sourceSize_.width() + delta_, at one pixel or more.
    delta_ = std::max(delta_ + change, 1 - sourceSize_.width());
}

int PictureImport::Step(int value)
{
    // Any value outside StepMinimum..StepMaximum-1, StepMaximum included, moves by one pixel.
    return value >= StepMinimum && value < StepMaximum ? value : 1;
}

void PictureImport::Move(Direction direction, int stepValue)
{
    const int step = Step(stepValue);
    switch (direction) {
    case Centre: {
        const QSize picture = pictureSize();
        // A picture larger than the display gets a negative offset, so its middle shows.
        offset_ =
            QPoint((display_.width() - picture.width()) / 2, (display_.height() - picture.height()) / 2);
        break;
    }
    case Right:
        offset_.rx() += step;
        break;
    case Down:
        offset_.ry() += step;
        break;
    case Left:
        offset_.rx() -= step;
        break;
    case Up:
        offset_.ry() -= step;
        break;
    }
}

QImage PictureImport::reducedPicture() const
{
    if (source_.isNull())
        return {};
    const QSize size = pictureSize();
    // The size comparison is the only check on the cache, so a new source must clear resampled_,
    // as load does.
    if (resampled_.size() != size)
        resampled_ = resampleImage(source_, size.width(), size.height(), true);
    QImage picture = resampled_;
    if (mode_ == FullColour)
        return picture;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb colour = picture.pixel(x, y);
            QRgb reduced;
            if (mode_ == RedGreen) {
                reduced = reduceRedGreen(colour, red_, green_);
                if (reverse_)
                    reduced = reverseRedGreen(reduced);
            } else {
                // Darker than the threshold is black; reversed, white and black change places.
                reduced = (qGray(colour) < red_) != reverse_ ? Black : White;
            }
            picture.setPixel(x, y, reduced);
        }
    }
    return picture;
}

QImage PictureImport::Redraw() const
{
    if (source_.isNull() || display_.isEmpty())
        return {};
    QImage composed(display_, QImage::Format_RGB888);
    composed.fill(White);
    {
        QPainter painter(&composed);
        // The painter must finish before the image is converted, hence the inner scope. Parts of
        // the picture outside the display are clipped.
        painter.drawImage(offset_, reducedPicture());
    }
    // Only monochrome is converted to 1 bit; the other modes stay 24-bit.
    if (mode_ == Monochrome)
        return toMonoBitmap(composed);
    return composed;
}

} // namespace lumetra::graphics
