#pragma once

#include <QImage>
#include <QSize>

namespace lumetra::graphics {

// The three forms of an image page's picture: on the drawing surface a lit LED is pure red and an
// unlit one dark grey (any colour but exactly the lit one counts as unlit); in an image page file
// it is a 1-bit bitmap, lit black and unlit white; to the display it goes lit white.
inline constexpr QRgb LitColor = 0xFFFF0000;   // red
inline constexpr QRgb UnlitColor = 0xFF303030; // dark grey

// The surface's picture for a bitmap: `display` in size, 24-bit. With `whole` every pixel is
// written, starting from a blank picture; without it only the lit pixels are laid over `current`.
// A black source pixel is lit, any other unlit (the other way round with `reverse`). With no
// source every pixel is unlit.
QImage ToEditor(const QImage& source, const QImage& current, QSize display, bool whole, bool reverse);

// The 1-bit bitmap of the surface's picture: a pixel of exactly the lit colour becomes white with
// `light` (as the display takes it) or black (as image page files hold it), every other pixel the
// other colour. A null image when the picture has no width or no height.
QImage FromEditor(const QImage& picture, bool light);

} // namespace lumetra::graphics
