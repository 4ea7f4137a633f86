#pragma once

#include "framedecoder.h"

#include <QFile>
#include <QString>

namespace lumetra::sim {

// One timestamped line per request and per answer, decoded like the command-line decoder does.
class WireLog {
public:
    // An empty path logs nothing.
    explicit WireLog(const QString& path);
    bool isOpen() const { return file_.isOpen(); }
    QString errorString() const { return file_.errorString(); }

    void request(const device::DecodedFrame& frame);
    void answer(const QByteArray& bytes);
    void note(const QString& text);

private:
    void line(const QString& direction, const QString& text);
    QFile file_;
};

} // namespace lumetra::sim
