#pragma once

#include "tcustomdrawer.h"

#include <QColor>
#include <QImage>
#include <QRect>

class QPainter;

namespace lumetra::graphics {

// The selection tool's area, kept on the surface. At first it only marks pixels of the picture;
// once moved (or pasted) it floats: it carries its own pixels above the picture until it is put
// down, and a moved area leaves a hole of back colour where it was lifted from.
class FloatingSelection : public DrawerObject {
public:
    QRect Rect;     // where the area is, in picture pixels
    QImage Picture; // the floating pixels; null while the area only marks the picture
    QRect Hole;     // where they were lifted from; empty for a pasted picture

    bool isFloating() const { return !Picture.isNull(); }
    // The selected pixels: the floating ones, or the picture's inside the area.
    QImage clip(const QImage& image) const;
    // Lifts the marked pixels off `image` (the picture itself stays as it is until put down).
    void lift(const QImage& image);
    // Fills the hole with `back` and draws the floating pixels into `image`.
    void putDown(QImage& image, const QColor& back) const;
    // Shows the area in picture coordinates: the hole, the floating pixels, a dashed frame.
    void paint(QPainter& painter, const QColor& back) const;
};

} // namespace lumetra::graphics
