#pragma once

#include "prompter.h"

#include <QList>
#include <QStringList>
#include <QtTest>

#include <functional>

namespace lumetra::testing {

// A prompter that follows a script of expected steps: each message, question and file choice must
// be the next step of the script, with the same text and, for questions, the same buttons. Anything
// else fails the running test at once, and so does a step left unused when the prompter goes.
// Every message and question is also recorded.
class ScriptedPrompter : public device::Prompter {
public:
    using Answer = device::Prompter::Answer;

    ScriptedPrompter& expectMessage(const QString& text)
    {
        return add({Kind::Message, text, Answer::No, false, {}});
    }
    // A message that starts with `text` (the rest is the system's reason, which varies).
    ScriptedPrompter& expectMessageStartingWith(const QString& text)
    {
        Step step{Kind::Message, text, Answer::No, false, {}};
        step.prefix = true;
        return add(step);
    }
    ScriptedPrompter& expectQuestion(const QString& text, Answer answer, bool withCancel = false)
    {
        return add({Kind::Question, text, answer, withCancel, {}});
    }
    // A Yes/No question under the caption "Warning".
    ScriptedPrompter& expectWarning(const QString& text, Answer answer)
    {
        return add({Kind::Warning, text, answer, false, {}});
    }
    // A file choice, answered with `path` (empty: the user cancelled).
    ScriptedPrompter& expectOpenFile(const QString& path)
    {
        return add({Kind::OpenFile, {}, {}, false, path});
    }
    ScriptedPrompter& expectSaveFile(const QString& path)
    {
        return add({Kind::SaveFile, {}, {}, false, path});
    }
    // An input box with this caption and prompt, answered with `typed` (nothing: Cancel).
    ScriptedPrompter& expectInput(const QString& caption, const QString& prompt,
                                  const std::optional<QString>& typed)
    {
        Step step{Kind::Input, caption + QLatin1Char('|') + prompt, Answer::No, false,
                  typed.value_or(QString())};
        step.cancelled = !typed.has_value();
        return add(step);
    }
    // The initial texts of the input boxes asked so far.
    QStringList inputInitials;

    // The steps not taken yet.
    qsizetype pending() const { return steps_.size(); }

    QStringList messages;
    QStringList questions;
    // What operations said in passing: recorded, never scripted.
    QStringList notices;
    void notice(const QString& text) override { notices.append(text); }
    // How a departure from the script is reported: by default it fails the running test.
    std::function<void(const QString&)> onFailure = [](const QString& what) {
        QTest::qFail(qPrintable(QStringLiteral("ScriptedPrompter: ") + what), __FILE__, __LINE__);
    };

    ~ScriptedPrompter() override
    {
        if (!steps_.isEmpty())
            fail(QStringLiteral("%1 expected prompt(s) never came, the first: %2")
                     .arg(steps_.size())
                     .arg(describe(steps_.first())));
    }

    void message(const QString& text) override
    {
        messages.append(text);
        take(Kind::Message, text, false);
    }
    Answer question(const QString& text, bool withCancel) override
    {
        questions.append(text);
        const Step step = take(Kind::Question, text, withCancel);
        return step.kind == Kind::Question ? step.answer : (withCancel ? Answer::Cancel : Answer::No);
    }
    Answer warning(const QString& text) override
    {
        questions.append(text);
        const Step step = take(Kind::Warning, text, false);
        return step.kind == Kind::Warning ? step.answer : Answer::No;
    }
    QString saveFileName(const QString&, const QString&) override
    {
        return take(Kind::SaveFile, {}, false).path;
    }
    QString openFileName(const QString& folder, const QString& filter) override
    {
        openedAt.append(folder);
        openFilters.append(filter);
        return take(Kind::OpenFile, {}, false).path;
    }
    // Questions asked aside: with `answerAsidesAtOnce`, answered from the script as questions are;
    // otherwise kept open for the test to answer through `asides`.
    bool answerAsidesAtOnce = true;
    QList<std::pair<QString, std::function<void(Answer)>>> asides;
    void askAside(const QString& text, std::function<void(Answer)> answered) override
    {
        if (answerAsidesAtOnce)
            answered(question(text, false));
        else
            asides.append({text, std::move(answered)});
    }
    // Where each open dialog started, and with which filter.
    QStringList openedAt;
    QStringList openFilters;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& initial) override
    {
        inputInitials.append(initial);
        const Step step = take(Kind::Input, caption + QLatin1Char('|') + prompt, false);
        if (step.kind != Kind::Input || step.cancelled)
            return std::nullopt;
        return step.path;
    }

private:
    enum class Kind { None, Message, Question, Warning, OpenFile, SaveFile, Input };
    struct Step {
        Kind kind = Kind::None;
        QString text;
        Answer answer = Answer::No;
        bool withCancel = false;
        QString path;
        bool prefix = false;
        bool cancelled = false;
    };

    ScriptedPrompter& add(const Step& step)
    {
        steps_.append(step);
        return *this;
    }
    static QString describe(const Step& s)
    {
        switch (s.kind) {
        case Kind::Message:
            return QStringLiteral("message \"%1\"").arg(s.text);
        case Kind::Question:
            return QStringLiteral("question \"%1\" (%2)")
                .arg(s.text, s.withCancel ? "Yes/No/Cancel" : "Yes/No");
        case Kind::Warning:
            return QStringLiteral("warning \"%1\" (Yes/No)").arg(s.text);
        case Kind::OpenFile:
            return QStringLiteral("open-file choice");
        case Kind::SaveFile:
            return QStringLiteral("save-file choice");
        case Kind::Input:
            return QStringLiteral("input box \"%1\"").arg(s.text);
        case Kind::None:
            break;
        }
        return QStringLiteral("nothing");
    }
    Step take(Kind kind, const QString& text, bool withCancel)
    {
        const Step seen{kind, text, Answer::No, withCancel, {}};
        if (steps_.isEmpty()) {
            fail(QStringLiteral("unexpected %1").arg(describe(seen)));
            return {};
        }
        Step step = steps_.takeFirst();
        const bool sameText = step.prefix ? text.startsWith(step.text) : step.text == text;
        if (step.kind != kind || (kind != Kind::OpenFile && kind != Kind::SaveFile && !sameText) ||
            step.withCancel != withCancel) {
            fail(QStringLiteral("expected %1, got %2").arg(describe(step), describe(seen)));
            return {};
        }
        return step;
    }
    void fail(const QString& what) const { onFailure(what); }

    QList<Step> steps_;
};

} // namespace lumetra::testing
