#pragma once

#include "prompter.h"

#include <QTextStream>

namespace lumetra::cli {

// The tool's way of telling the user: messages on stderr. Questions are not asked: the answer is
// No, and the question is shown as not asked; a command whose own words already gave consent (a
// system update) answers Yes instead.
class StderrPrompter : public device::Prompter {
public:
    explicit StderrPrompter(QTextStream& err, Answer answer = Answer::No) : err_(err), answer_(answer) {}
    void message(const QString& text) override { err_ << text << Qt::endl; }
    Answer question(const QString& text, bool) override
    {
        err_ << text << (answer_ == Answer::Yes ? " (not asked: yes)" : " (not asked: no)") << Qt::endl;
        return answer_;
    }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&) override { return {}; }
    std::optional<QString> input(const QString&, const QString& prompt, const QString&) override
    {
        err_ << prompt << " (not asked: cancelled)" << Qt::endl;
        return std::nullopt;
    }

private:
    QTextStream& err_;
    Answer answer_;
};

} // namespace lumetra::cli
