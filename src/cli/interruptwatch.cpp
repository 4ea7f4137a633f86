/*
 * The SIGINT handler only sets a flag; a 100 ms timer reads it on the event loop and calls the
 * callback once, setting the flag to 2 so the callback never repeats.
 */
#include "interruptwatch.h"

namespace lumetra::cli {

namespace {

volatile std::sig_atomic_t Interrupted = 0;

} // namespace

void InterruptWatch::handle(int)
{
    // Any non-zero flag, including 2 after the callback has run, means a second Ctrl+C: the
    // process ends at once with code 130.
    if (Interrupted != 0)
        std::_Exit(130);
    Interrupted = 1;
}

InterruptWatch::InterruptWatch(std::function<void()> interrupted) : interrupted_(std::move(interrupted))
{
    Interrupted = 0;
    previous_ = std::signal(SIGINT, &InterruptWatch::handle);
    poll_.setInterval(100);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
        if (Interrupted == 1) {
            Interrupted = 2;
            interrupted_();
        }
    });
    poll_.start();
}

InterruptWatch::~InterruptWatch()
{
    std::signal(SIGINT, previous_);
}

} // namespace lumetra::cli
