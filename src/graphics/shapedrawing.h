#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

namespace lumetra::graphics {

// The outlines the drawing tools leave on a picture, drawn without smoothing, so that every pixel
// is either the drawing colour or untouched. Pens of width 1 are one pixel wide; wider pens are
// round. Points are picture pixels; both ends of a line and both corners of a shape are part of it.
enum class Shape { Rectangle, RoundedRectangle, Ellipse };

void drawDot(QImage& image, QPoint at, const QColor& colour, int width);
void drawLine(QImage& image, QPoint from, QPoint to, const QColor& colour, int width);
void drawPolyline(QImage& image, const QList<QPoint>& points, const QColor& colour, int width);
// The shape inside the rectangle with corners `from` and `to`.
void drawShape(QImage& image, Shape shape, QPoint from, QPoint to, const QColor& colour, int width);
// The pixels a polyline of that width can touch.
QRect polylineBounds(const QList<QPoint>& points, int width);

} // namespace lumetra::graphics
