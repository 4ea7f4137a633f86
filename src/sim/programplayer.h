#pragma once

#include "signface.h"
#include "signstate.h"
#include "storedprogram.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace lumetra::sim {

// Plays the program of the running bank, in a loop from its first step, as a function of the
// time since it was started:
// - each step stays for its seconds once it has fully come in (a step of 0 seconds still stands
//   for ZeroTimeShowMs: one showing a person can see, and the loop always moves on);
// - an image step comes in at once (effect 0) or scrolls in from the right, the left, the bottom
//   or the top (effects 1 to 4, "Scrolling from right to left" and so on) at pixelsPerSecond of
//   its speed, crossing the whole display;
// - a step that does not clear the previous one lights its pixels over what the steps before it
//   left (the display is cleared first when the flag is set, and before the very first step);
// - text steps show their lines in the cells the stored configuration binds them to and on the
//   scrolling rows, image steps their pictures from the top-left corner.
// A bank that is empty or holds no readable step, or that was built for another number of modules
// across or down, is not played: notice() says so.
class ProgramPlayer {
public:
    static constexpr int ZeroTimeShowMs = 100;
    // Steps drawn over one another are looked back at most this far; with more steps in a row
    // that never clear, the oldest are left out (each frame stays cheap to draw).
    static constexpr int MostLayers = 32;
    // While a step scrolls in, the face is drawn at most this often.
    static constexpr int ShortestFrameMs = 40;

    // Speed 1 (slowest) moves 12 pixels a second, each step up 12 more: 9 moves 108. A display
    // one module wide is crossed in 8 s at speed 1 and in under a second at speed 9.
    static constexpr int pixelsPerSecond(int speed) { return 12 * qBound(1, speed, 9); }

    ProgramPlayer(const SignFace& face, const SignState& state);

    bool plays() const { return notice_.isEmpty(); }
    // Why the running bank is not played: "bank N: empty" or "bank N: other size".
    QByteArray notice() const { return notice_; }
    const QList<StoredStep>& steps() const { return steps_; }

    // The display `programMs` after the program started: white paper, lit pixels black.
    QImage frame(qint64 programMs) const;
    // How many milliseconds after `programMs` the frame next changes.
    qint64 nextChangeMs(qint64 programMs) const;

    // How long a step takes to come in, and how long it is on the display in all.
    qint64 entranceMs(const StoredStep& step) const;
    qint64 durationMs(const StoredStep& step) const;

private:
    struct Position {
        int step = 0;
        qint64 stepMs = 0; // since the step began to come in
        qint64 rounds = 0; // how many times the program has been played through before
    };
    Position positionAt(qint64 programMs) const;
    int entranceDistance(const StoredStep& step) const;
    // Lights the pixels step `index` shows `stepMs` after it began.
    void drawStep(QImage& frame, int index, qint64 stepMs) const;

    const SignFace& face_;
    const SignState& state_;
    QList<StoredStep> steps_;
    QByteArray notice_;
    QSize display_;
};

} // namespace lumetra::sim
