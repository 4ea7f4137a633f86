#pragma once

#include <QString>

namespace lumetra::device {

// When a reply counts as complete.
enum class ReplyTiming {
    QuietLine,       // once the line has stayed quiet for one polling step
    CompleteReplies, // as soon as it forms a whole reply whose check verifies; else as QuietLine
};

// How requests are spaced over the LAN, where a serial-to-Ethernet adapter forwards them to the
// sign's serial line at its baud rate.
enum class LanPacing {
    FixedPauses, // a fixed pause after every request (350 ms display, 600 ms memory banks)
    PacedByWire, // never more bytes in flight than the adapter holds, waits from the baud rate
};

// How the engines time their exchanges; the same for both engines.
struct LinkTiming {
    ReplyTiming replies = ReplyTiming::QuietLine;
    LanPacing lanPacing = LanPacing::FixedPauses;
    int adapterBuffer = DefaultAdapterBuffer; // bytes the LAN adapter holds on their way to the line

    static constexpr int DefaultAdapterBuffer = 256;
    static constexpr int MinAdapterBuffer = 16;
    static constexpr int MaxAdapterBuffer = 65536;

    // What the program uses unless told otherwise: complete replies, paced by the wire.
    static LinkTiming recommended() { return {ReplyTiming::CompleteReplies, LanPacing::PacedByWire}; }

    bool operator==(const LinkTiming&) const = default;
};

// The words of the settings file and the command line: "quiet" or "frame"; "fixed" or "wire".
QString replyTimingWord(ReplyTiming timing);
QString lanPacingWord(LanPacing pacing);
// False with a message that names the text when it is not one of the words.
bool parseReplyTiming(const QString& text, ReplyTiming& timing, QString& error);
bool parseLanPacing(const QString& text, LanPacing& pacing, QString& error);
// An adapter buffer size in bytes, MinAdapterBuffer..MaxAdapterBuffer.
bool parseAdapterBuffer(const QString& text, int& bytes, QString& error);

// The choices as the Setup dialog words them.
QString replyTimingCaption(ReplyTiming timing);
QString lanPacingCaption(LanPacing pacing);

} // namespace lumetra::device
