#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

#include <functional>

namespace lumetra::graphics {

// The brush styles a fill can take, in the order of the fill tool's `Mode`. The hatches are 8
// pixels apart, anchored at the picture's top-left corner; a clear brush paints nothing.
enum BrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
constexpr int BrushStyleCount = bsDiagCross + 1;
// Whether the brush paints pixel (x, y).
bool brushCovers(int style, int x, int y);

// Fills the area of `seed`'s colour that reaches `seed` through left, right, up and down
// neighbours with `colour` in `style`. Other pixels, also of the same colour, are left alone.
// False when nothing changed (the seed outside the picture, a clear brush, the area already solid
// in that colour). `image` is a 24-bit picture.
bool floodFill(QImage& image, QPoint seed, const QColor& colour, int style);

// Calls `visit` for every pixel of the straight path from `from` to `to`, both ends included, in
// order (Bresenham's walk).
void walkLine(QPoint from, QPoint to, const std::function<void(int x, int y)>& visit);

// Paints a square of side `size` centred on every point of the straight path from `from` to `to`
// (both included), as the eraser and the brush do.
void stampSquares(QImage& image, QPoint from, QPoint to, int size, const QColor& colour);

// The spray patterns: one strip of square cells, black dots on white, side = the strip's height;
// pattern n starts at x = n x side. Generated from a fixed seed, so every run sprays alike.
const QImage& sprayStrip();
int sprayPatternCount();
// Sets, for every non-white pixel of pattern `pattern`, the picture's pixel at (at.x + column -
// side / 2, at.y + row - side / 2) to `colour`. An unknown pattern sprays pattern 0.
void sprayStamp(QImage& image, int pattern, QPoint at, const QColor& colour);

} // namespace lumetra::graphics
