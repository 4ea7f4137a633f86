#pragma once

#include <QList>

namespace lumetra::programs {

// Plays a program on the PC, one tick a second: which step the preview shows and for how long.
// It only decides; the page draws. Stopped, the step is -1 and the elapsed seconds -1, so that the
// next tick starts the first step.
class PreviewPlayer {
public:
    static constexpr int MaxSteps = 200;
    static constexpr int IntervalMs = 1000;

    bool playing() const { return playing_; }
    int step() const { return step_; }
    int elapsed() const { return elapsed_; }

    // One second of play for a program whose steps last `times` seconds: the step to show now, or
    // -1 when the shown one stays (or nothing plays).
    int tick(const QList<int>& times);

    // The navigator's buttons.
    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    void stop();
    void first();
    // The step before the current one; from the first, the last.
    void previous(int stepCount);
    void next();
    void last(int stepCount);

private:
    // The current step ends at the next tick.
    void endStep() { elapsed_ = -1; }

    bool playing_ = false;
    int step_ = -1;
    int elapsed_ = -1;
    int stepTime_ = 0;
};

} // namespace lumetra::programs
