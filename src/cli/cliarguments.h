#pragma once

#include "numberset.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lumetra::cli {

// The words of one command, taken option by option. Options come as "--name VALUE" or
// "--name=VALUE"; whatever is left is positional. The first problem met is kept as the error.
// Every "is missing" and every whole-number range check of the tool is made here.
class CliArguments {
public:
    explicit CliArguments(QStringList words) : words_(std::move(words)) {}

    bool takeFlag(const QString& name);
    // The option's value, or `fallback` when the option is absent.
    QString takeValue(const QString& name, const QString& fallback = {});
    // The option's whole-number value within [low, high], or `fallback` when absent.
    int takeInt(const QString& name, int fallback, int low, int high);
    // The option's value when it is one of `allowed`, or `fallback` when absent; anything else is
    // an error that lists what the option takes.
    int takeInt(const QString& name, int fallback, const device::NumberSet& allowed);
    // An option the command cannot do without: its value. When it is absent or empty, "NAME is
    // missing" is told by checkRequired(): after the problems of the words read until then, as a
    // command that looks at its options once it has read its words.
    QString takeRequired(const QString& name);
    // A whole number the command cannot do without, within [low, high] or one of `allowed`: a value
    // that is wrong is told at once, as takeInt() tells it; an absent option as takeRequired() tells
    // it. Nothing when the option is missing or wrong (the arguments then hold an error).
    std::optional<int> takeRequiredInt(const QString& name, int low, int high);
    std::optional<int> takeRequiredInt(const QString& name, const device::NumberSet& allowed);
    bool has(const QString& name) const;
    // The next positional word; empty (and an error, when required) when there is none.
    QString takePositional(const QString& what, bool required = true);
    // Tells the required options that were missing, in the order they were read; a check the
    // command makes afterwards comes after them. finish() calls it. False when there is an error.
    bool checkRequired();
    // Call once every option was taken: the required options that were missing are told, then
    // anything left over is an error.
    bool finish();

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    void fail(const QString& error);
    // "NAME is missing": for an option or word a command needs only in some cases.
    void failMissing(const QString& name);

    // `text` as a whole number within [low, high]; nothing when it is no number or outside.
    static std::optional<int> wholeNumber(const QString& text, int low, int high);

private:
    qsizetype find(const QString& name) const;
    // The value of an option that is there, as a number of the range or set; a wrong one fails.
    std::optional<int> takeNumber(const QString& name, int low, int high);
    std::optional<int> takeNumber(const QString& name, const device::NumberSet& allowed);

    QStringList words_;
    QStringList missing_;
    QString error_;
};

} // namespace lumetra::cli
