#pragma once

#include "identificationview.h"
#include "searchview.h"
#include "terminalprogress.h"

#include <cstdio>

namespace lumetra::cli {

// How far a long identification is (the full identification, or the system search's two bars taken
// as one: the power boxes the first fifth, the displays the rest), as a bar on standard error
// while it is a terminal; nothing otherwise, so that what a script reads stays the same.
class IdentificationProgress : public maintenance::IdentificationView, public maintenance::SearchView {
public:
    IdentificationProgress() : bar_(stderr) { bar_.setMaximum(100); }

    void setProgress(int percent) override
    {
        advance(percent);
        if (percent >= 100)
            finish();
    }
    // The search empties its bars when it is over: the bar is then full.
    void setUnitProgress(int percent) override
    {
        if (percent == 0 && shown_ > 0)
            setProgress(100);
        else
            advance(percent / 5);
    }
    void setDisplayProgress(int percent) override
    {
        if (percent > 0)
            advance(20 + percent * 4 / 5);
    }
    void setSearching(bool searching) override
    {
        if (!searching)
            finish();
    }
    void refresh() override {}

    // Ends the bar's line; the next identification starts a new bar.
    void finish()
    {
        bar_.finish();
        shown_ = -1;
    }

private:
    // The bar only moves on.
    void advance(int percent)
    {
        if (percent <= shown_)
            return;
        shown_ = percent;
        bar_.setPosition(percent);
    }

    TerminalProgress bar_;
    int shown_ = -1;
};

} // namespace lumetra::cli
