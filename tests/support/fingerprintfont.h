#pragma once

#include "ledfont.h"

#include <QImage>

namespace lumetra::testing {

// A font in which every glyph draws its own number: row 0 holds the low six bits, row 1 the high
// two, row 2 is always lit. Reading a character cell back tells which glyph was drawn there, in
// which colour, and whether anything at all was drawn.
inline ledfont::LedFont fingerprintFont()
{
    QByteArray data(ledfont::LedFont::FileSize, '\0');
    for (int g = 0; g < ledfont::LedFont::GlyphCount; ++g) {
        data[g * 8 + 0] = char(g & 0x3F);
        data[g * 8 + 1] = char(g >> 6);
        data[g * 8 + 2] = char(0x3F);
    }
    return ledfont::LedFont(data);
}

// The glyph drawn at (left, top) at size 1 with lit pixels in `on`; -1 when the cell holds no
// fingerprint (nothing drawn, or drawn in another colour).
inline int glyphAt(const QImage& image, int left, int top, QRgb on = qRgb(0, 0, 0))
{
    const auto lit = [&](int column, int row) {
        const QPoint p(left + column, top + row);
        return image.rect().contains(p) && image.pixel(p) == on;
    };
    for (int column = 0; column < ledfont::LedFont::GlyphWidth; ++column)
        if (!lit(column, 2))
            return -1;
    int glyph = 0;
    for (int column = 0; column < ledfont::LedFont::GlyphWidth; ++column)
        glyph |= (lit(column, 0) ? 1 : 0) << column;
    for (int column = 0; column < 2; ++column)
        glyph |= (lit(column, 1) ? 1 : 0) << (6 + column);
    return glyph;
}

// The glyphs of `count` cells from (left, top), as the characters they stand for (a glyph the
// fingerprint cannot be read from is '#').
inline QByteArray textAt(const QImage& image, int left, int top, int count, QRgb on = qRgb(0, 0, 0))
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        const int glyph = glyphAt(image, left + i * ledfont::LedFont::GlyphWidth, top, on);
        text.append(glyph < 0 ? '#' : char(glyph));
    }
    return text;
}

} // namespace lumetra::testing
