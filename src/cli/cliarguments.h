#pragma once

#include "numberset.h"

#include <QString>
#include <QStringList>

namespace lumetra::cli {

// The words of one command, taken option by option. Options come as "--name VALUE" or
// "--name=VALUE"; whatever is left is positional. The first problem met is kept as the error.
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
    bool has(const QString& name) const;
    // The next positional word; empty (and an error, when required) when there is none.
    QString takePositional(const QString& what, bool required = true);
    // Call once every option was taken: anything left over is an error.
    bool finish();

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    void fail(const QString& error);

private:
    qsizetype find(const QString& name) const;

    QStringList words_;
    QString error_;
};

} // namespace lumetra::cli
