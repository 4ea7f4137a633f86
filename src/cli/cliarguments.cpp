/*
 * Reads one command's words option by option. Each take call finds its option with find(), removes
 * the option's words from words_, and records only the first problem in error_. Required options
 * that are absent are queued in missing_ and reported later by checkRequired(). A command takes
 * all its options and positional words first and then calls finish() once; any word still left
 * then is an error.
 */
#include "cliarguments.h"

#include <utility>

namespace lumetra::cli {

// Only the first message is kept, so a later failure never hides the earlier one; for example,
// "needs a value" wins over the range error that follows it for the same option.
void CliArguments::fail(const QString& error)
{
    if (error_.isEmpty())
        error_ = error;
}

void CliArguments::failMissing(const QString& name)
{
    fail(QStringLiteral("%1 is missing").arg(name));
}

// QString::toInt fails on empty text, on text that is not a number and on surrounding letters, so
// each of these gives nothing. For example, "7" checked against [1, 3] gives nothing, and so does
// "".
std::optional<int> CliArguments::wholeNumber(const QString& text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// A word matches only when it is exactly the name or starts with the name followed by "=", so
// "--levelx" never matches "--level". The search stops at "--", so anything after that marker is
// never read as an option. Only the first occurrence is found; a repeated option therefore stays
// in words_ and is later reported by finish() as unexpected.
qsizetype CliArguments::find(const QString& name) const
{
    for (qsizetype i = 0; i < words_.size(); ++i) {
        if (words_[i] == name || words_[i].startsWith(name + QLatin1Char('=')))
            return i;
        if (words_[i] == QLatin1String("--"))
            break;
    }
    return -1;
}

bool CliArguments::has(const QString& name) const
{
    return find(name) >= 0;
}

bool CliArguments::takeFlag(const QString& name)
{
    const qsizetype at = find(name);
    if (at < 0)
        return false;
    // "--flag=x" is still removed and counted as present, but it records an error.
    if (words_[at] != name)
        fail(QStringLiteral("%1 takes no value").arg(name));
    words_.removeAt(at);
    return true;
}

QString CliArguments::takeValue(const QString& name, const QString& fallback)
{
    const qsizetype at = find(name);
    if (at < 0)
        return fallback;
    QString value;
    if (words_[at] == name) {
        // The option is the last word: the name is dropped so that finish() does not report it a
        // second time, and the fallback comes back with the error set.
        if (at + 1 >= words_.size()) {
            fail(QStringLiteral("%1 needs a value").arg(name));
            words_.removeAt(at);
            return fallback;
        }
        // The next word is taken as the value whatever it is, so in "--config --level 2" the value
        // of --config is "--level".
        value = words_[at + 1];
        words_.remove(at, 2);
    } else {
        // For "--name=VALUE" the value is everything after the "="; "--config=" gives an empty
        // value.
        value = words_[at].mid(name.size() + 1);
        words_.removeAt(at);
    }
    return value;
}

std::optional<int> CliArguments::takeNumber(const QString& name, int low, int high)
{
    // When the value is missing, takeValue() has already failed and returns empty text;
    // wholeNumber() then rejects that text, but this second message is dropped by fail().
    const std::optional<int> value = wholeNumber(takeValue(name), low, high);
    if (!value)
        fail(QStringLiteral("%1 takes a whole number from %2 to %3").arg(name).arg(low).arg(high));
    return value;
}

std::optional<int> CliArguments::takeNumber(const QString& name, const device::NumberSet& allowed)
{
    bool ok = false;
    const int value = takeValue(name).toInt(&ok);
    if (!ok || !allowed.contains(value)) {
        fail(QStringLiteral("%1 takes %2").arg(name, allowed.describe()));
        return std::nullopt;
    }
    return value;
}

int CliArguments::takeInt(const QString& name, int fallback, int low, int high)
{
    // The presence check makes an absent option give the fallback with no error. An option that is
    // present but wrong also gives the fallback, but with the error recorded.
    if (!has(name))
        return fallback;
    return takeNumber(name, low, high).value_or(fallback);
}

int CliArguments::takeInt(const QString& name, int fallback, const device::NumberSet& allowed)
{
    if (!has(name))
        return fallback;
    return takeNumber(name, allowed).value_or(fallback);
}

QString CliArguments::takeRequired(const QString& name)
{
    QString value = takeValue(name);
    // An empty value, including "--name=", counts as missing, and its report waits until
    // checkRequired() runs.
    if (value.isEmpty())
        missing_.append(name);
    return value;
}

std::optional<int> CliArguments::takeRequiredInt(const QString& name, int low, int high)
{
    // Absence is reported later, like takeRequired() does, while a wrong value is reported at once
    // by takeNumber().
    if (!has(name)) {
        missing_.append(name);
        return std::nullopt;
    }
    return takeNumber(name, low, high);
}

std::optional<int> CliArguments::takeRequiredInt(const QString& name, const device::NumberSet& allowed)
{
    if (!has(name)) {
        missing_.append(name);
        return std::nullopt;
    }
    return takeNumber(name, allowed);
}

QString CliArguments::takePositional(const QString& what, bool required)
{
    for (qsizetype i = 0; i < words_.size(); ++i) {
        // After "--" only the word right behind the marker is taken. The marker itself stays, so
        // each later call takes the next word after it.
        if (words_[i] == QLatin1String("--")) {
            if (i + 1 < words_.size()) {
                QString word = words_[i + 1];
                words_.removeAt(i + 1);
                return word;
            }
            break;
        }
        // Any word without a leading "--" is positional, including one starting with a single
        // dash.
        if (!words_[i].startsWith(QLatin1String("--")) || words_[i] == QLatin1String("-")) {
            QString word = words_[i];
            words_.removeAt(i);
            return word;
        }
    }
    if (required)
        failMissing(what);
    return {};
}

bool CliArguments::checkRequired()
{
    // Each name goes through fail(), so if an error is already recorded, none of these messages
    // replace it.
    for (const QString& name : std::as_const(missing_))
        failMissing(name);
    missing_.clear();
    return ok();
}

bool CliArguments::finish()
{
    checkRequired();
    // The "--" markers are dropped first, so only real words left over count as unexpected.
    words_.removeAll(QStringLiteral("--"));
    if (!words_.isEmpty())
        fail(QStringLiteral("unexpected %1").arg(words_.first()));
    return ok();
}

} // namespace lumetra::cli
