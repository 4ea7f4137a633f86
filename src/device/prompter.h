#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace lumetra::device {

// How the program talks to the user: message boxes and questions with the caption "Lumetra", and
// file choices. The window answers with dialogs; tests answer from a script.
class Prompter {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompter() = default;
    virtual void message(const QString& text) = 0;
    // A Yes/No question, or Yes/No/Cancel with `withCancel`.
    virtual Answer question(const QString& text, bool withCancel = false) = 0;
    // A Yes/No question under the caption "Warning": a file about to be replaced. By default asked as
    // question() is.
    virtual Answer warning(const QString& text) { return question(text); }
    // A file to save to, or empty when the user cancelled.
    virtual QString saveFileName(const QString& folder, const QString& filter) = 0;
    virtual QString openFileName(const QString& folder, const QString& filter) = 0;
    // An input box with its own caption: the text typed, or nothing when the user cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& initial) = 0;
    // A Yes/No question that holds nothing still: what runs goes on while it is open, and
    // `answered` is called once the user answers. By default asked as question() is.
    // By value: the window's prompter keeps the callback until the answer comes.
    virtual void askAside(const QString& text,
                          std::function<void(Answer)> answered) // NOLINT(performance-unnecessary-value-param)
    {
        answered(question(text));
    }
    // What the user should know and nothing on the screen shows (an operation that went, one that
    // stopped): said in passing, asking for no click (the window's status bar, for a few seconds).
    virtual void notice(const QString& text) { (void)text; }
};

} // namespace lumetra::device
