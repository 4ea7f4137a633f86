#pragma once

#include "ledfont.h"
#include "signstate.h"

#include <QImage>

namespace lumetra::sim {

// What the sign shows, as pixels: each display's cells with the text last sent to the line the
// stored configuration binds to them (double-height displays enlarged), the fields the sign fills
// from its own clock and sensors, blinking lines, the scrolling rows running from right to left,
// and the picture written to the image memory on top.
class SignFace {
public:
    static constexpr int BlinkHalfMs = 500;
    static constexpr int ScrollStepMs = 25; // one pixel

    explicit SignFace(const graphics::LedFont& font) : font_(font) {}

    // The display's bitmap at sign time `phaseMs` (which drives blinking and scrolling): white
    // paper, lit pixels black.
    QImage render(const SignState& state, qint64 phaseMs) const;
    // Whether the face changes with time alone: a blinking line or a scrolling row is shown.
    bool animated(const SignState& state) const;
    // The face as the LEDs look, every lit LED at full brightness.
    QImage picture(const SignState& state, qint64 phaseMs) const;

private:
    graphics::LedFont font_;
};

} // namespace lumetra::sim
