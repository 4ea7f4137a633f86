#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace lumetra::graphics {

// Where the old picture stays when the canvas changes size.
enum HorizontalAlign { haLeft, haCenter, haRight };
enum VerticalAlign { vaTop, vaCenter, vaBottom };

// The drawing surface works on 24-bit pictures only: any depth, palette or alpha comes back as
// `QImage::Format_RGB888` with the colours it showed. A null image stays null.
QImage toRgb24(const QImage& image);
// A canvas of width x height filled with `back`, the old picture placed on it by the anchors (cut
// where it does not fit). A centred picture sits at (new - old) / 2, rounded toward zero.
QImage resizeImage(const QImage& image, int width, int height, HorizontalAlign horz, VerticalAlign vert,
                   const QColor& back);
// The picture scaled to width x height; with smoothing the colours are blended, without it every
// pixel takes the colour of its nearest source pixel.
QImage resampleImage(const QImage& image, int width, int height, bool smoothing);
// The rectangle with corners `a` and `b`, both inside it, whichever way they lie.
QRect cornersRect(QPoint a, QPoint b);
// The part of the picture inside `rect`; a null image when they do not meet.
QImage cropImage(const QImage& image, const QRect& rect);

} // namespace lumetra::graphics
