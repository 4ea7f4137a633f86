#pragma once

#include "ledfont.h"
#include "signstate.h"

#include <QImage>

namespace lumetra::sim {

// What the sign shows, as pixels: each display's cells with the text last sent to the line the
// stored configuration binds to them (double-height displays enlarged), the fields the sign fills
// from its own clock and sensors, blinking lines, the scrolling rows running from right to left,
// and the pictures written to the image memories (areas 0 and 2) on top. While a stored program
// runs, the face is the program's (see ProgramPlayer). The timing device's last result lies over
// everything on the display marked for it.
class SignFace {
public:
    static constexpr int BlinkHalfMs = 500;
    static constexpr int ScrollStepMs = 25; // one pixel
    // How often a face with scrolling text is drawn again.
    static constexpr int ScrollFrameMs = 2 * ScrollStepMs;

    explicit SignFace(const ledfont::LedFont& font) : font_(font) {}

    // The display's bitmap at sign time `phaseMs` (which drives blinking, scrolling and the
    // running program): white paper, lit pixels black.
    QImage render(const SignState& state, qint64 phaseMs) const;
    // How many milliseconds after `phaseMs` the face may next change with time alone; -1 when
    // nothing moves.
    qint64 nextChangeMs(const SignState& state, qint64 phaseMs) const;
    // Whether the face changes with time alone: a blinking line, a scrolling row or a program.
    bool animated(const SignState& state) const { return nextChangeMs(state, 0) >= 0; }
    // The face as the LEDs look, every lit LED at full brightness.
    QImage picture(const SignState& state, qint64 phaseMs) const;

    // An unlit display of the stored configuration's size.
    QImage blank(const SignState& state) const;
    // Draws text lines into `bitmap` as the cells and scrolling rows of the stored configuration
    // show them, `phaseMs` after they were sent.
    void drawLines(QImage& bitmap, const SignState& state, const QMap<int, QByteArray>& lines,
                   const QMap<int, LineStyle>& styles, qint64 phaseMs) const;
    // How many milliseconds after `phaseMs` lines drawn by drawLines() next change; -1: never.
    static qint64 linesNextChangeMs(const QMap<int, QByteArray>& lines, const QMap<int, LineStyle>& styles,
                                    qint64 phaseMs);
    // One line of text on the top text row, over what is there; it runs like a scrolling row
    // when it is wider than the display.
    void drawNotice(QImage& bitmap, const QByteArray& text, qint64 phaseMs) const;
    // Whether drawNotice() of `text` moves on a display `width` pixels wide.
    static bool noticeRuns(const QByteArray& text, int width);

private:
    // A test the displays show instead of their texts.
    void drawTest(QImage& bitmap, const TestPattern& test) const;
    // The timing result on the display (or block of 2 x 2 displays, at twice the size) marked for
    // it: the competitor's name on the upper text row, the result on the lower.
    void drawTiming(QImage& bitmap, const SignState& state) const;

    ledfont::LedFont font_;
};

} // namespace lumetra::sim
