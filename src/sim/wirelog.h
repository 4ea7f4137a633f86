#pragma once

#include "framedecoder.h"

#include <QIODevice>
#include <QString>

#include <memory>

namespace lumetra::sim {

// One timestamped line per request and per answer, decoded like the command-line decoder does.
class WireLog {
public:
    // An empty path logs nothing.
    explicit WireLog(const QString& path);
    bool isOpen() const { return file_ != nullptr; }
    // Why the log could not be opened.
    QString errorString() const { return error_; }

    void request(const device::DecodedFrame& frame);
    void answer(const QByteArray& bytes);
    void note(const QString& text);

private:
    void line(const QString& direction, const QString& text);
    std::unique_ptr<QIODevice> file_;
    QString error_;
};

} // namespace lumetra::sim
