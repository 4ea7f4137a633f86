#pragma once

#include "prompter.h"

#include <cstdio>

namespace lumetra::bench {

// Answers nothing and asks nothing: a benchmark must not stop at a message box.
class SilentPrompter : public device::Prompter {
public:
    void message(const QString& text) override
    {
        std::fprintf(stderr, "  (message: %s)\n", qPrintable(text));
    }
    Answer question(const QString&, bool) override { return Answer::No; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&) override { return {}; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

} // namespace lumetra::bench
