/*
 * Maps the two timing choices to and from the words of the settings file and the command line, and
 * checks adapter buffer sizes. Parsing trims and lowercases the text and compares it with the same
 * word functions, so every word written is read back. On failure only error is set, and the output
 * is left untouched.
 */
#include "linktiming.h"

namespace lumetra::device {

QString replyTimingWord(ReplyTiming timing)
{
    return timing == ReplyTiming::QuietLine ? QStringLiteral("quiet") : QStringLiteral("frame");
}

QString lanPacingWord(LanPacing pacing)
{
    return pacing == LanPacing::FixedPauses ? QStringLiteral("fixed") : QStringLiteral("wire");
}

bool parseReplyTiming(const QString& text, ReplyTiming& timing, QString& error)
{
    const QString word = text.trimmed().toLower();
    // " Quiet " and "FRAME" both match. The candidate list has to name every enumerator, since a
    // value left out of it could never be parsed.
    for (const ReplyTiming candidate : {ReplyTiming::QuietLine, ReplyTiming::CompleteReplies}) {
        if (word == replyTimingWord(candidate)) {
            timing = candidate;
            return true;
        }
    }
    error = QStringLiteral("\"%1\" is not a reply timing: give quiet (wait for a quiet line) or frame "
                           "(take complete replies)")
                .arg(text.trimmed());
    return false;
}

bool parseLanPacing(const QString& text, LanPacing& pacing, QString& error)
{
    const QString word = text.trimmed().toLower();
    for (const LanPacing candidate : {LanPacing::FixedPauses, LanPacing::PacedByWire}) {
        if (word == lanPacingWord(candidate)) {
            pacing = candidate;
            return true;
        }
    }
    error =
        QStringLiteral("\"%1\" is not a LAN pacing: give fixed (fixed pauses) or wire (paced by the wire)")
            .arg(text.trimmed());
    return false;
}

bool parseAdapterBuffer(const QString& text, int& bytes, QString& error)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    // toInt rejects empty text and decimals such as "2.5". The bounds are inclusive, so 16 and
    // 65536 pass while 15 fails.
    if (!number || value < LinkTiming::MinAdapterBuffer || value > LinkTiming::MaxAdapterBuffer) {
        error = QStringLiteral("\"%1\" is not an adapter buffer size (%2-%3 bytes)")
                    .arg(text.trimmed())
                    .arg(LinkTiming::MinAdapterBuffer)
                    .arg(LinkTiming::MaxAdapterBuffer);
        return false;
    }
    bytes = value;
    return true;
}

QString replyTimingCaption(ReplyTiming timing)
{
    // Any value other than QuietLine is worded as complete replies. The words and the LAN pacing
    // work the same way: anything but FixedPauses is the wire.
    return timing == ReplyTiming::QuietLine ? QStringLiteral("wait for a quiet line")
                                            : QStringLiteral("take complete replies");
}

QString lanPacingCaption(LanPacing pacing)
{
    return pacing == LanPacing::FixedPauses ? QStringLiteral("fixed pauses")
                                            : QStringLiteral("paced by the wire");
}

} // namespace lumetra::device
