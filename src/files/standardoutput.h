#pragma once

#include <QByteArray>
#include <QString>

// Standard output of the command-line programs, whose write errors (a full disk, a closed pipe)
// are failures like any other: a program that could not print what it was asked for does not
// end with success.
namespace lumetra::files {

// Writes `bytes` to standard output and flushes it. False with "standard output: REASON".
bool WriteStandardOutput(const QByteArray& bytes, QString& error);

// Flushes what is waiting for standard output and tells whether anything written to it so far
// failed. False with "standard output: REASON".
bool FlushStandardOutput(QString& error);

} // namespace lumetra::files
