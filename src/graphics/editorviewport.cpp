/*
 * Arithmetic of the drawing surface's zoom and scroll, held as a plain value built from the four
 * figures. Every mapping multiplies or divides by scale_ / 100 and offsets by the scroll position.
 */
#include "editorviewport.h"

#include "zoom.h"

#include <algorithm>
#include <cmath>

namespace lumetra::graphics {

EditorViewport::EditorViewport(int scale, QSize picture, QSize view, QPoint scroll)
    : scale_(scale), picture_(picture), view_(view), scroll_(scroll)
{
}

QSize EditorViewport::contentSize() const
{
    // Rounded up: 81 pixels at 150% are 121.5 view pixels, so 122.
    const auto side = [this](int pixels) { return int(std::ceil(double(pixels) * scale_ / 100.0)); };
    return QSize(side(picture_.width()), side(picture_.height()));
}

QPoint EditorViewport::scrollMaximum() const
{
    const QSize content = contentSize();
    return QPoint(std::max(0, content.width() - view_.width()),
                  std::max(0, content.height() - view_.height()));
}

int EditorViewport::scrollStep() const
{
    // 8 view pixels below 200%, then 8 per whole hundred: 250% steps 16.
    return std::max(1, scale_ / 100) * 8;
}

QPoint EditorViewport::imagePoint(QPointF point) const
{
    // floor rather than truncation keeps points left of or above the picture at negative pixels.
    // At 400%, unscrolled view x 5.7 gives (5 + 0.5) x 100 / 400 = 1.375, so pixel 1.
    const double x = (std::floor(point.x()) + 0.5 + scroll_.x()) * 100.0 / scale_;
    const double y = (std::floor(point.y()) + 0.5 + scroll_.y()) * 100.0 / scale_;
    return QPoint(int(std::floor(x)), int(std::floor(y)));
}

QPointF EditorViewport::viewPoint(QPoint pixel) const
{
    return QPointF(pixel.x() * scale_ / 100.0 - scroll_.x(), pixel.y() * scale_ / 100.0 - scroll_.y());
}

QRectF EditorViewport::viewRect(const QRect& pixels) const
{
    // QRect's bottom-right is inclusive, so the next pixel's corner closes the rectangle.
    return QRectF(viewPoint(pixels.topLeft()), viewPoint(pixels.bottomRight() + QPoint(1, 1)));
}

QPoint EditorViewport::visibleOrigin() const
{
    return imagePoint(QPointF(0, 0));
}

QPoint EditorViewport::scrollKeepingMiddle(int newScale) const
{
    // The middle in picture pixels: unscrolled, with a view 200 wide at 100%, it is 100; at 200%
    // that point lies at 200, so the scroll becomes 100.
    const double middleX = (scroll_.x() + view_.width() / 2.0) * 100.0 / scale_;
    const double middleY = (scroll_.y() + view_.height() / 2.0) * 100.0 / scale_;
    return QPoint(int(std::lround(middleX * newScale / 100.0 - view_.width() / 2.0)),
                  int(std::lround(middleY * newScale / 100.0 - view_.height() / 2.0)));
}

int EditorViewport::fitScale(QSize client) const
{
    return scaleToFit(picture_, client);
}

} // namespace lumetra::graphics
