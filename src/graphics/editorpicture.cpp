/*
 * Converts between the drawing surface's red-on-grey picture and 1-bit bitmaps: ToEditor paints a
 * source bitmap's black pixels lit, and FromEditor maps pixels of exactly the lit colour back to
 * one of the two bitmap colours.
 */
#include "editorpicture.h"

#include "bitmapfile.h"

namespace lumetra::graphics {

QImage ToEditor(const QImage& source, const QImage& current, QSize display, bool whole, bool reverse)
{
    const QRgb lit = reverse ? UnlitColor : LitColor;
    const QRgb unlit = reverse ? LitColor : UnlitColor;
    QImage picture(display, QImage::Format_RGB888);
    picture.fill(QColor::fromRgb(UnlitColor));
    // Without `whole` the current picture is copied first, as far as it overlaps `display`, so
    // that the lit pixels written below land on it.
    if (!whole && !current.isNull()) {
        const QImage base = current.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < qMin(display.height(), base.height()); ++y)
            for (int x = 0; x < qMin(display.width(), base.width()); ++x)
                picture.setPixel(x, y, base.pixel(x, y));
    }
    if (source.isNull())
        return picture;
    for (int y = 0; y < display.height(); ++y) {
        for (int x = 0; x < display.width(); ++x) {
            const bool inside = x < source.width() && y < source.height();
            // Alpha is masked off, so any pixel whose colour is 0 counts as black; a pixel beyond
            // the source is not black, and with `reverse` it therefore comes out lit.
            const bool black = inside && (source.pixel(x, y) & 0xFFFFFF) == 0;
            const QRgb colour = black ? lit : unlit;
            if (whole || colour == LitColor)
                picture.setPixel(x, y, colour);
        }
    }
    return picture;
}

QImage FromEditor(const QImage& picture, bool light)
{
    if (picture.width() == 0 || picture.height() == 0)
        return {};
    // In the 1-bit bitmap black is index 0: a lit pixel is black unless it goes to the display.
    return toMonoBitmap(picture, [light](QRgb colour) { return (colour == LitColor) != light; });
}

} // namespace lumetra::graphics
