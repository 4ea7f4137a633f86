/*
 * Draws a 40-character bar of '#' on a stdio stream and redraws it in place after a carriage
 * return, but only when the stream is a terminal. setMaximum and setPosition each redraw, though
 * nothing is written while the whole percent is unchanged; show forgets the last percent so the
 * next draw prints. finish, also run by the destructor, ends the bar's line once.
 */
#include "terminalprogress.h"

#include <QtGlobal>

#include <unistd.h>

namespace lumetra::cli {

TerminalProgress::TerminalProgress(std::FILE* stream)
    : stream_(stream), enabled_(::isatty(::fileno(stream)) == 1)
{
}

TerminalProgress::~TerminalProgress()
{
    finish();
}

void TerminalProgress::show()
{
    lastPercent_ = -1;
}

void TerminalProgress::setMaximum(int maximum)
{
    maximum_ = qMax(1, maximum);
    draw();
}

void TerminalProgress::setPosition(int position)
{
    position_ = position;
    draw();
}

void TerminalProgress::draw()
{
    if (!enabled_)
        return;
    // Integer percent, clamped: position 3 of maximum 8 gives 37, and a position past the maximum
    // shows 100.
    const int percent = qBound(0, position_ * 100 / maximum_, 100);
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    constexpr int Width = 40;
    const int filled = percent * Width / 100;
    std::fprintf(stream_, "\r[%.*s%*s] %3d%%", filled, "########################################",
                 Width - filled, "", percent);
    std::fflush(stream_);
    drawn_ = true;
}

void TerminalProgress::finish()
{
    if (drawn_) {
        std::fputc('\n', stream_);
        std::fflush(stream_);
        drawn_ = false;
    }
}

} // namespace lumetra::cli
