/*
 * Moves a rectangular part of an image. lift clips Rect to the image, copies that area into
 * Picture and marks it as Hole. putDown and paint fill Hole with the background and, while
 * floating, draw Picture at Rect's top-left. paint also draws a frame around Rect.
 */
#include "floatingselection.h"

#include "imageops.h"

#include <QPainter>
#include <QPen>

namespace lumetra::graphics {

QImage FloatingSelection::clip(const QImage& image) const
{
    if (isFloating())
        return Picture;
    return cropImage(image, Rect);
}

void FloatingSelection::lift(const QImage& image)
{
    Rect = Rect.intersected(image.rect());
    Picture = cropImage(image, Rect);
    Hole = Rect;
}

void FloatingSelection::putDown(QImage& image, const QColor& back) const
{
    QPainter painter(&image);
    if (!Hole.isEmpty())
        painter.fillRect(Hole, back);
    if (isFloating())
        painter.drawImage(Rect.topLeft(), Picture);
}

void FloatingSelection::paint(QPainter& painter, const QColor& back) const
{
    if (!Hole.isEmpty())
        painter.fillRect(Hole, back);
    if (isFloating())
        painter.drawImage(Rect.topLeft(), Picture);
    // A frame one view pixel wide just outside the area, dark dashes on light.
    QPen light(Qt::white, 0);
    QPen dashes(Qt::black, 0, Qt::DashLine);
    const QRectF frame(Rect);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(light);
    // A solid white rectangle goes under the black dashes, so the gaps between them show white.
    painter.drawRect(frame);
    painter.setPen(dashes);
    painter.drawRect(frame);
}

} // namespace lumetra::graphics
