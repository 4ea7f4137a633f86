#pragma once

#include "progress.h"

#include <cstdio>

namespace lumetra::cli {

// A progress bar on the terminal; silent when the output is not a terminal.
class TerminalProgress : public device::Progress {
public:
    explicit TerminalProgress(std::FILE* stream);
    ~TerminalProgress() override;

    void show() override;
    void setMaximum(int maximum) override;
    int maximum() const override { return maximum_; }
    void setPosition(int position) override;
    int position() const override { return position_; }
    // Ends the bar's line, if one is drawn.
    void finish();

private:
    void draw();

    std::FILE* stream_;
    bool enabled_;
    bool drawn_ = false;
    int maximum_ = 100;
    int position_ = 0;
    int lastPercent_ = -1;
};

} // namespace lumetra::cli
