/*
 * Canvas operations for the drawing surface: the picture operations return Format_RGB888 through
 * toRgb24, and cornersRect gives the rectangle two drag corners span.
 */
#include "imageops.h"

#include <algorithm>
#include <cstring>

namespace lumetra::graphics {

QImage toRgb24(const QImage& image)
{
    if (image.isNull())
        return {};
    if (image.format() == QImage::Format_RGB888)
        return image;
    return image.convertToFormat(QImage::Format_RGB888);
}

QImage resizeImage(const QImage& image, int width, int height, HorizontalAlign horz, VerticalAlign vert,
                   const QColor& back)
{
    // Sides below 1 become 1, so the canvas is never null.
    QImage result(std::max(width, 1), std::max(height, 1), QImage::Format_RGB888);
    result.fill(back);
    const QImage source = toRgb24(image);
    if (source.isNull())
        return result;
    // Anchor 0 is left or top, 1 the centre, anything else right or bottom. Centring 5 pixels in
    // 10 gives 2; a picture 300 wide centred on 288 gets -6 and loses 6 columns on each side.
    const auto offset = [](int anchor, int size, int old) {
        switch (anchor) {
        case 0:
            return 0;
        case 1:
            return (size - old) / 2;
        default:
            return size - old;
        }
    };
    const int dx = offset(horz, result.width(), source.width());
    const int dy = offset(vert, result.height(), source.height());
    // The part of the old picture that lands on the new canvas, in the new canvas's coordinates.
    const QRect placed = QRect(dx, dy, source.width(), source.height()).intersected(result.rect());
    for (int y = placed.top(); y <= placed.bottom(); ++y)
        std::memcpy(result.scanLine(y) + placed.left() * 3,
                    source.constScanLine(y - dy) + (placed.left() - dx) * 3, size_t(placed.width()) * 3);
    return result;
}

QImage resampleImage(const QImage& image, int width, int height, bool smoothing)
{
    if (image.isNull())
        return {};
    return toRgb24(image.scaled(std::max(width, 1), std::max(height, 1), Qt::IgnoreAspectRatio,
                                smoothing ? Qt::SmoothTransformation : Qt::FastTransformation));
}

QRect cornersRect(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QImage cropImage(const QImage& image, const QRect& rect)
{
    // normalized() lets a rectangle given with its corners swapped still crop.
    const QRect inside = rect.normalized().intersected(image.rect());
    if (inside.isEmpty())
        return {};
    return toRgb24(image.copy(inside));
}

} // namespace lumetra::graphics
