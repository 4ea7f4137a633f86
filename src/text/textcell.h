#pragma once

#include <QString>

namespace lumetra::text {

// Field kinds of a text cell; -1 is plain text. The code character sent and stored for a kind is
// its number as one base-36 digit.
namespace FieldKind {
inline constexpr int Plain = -1;
inline constexpr int Time = 4;
inline constexpr int Date = 11;
inline constexpr int Temperature = 14;
inline constexpr int Humidity = 17;
inline constexpr int CountUp = 20;
inline constexpr int CountDown = 21;
inline constexpr int CountUpTenths = 22;
inline constexpr int Lap = 23;
inline constexpr int Radar = 27;

inline bool isCounter(int kind)
{
    return kind >= 20 && kind < 27;
}
inline QChar codeCharacter(int kind)
{
    return QString::number(kind, 36).toUpper().at(0);
}
// The kind of a code character; Plain when it is no base-36 digit.
inline int fromCode(QChar code)
{
    bool ok = false;
    const int kind = QString(code).toInt(&ok, 36);
    return ok ? kind : Plain;
}
} // namespace FieldKind

// One display cell of the text page: up to 8 characters of text, or a live field, and its blink.
struct TextCell {
    QString Text;
    int Type = FieldKind::Plain;
    bool Blink = false;
    QString CountFormat = QStringLiteral("hh:mm:ss");
    int CountParam = 0;    // alignment: 0 left, 1 centre, 2 right
    qint64 CountStart = 0; // ms; for a lap field the lap number
    qint64 CountStop = 0;  // ms
    qint64 CountValue = 0; // ms; not stored in files
    bool StopEnabled = false;
    bool Running = false;
    int RadarDecimal = 0;
    int RadarSpeedUnit = 0; // 0 Km/h, 1 Mph, 2 m/s
    int RadarAll = 0;       // 0 right, 1 left
    QString RadarText;

    bool isField() const { return Type >= 0; }
    // Back to an empty plain cell.
    void clear() { *this = TextCell{}; }
};

} // namespace lumetra::text
