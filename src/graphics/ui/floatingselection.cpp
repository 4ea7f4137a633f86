#include "floatingselection.h"

#include "imageops.h"

#include <QPainter>
#include <QPen>

namespace lumetra::graphics {

QImage FloatingSelection::Clip(const QImage& image) const
{
    if (Floating())
        return Picture;
    return CropImage(image, Rect);
}

void FloatingSelection::Lift(const QImage& image)
{
    Rect = Rect.intersected(image.rect());
    Picture = CropImage(image, Rect);
    Hole = Rect;
}

void FloatingSelection::PutDown(QImage& image, const QColor& back) const
{
    QPainter painter(&image);
    if (!Hole.isEmpty())
        painter.fillRect(Hole, back);
    if (Floating())
        painter.drawImage(Rect.topLeft(), Picture);
}

void FloatingSelection::Paint(QPainter& painter, const QColor& back) const
{
    if (!Hole.isEmpty())
        painter.fillRect(Hole, back);
    if (Floating())
        painter.drawImage(Rect.topLeft(), Picture);
    // A frame one view pixel wide just outside the area, dark dashes on light.
    QPen light(Qt::white, 0);
    QPen dashes(Qt::black, 0, Qt::DashLine);
    const QRectF frame(Rect);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(light);
    painter.drawRect(frame);
    painter.setPen(dashes);
    painter.drawRect(frame);
}

} // namespace lumetra::graphics
