#pragma once

#include <QColor>
#include <QImage>

#include <functional>

namespace lumetra::graphics {

// How a bitmap looks on the sign: each pixel a round LED on a dark panel.
struct LedLook {
    int pitch = 4; // pixels of the picture per LED
    QColor lit = QColor(0xFF, 0x38, 0x1C);
    QColor unlit = QColor(0x3A, 0x10, 0x0C);
    QColor panel = QColor(0x12, 0x12, 0x12);
};

// The picture of `bitmap` as LEDs: an LED is lit where `isLit` says so (by default, where the
// pixel is not white). `brightness` (0..1) dims the lit LEDs.
QImage ledLookImage(const QImage& bitmap, const LedLook& look = {},
                    const std::function<bool(QRgb)>& isLit = {}, double brightness = 1.0);

} // namespace lumetra::graphics
