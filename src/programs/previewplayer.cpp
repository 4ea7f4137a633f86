/*
 * Advances the preview one tick at a time. Buttons only move step_ and set elapsed_ to -1; the
 * next tick then moves on to step_ + 1 and returns it.
 */
#include "previewplayer.h"

namespace lumetra::programs {

int PreviewPlayer::tick(const QList<int>& times)
{
    if (!playing_)
        return -1;
    const auto count = int(times.size());
    if (elapsed_ < 0 || elapsed_ >= stepTime_) {
        ++step_;
        if (step_ >= count)
            step_ = 0;
        elapsed_ = 0;
    }
    int shown = -1;
    if (elapsed_ == 0 && step_ >= 0 && step_ < count && step_ < MaxSteps) {
        stepTime_ = times[step_];
        shown = step_;
    }
    ++elapsed_;
    return shown;
}

void PreviewPlayer::stop()
{
    playing_ = false;
    step_ = -1;
    endStep();
}

void PreviewPlayer::first()
{
    step_ = -1;
    endStep();
}

void PreviewPlayer::previous(int stepCount)
{
    // Minus two, because the tick adds one: from step 3 it shows 2. From step 0, the value wraps
    // and the tick shows stepCount - 1.
    step_ -= 2;
    if (step_ < -1)
        step_ = stepCount - 2;
    endStep();
}

void PreviewPlayer::next()
{
    endStep();
}

void PreviewPlayer::last(int stepCount)
{
    step_ = stepCount - 2;
    endStep();
}

} // namespace lumetra::programs
