/*
 * Renders a bitmap as round LEDs. One dot image is made for a lit LED and one for an unlit LED,
 * each `pitch` pixels square. Each source pixel then copies one of them row by row, so the output
 * is `pitch` times the bitmap on each side.
 */
#include "ledlookimage.h"

#include <cmath>

namespace lumetra::graphics {

namespace {

QRgb mix(QRgb from, QRgb to, double amount)
{
    // Blends each channel on its own and rounds the result: an amount of 0.5 between 0 and 255
    // gives 128.
    const auto channel = [amount](int a, int b) { return int(std::lround(a + (b - a) * amount)); };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)),
                channel(qBlue(from), qBlue(to)));
}

// One LED of `pitch` x `pitch` pixels: a round dot of `colour` on the panel, its edge smoothed.
QImage ledDot(int pitch, QRgb colour, QRgb panel)
{
    QImage dot(pitch, pitch, QImage::Format_RGB32);
    const double centre = pitch / 2.0;
    const double radius = pitch * 0.42;
    for (int y = 0; y < pitch; ++y) {
        for (int x = 0; x < pitch; ++x) {
            const double distance = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
            // The dot's strength is how far the pixel centre lies inside the radius, clamped to
            // 0..1. With pitch 4 the radius is 1.68: pixel (1,1) is fully coloured, and (0,0),
            // about 2.12 from the centre, gets 0.06.
            dot.setPixel(x, y, mix(panel, colour, qBound(0.0, radius + 0.5 - distance, 1.0)));
        }
    }
    return dot;
}

} // namespace

QImage ledLookImage(const QImage& bitmap, const LedLook& look, const std::function<bool(QRgb)>& isLit,
                    double brightness)
{
    // The pitch is held to 1..32, which bounds both the output size and each dot copy.
    const int pitch = qBound(1, look.pitch, 32);
    const QRgb panel = look.panel.rgb();
    const QRgb litColour = mix(look.unlit.rgb(), look.lit.rgb(), qBound(0.0, brightness, 1.0));
    const QImage on = ledDot(pitch, litColour, panel);
    const QImage off = ledDot(pitch, look.unlit.rgb(), panel);
    QImage picture(bitmap.width() * pitch, bitmap.height() * pitch, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb colour = bitmap.pixel(x, y);
            // With no test given, any pixel whose RGB is not pure white is lit, whatever its
            // alpha.
            const bool lit = isLit ? isLit(colour) : (colour & 0xFFFFFF) != 0xFFFFFF;
            const QImage& dot = lit ? on : off;
            for (int row = 0; row < pitch; ++row) {
                auto* target = reinterpret_cast<QRgb*>(picture.scanLine(y * pitch + row)) + x * pitch;
                const auto* source = reinterpret_cast<const QRgb*>(dot.constScanLine(row));
                std::copy(source, source + pitch, target);
            }
        }
    }
    return picture;
}

} // namespace lumetra::graphics
