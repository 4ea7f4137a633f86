/*
 * Writes a timestamped text log of the traffic a simulated device sees. Each line holds the local
 * time with milliseconds, a direction mark and a description: "<-" for a decoded request, "->" for
 * each frame found in an answer, "--" for a free note. When the constructor got an empty path, or
 * no file was opened, every call returns without writing.
 */
#include "wirelog.h"

#include "timingline.h"
#include "userfile.h"

#include <QDateTime>

namespace lumetra::sim {

using namespace device;

WireLog::WireLog(const QString& path)
{
    // With an empty path, file_ stays null, so isOpen() is false and line() drops everything.
    if (!path.isEmpty())
        file_ = files::openLogFile(path, error_);
}

void WireLog::line(const QString& direction, const QString& text)
{
    // Without an open log, every public method falls through to here and does nothing.
    if (file_ == nullptr)
        return;
    const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    file_->write(QStringLiteral("%1 %2 %3\n").arg(stamp, direction, text).toUtf8());
}

void WireLog::request(const DecodedFrame& frame)
{
    // The timing device's lines look like text lines to the frame decoder.
    const auto timing =
        frame.kind == DecodedFrame::Kind::TextLine ? TimingLine::Read(frame.raw) : std::nullopt;
    // A text line that TimingLine::Read accepts is shown in the timing device's own terms; any
    // other frame goes to the generic describeFrame.
    line(QStringLiteral("<-"), timing ? timing->describe() : describeFrame(frame));
}

void WireLog::answer(const QByteArray& bytes)
{
    // An answer may hold several frames back to back, so frames are decoded one after another,
    // each starting where the last one ended.
    for (qsizetype at = 0; at < bytes.size();) {
        const DecodedFrame frame = decodeFrame(QByteArrayView(bytes).sliced(at));
        // A zero length means the rest is not one whole frame, so it is logged raw as partial and
        // the walk stops.
        if (frame.length == 0) {
            line(QStringLiteral("->"),
                 QStringLiteral("partial: %1").arg(readableBytes(QByteArrayView(bytes).sliced(at))));
            break;
        }
        line(QStringLiteral("->"), describeFrame(frame));
        at += frame.length;
    }
}

void WireLog::note(const QString& text)
{
    line(QStringLiteral("--"), text);
}

} // namespace lumetra::sim
