#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTextStream>

// Standard output of the command-line programs, whose write errors (a full disk, a closed pipe)
// are failures like any other: a program that could not print what it was asked for does not
// end with success.
namespace lumetra::files {

// Writes `bytes` to standard output as they are. False with "standard output: REASON".
bool writeStandardOutput(const QByteArray& bytes, QString& error);

// Standard output for text, written straight to its descriptor so that a failure keeps its
// reason until the program asks at its end.
class StandardOutput {
public:
    StandardOutput();
    QTextStream& text() { return stream_; }
    // Flushes the text and tells whether everything printed reached standard output. False with
    // "standard output: REASON".
    bool finish(QString& error);

private:
    QFile file_;
    QTextStream stream_;
};

} // namespace lumetra::files
