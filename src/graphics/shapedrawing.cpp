/*
 * Draws the editor's tools into a QImage. drawDot stamps a round pen tip, and drawLine walks the
 * line with walkLine, stamping that tip at each pixel for widths over one. drawPolyline joins the
 * points with drawLine. drawShape draws through QPainter along the centres of the outer pixels,
 * unless the shape is one pixel thick.
 */
#include "shapedrawing.h"

#include "drawops.h"
#include "imageops.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace lumetra::graphics {

namespace {

QPen toolPen(const QColor& colour, int width)
{
    width = std::max(width, 1);
    // A width of 1 uses square caps and miter joins; thicker pens get round caps and joins.
    if (width == 1)
        return QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Pixel (x, y) covers [x, x + 1); a line through pixel centres lands on exactly those pixels.
QPointF Centre(QPoint p)
{
    return QPointF(p.x() + 0.5, p.y() + 0.5);
}

} // namespace

void drawDot(QImage& image, QPoint at, const QColor& colour, int width)
{
    width = std::max(width, 1);
    // A round pen tip: the pixels whose centres lie well inside the circle of diameter `width`, so
    // that 3 makes a plus, 5 a disc without its corners, 2 a square.
    const double radius = width / 2.0;
    // For width 3: the radius is 1.5, the limit is 2.25 - 0.75 = 1.5 and the middle is 1. Corners,
    // at a squared distance of 2, fall out, while edges, at 1, stay, which makes a plus.
    const double limit = radius * radius - radius / 2;
    const double middle = (width - 1) / 2.0;
    // An even width sits one pixel further right and down: width 2 at (5,5) covers x 5..6.
    const int left = at.x() - width / 2 + (width % 2 == 0 ? 1 : 0);
    const int top = at.y() - width / 2 + (width % 2 == 0 ? 1 : 0);
    for (int j = 0; j < width; ++j)
        for (int i = 0; i < width; ++i) {
            const double dx = i - middle, dy = j - middle;
            const QPoint p(left + i, top + j);
            // Widths 1 and 2 skip the circle test. Each pixel is clipped to the image, so a dot at
            // the edge draws only in part.
            if ((width <= 2 || dx * dx + dy * dy <= limit) && image.rect().contains(p))
                image.setPixelColor(p, colour);
        }
}

void drawLine(QImage& image, QPoint from, QPoint to, const QColor& colour, int width)
{
    if (width <= 1) {
        walkLine(from, to, [&](int x, int y) {
            if (image.rect().contains(x, y))
                image.setPixelColor(x, y, colour);
        });
        return;
    }
    walkLine(from, to, [&](int x, int y) { drawDot(image, QPoint(x, y), colour, width); });
}

void drawPolyline(QImage& image, const QList<QPoint>& points, const QColor& colour, int width)
{
    // A single point still leaves a dot; an empty list draws nothing.
    if (points.size() == 1)
        drawDot(image, points.first(), colour, width);
    for (qsizetype k = 1; k < points.size(); ++k)
        drawLine(image, points[k - 1], points[k], colour, width);
}

void drawShape(QImage& image, Shape shape, QPoint from, QPoint to, const QColor& colour, int width)
{
    const QRect pixels = cornersRect(from, to);
    // A shape only one pixel wide or high is drawn as a straight line from corner to corner, not
    // through QPainter.
    if (pixels.width() == 1 || pixels.height() == 1) {
        drawLine(image, pixels.topLeft(), pixels.bottomRight(), colour, width);
        return;
    }
    // Through the centres of the outermost pixels.
    const QRectF path(Centre(pixels.topLeft()), Centre(pixels.bottomRight()));
    QPainter painter(&image);
    painter.setPen(toolPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    switch (shape) {
    case Shape::Rectangle:
        painter.drawRect(path);
        break;
    case Shape::RoundedRectangle: {
        // The corner radius is a quarter of the shorter side, and at least 2: a path of 40 by 12
        // gets a radius of 3.
        const double radius = std::max(2.0, std::min(path.width(), path.height()) / 4);
        painter.drawRoundedRect(path, radius, radius);
        break;
    }
    case Shape::Ellipse:
        painter.drawEllipse(path);
        break;
    }
}

QRect polylineBounds(const QList<QPoint>& points, int width)
{
    QRect bounds;
    for (QPoint p : points)
        bounds |= QRect(p, QSize(1, 1));
    // The margin is half the pen plus one pixel: a width of 5 pads each side by 3.
    const int margin = std::max(width, 1) / 2 + 1;
    return bounds.adjusted(-margin, -margin, margin, margin);
}

} // namespace lumetra::graphics
