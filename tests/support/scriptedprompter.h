#pragma once

#include "prompter.h"

#include <QList>
#include <QStringList>

namespace lumetra::testing {

// A prompter that records every message and question and answers from a script.
class ScriptedPrompter : public config::Prompter {
public:
    QStringList messages;
    QStringList questions;
    QList<Answer> answers;    // taken in turn; No when the script has run out
    QStringList fileNames;    // taken in turn by the file choices; empty (cancelled) when run out

    void message(const QString& text) override { messages.append(text); }
    Answer question(const QString& text, bool) override
    {
        questions.append(text);
        return answers.isEmpty() ? Answer::No : answers.takeFirst();
    }
    QString saveFileName(const QString&, const QString&) override { return fileNames.isEmpty() ? QString() : fileNames.takeFirst(); }
    QString openFileName(const QString&, const QString&) override { return fileNames.isEmpty() ? QString() : fileNames.takeFirst(); }
};

} // namespace lumetra::testing
