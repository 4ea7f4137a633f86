/*
 * Pixel drawing for the 24-bit drawing surface: a span flood fill that paints its area solid or in
 * a hatch, a line walk that stamps squares along a path, and a spray that copies a fixed dot
 * pattern. The fill collects its whole area as row spans before it paints the pixels brushCovers
 * picks. The spray patterns are built once, on the first call of sprayStrip, and shared after.
 */
#include "drawops.h"

#include <QList>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace lumetra::graphics {

namespace {

// Pixels of a 24-bit picture, read and written in place.
QRgb valueAt(const QImage& image, int x, int y)
{
    // Bytes in R, G, B order, so the image must be Format_RGB888; x and y are not checked and must
    // lie inside it.
    const uchar* p = image.constScanLine(y) + x * 3;
    return qRgb(p[0], p[1], p[2]);
}

void put(QImage& image, int x, int y, QRgb colour)
{
    uchar* p = image.scanLine(y) + x * 3;
    p[0] = uchar(qRed(colour));
    p[1] = uchar(qGreen(colour));
    p[2] = uchar(qBlue(colour));
}

void fillRect(QImage& image, const QRect& rect, QRgb colour)
{
    // Clipping lets a square that hangs over an edge be stamped without any check by the caller.
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            put(image, x, y, colour);
}

constexpr int SpraySide = 16;
constexpr int SprayDots[] = {10, 18, 30, 48};

QImage buildSprayStrip()
{
    QImage strip(SpraySide * int(std::size(SprayDots)), SpraySide, QImage::Format_RGB888);
    strip.fill(Qt::white);
    quint32 state = 0x5EED2024u; // xorshift32: the same dots on every run
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    const int radius = SpraySide / 2;
    for (int n = 0; n < int(std::size(SprayDots)); ++n) {
        int placed = 0;
        // Dots land at random until the cell holds exactly that many: a point outside the circle
        // or one already black is drawn again. 193 cell pixels lie inside the circle, so even 48
        // dots always find room.
        while (placed < SprayDots[n]) {
            const int col = int(next() % SpraySide);
            const int row = int(next() % SpraySide);
            const int dx = col - radius, dy = row - radius;
            if (dx * dx + dy * dy >= radius * radius)
                continue; // a round spray, not a square one
            const int x = n * SpraySide + col;
            if (strip.pixel(x, row) == qRgb(0, 0, 0))
                continue;
            strip.setPixel(x, row, qRgb(0, 0, 0));
            ++placed;
        }
    }
    return strip;
}

} // namespace

// For a negative x - y the remainder is negative but still 0 on the line, so the diagonals run on
// across the picture: bsFDiagonal covers (3, 11), as 3 - 11 = -8. bsClear and unknown styles paint
// nothing.
bool brushCovers(int style, int x, int y)
{
    switch (style) {
    case bsSolid:
        return true;
    case bsHorizontal:
        return y % 8 == 0;
    case bsVertical:
        return x % 8 == 0;
    case bsFDiagonal:
        return (x - y) % 8 == 0;
    case bsBDiagonal:
        return (x + y) % 8 == 0;
    case bsCross:
        return x % 8 == 0 || y % 8 == 0;
    case bsDiagCross:
        return (x - y) % 8 == 0 || (x + y) % 8 == 0;
    default:
        return false;
    }
}

bool floodFill(QImage& image, QPoint seed, const QColor& colour, int style)
{
    if (!image.rect().contains(seed) || style < 0 || style >= BrushStyleCount || style == bsClear)
        return false;
    const QRgb target = valueAt(image, seed.x(), seed.y());
    const QRgb paint = colour.rgb();
    // A solid fill in the seed's own colour would change nothing; a hatch in that colour still
    // walks the area but writes no pixel and returns false.
    if (style == bsSolid && target == paint)
        return false;
    const int width = image.width();
    const int height = image.height();
    // Find the whole area first: a hatch leaves pixels of the old colour inside it.
    std::vector<bool> inArea(size_t(width) * height, false);
    const auto open = [&](int x, int y) {
        // Open means the target colour and in no span yet, so duplicate seeds left on the stack
        // fall away at the check below.
        return !inArea[size_t(y) * width + x] && valueAt(image, x, y) == target;
    };
    struct Span {
        int y, left, right;
    };
    std::vector<Span> spans;
    std::vector<QPoint> pending{seed};
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        if (!open(p.x(), p.y()))
            continue;
        int left = p.x(), right = p.x();
        while (left > 0 && open(left - 1, p.y()))
            --left;
        while (right < width - 1 && open(right + 1, p.y()))
            ++right;
        for (int x = left; x <= right; ++x)
            inArea[size_t(p.y()) * width + x] = true;
        spans.push_back({p.y(), left, right});
        for (int y : {p.y() - 1, p.y() + 1}) {
            if (y < 0 || y >= height)
                continue;
            // One seed per run of open pixels next to the span.
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool o = open(x, y);
                // A seed goes only where a run starts: a row reading open, open, shut, open along
                // the span gets seeds at its first and fourth pixels.
                if (o && !inRun)
                    pending.push_back({x, y});
                inRun = o;
            }
        }
    }
    bool changed = false;
    for (const Span& span : spans)
        for (int x = span.left; x <= span.right; ++x)
            if (brushCovers(style, x, span.y) && target != paint) {
                put(image, x, span.y, paint);
                changed = true;
            }
    return changed;
}

void walkLine(QPoint from, QPoint to, const std::function<void(int x, int y)>& visit)
{
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), sx = x < to.x() ? 1 : -1;
    const int dy = -std::abs(to.y() - y), sy = y < to.y() ? 1 : -1;
    // dy is kept negative and error measures the distance from the ideal line; each step moves
    // along x, along y or both. From (0,0) to (3,1) error starts at 2 and the walk visits (0,0),
    // (1,0), (2,1), (3,1).
    int error = dx + dy;
    for (;;) {
        visit(x, y);
        if (x == to.x() && y == to.y())
            break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void stampSquares(QImage& image, QPoint from, QPoint to, int size, const QColor& colour)
{
    size = std::max(size, 1);
    const QRgb paint = colour.rgb();
    // The square starts size / 2 left of and above each point: size 4 covers x - 2 to x + 1, size
    // 3 covers x - 1 to x + 1.
    walkLine(from, to,
             [&](int x, int y) { fillRect(image, QRect(x - size / 2, y - size / 2, size, size), paint); });
}

const QImage& sprayStrip()
{
    static const QImage strip = buildSprayStrip();
    return strip;
}

int sprayPatternCount()
{
    const QImage& strip = sprayStrip();
    // Cells are square, so 64 / 16 gives 4 patterns.
    return strip.width() / strip.height();
}

void sprayStamp(QImage& image, int pattern, QPoint at, const QColor& colour)
{
    const QImage& strip = sprayStrip();
    const int side = strip.height();
    if (pattern < 0 || pattern >= sprayPatternCount())
        pattern = 0;
    const QRgb paint = colour.rgb();
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            if (valueAt(strip, pattern * side + column, row) == qRgb(255, 255, 255))
                continue;
            // With side 16 the cell covers at - 8 to at + 7 on each axis; dots falling off the
            // picture are dropped.
            const int x = at.x() + column - side / 2;
            const int y = at.y() + row - side / 2;
            if (image.rect().contains(x, y))
                put(image, x, y, paint);
        }
}

} // namespace lumetra::graphics
