#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace lumetra::sim {

// One line of the outside timing device (the TAG Heuer HL960 form), as it arrives on the same link
// as the PC's frames: STX, fields separated by TAB, CR LF. The first field is a two-character tag
// ("L0"), the second a channel or flag letter and the competitor number right-aligned ("A  1"),
// the third the result ("12:11:11.111"); a TAB closes the last field. It is no request: nothing
// answers it.
struct TimingLine {
    int competitor = 0;
    QByteArray result; // as received, without the spaces around it

    // The timing line `bytes` hold (STX up to and with the LF), or nothing when they hold anything
    // else: a text line for the displays, a tag of other than two characters, fewer than three
    // fields, a second field without digits or with other than letters, spaces and up to six
    // digits, a control byte in a field.
    static std::optional<TimingLine> Read(QByteArrayView bytes);

    // One line for the log.
    QString describe() const;
};

} // namespace lumetra::sim
