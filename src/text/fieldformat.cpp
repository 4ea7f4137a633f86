/*
 * Produces the 8-character texts of a cell's live fields and converts radar settings to and from
 * their field code. Counter and lap texts are built and then cut or padded by alignIn8. A radar
 * code packs decimal, alignment and unit into one flag byte after a fixed three-byte prefix,
 * followed by up to 4 text characters. DecodeRadarCode reverses BuildRadarCode.
 */
#include "fieldformat.h"

#include "cp1252.h"

namespace lumetra::text {

namespace {

constexpr int CellWidth = 8;
// The flag byte always has its top bit set, and DecodeRadarCode relies on it to recognise a code.
constexpr char FlagBase = static_cast<char>(0x80);
constexpr int FlagDecimal = 0x08;
constexpr int FlagLeft = 0x04;
constexpr int UnitMask = 0x03;

QString twoDigits(qint64 value)
{
    // At least two digits with a leading zero. Values of 100 or more keep all their digits.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString alignIn8(const QString& text, int alignment)
{
    // Longer text is cut to the first 8 characters.
    const QString cut = text.left(CellWidth);
    const int room = CellWidth - static_cast<int>(cut.size());
    switch (alignment) {
    case 1:
        // Centred text puts the odd space after it. Example: "AB" leaves 6 spaces, 3 before and 3
        // after.
        return QString(room / 2, QLatin1Char(' ')) + cut + QString(room - room / 2, QLatin1Char(' '));
    case 2:
        return QString(room, QLatin1Char(' ')) + cut;
    default:
        return cut + QString(room, QLatin1Char(' '));
    }
}

QString FormatCounter(qint64 valueMs, const QString& format, int alignment, bool tenths)
{
    // The sign is dropped, so a countdown past zero shows as a positive time.
    const qint64 ms = qAbs(valueMs);
    const qint64 hours = ms / 3600000;
    const qint64 minutes = ms / 60000 % 60;
    const qint64 seconds = ms / 1000 % 60;
    // With tenths the format is ignored and hours are dropped. Example: 83400 ms gives "01:23.4",
    // and left alignment pads it to "01:23.4 ". Minutes wrap at 100.
    if (tenths)
        return alignIn8(QStringLiteral("%1:%2.%3")
                            .arg(twoDigits(ms / 60000 % 100), twoDigits(seconds))
                            .arg(ms / 100 % 10),
                        alignment);
    QString text = format;
    // "mm" and "nn" both take minutes, and "." becomes ":". Example: 3723000 ms in "hh:mm:ss"
    // gives "01:02:03".
    text.replace(QLatin1String("hh"), twoDigits(hours))
        .replace(QLatin1String("mm"), twoDigits(minutes))
        .replace(QLatin1String("nn"), twoDigits(minutes))
        .replace(QLatin1String("ss"), twoDigits(seconds))
        .replace(QLatin1Char('.'), QLatin1Char(':'));
    return alignIn8(text, alignment);
}

QString FormatLap(qint64 lap, int alignment)
{
    return alignIn8(QString::number(lap), alignment);
}

QString FormatRadarPreview(const RadarSettings& radar)
{
    static const char* const WithDecimal[] = {"51.6", "32.0", "14.3"};
    static const char* const Whole[] = {"51", "32", "14"};
    // An out-of-range unit is clamped to 0..2 before it indexes the sample tables.
    const int unit = qBound(0, radar.unit, 2);
    const QString text = radar.text.left(4);
    if (radar.decimal) {
        const QString speed = QString::fromLatin1(WithDecimal[unit]) + text;
        // Left alignment keeps one leading space and left-justifies the rest in 7. Right alignment
        // right-justifies in 8. Truncating keeps the leftmost characters.
        return radar.alignment == 1 ? QStringLiteral(" ") + speed.leftJustified(7, QLatin1Char(' '), true)
                                    : speed.rightJustified(8, QLatin1Char(' '), true);
    }
    const QString speed = QString::fromLatin1(Whole[unit]);
    // Without a decimal, left alignment puts the speed in 3 columns and a space before the text.
    // Otherwise the speed takes 4 columns and the text 4.
    if (radar.alignment == 1)
        return speed.rightJustified(3) + QStringLiteral(" ") + text.leftJustified(4);
    return speed.rightJustified(4) + text.leftJustified(4);
}

QByteArray BuildRadarCode(const RadarSettings& radar)
{
    int flag = static_cast<quint8>(FlagBase);
    if (radar.decimal)
        flag |= FlagDecimal;
    if (radar.alignment == 1)
        flag |= FlagLeft;
    // Example: decimal, left and unit 1 give 0x80|0x08|0x04|0x01 = 0x8D.
    flag |= qBound(0, radar.unit, 2);
    QByteArray code("\xA7OR");
    code.append(static_cast<char>(flag));
    code.append(device::toCp1252(radar.text.left(4)));
    // Shorter codes are padded with spaces to 8 bytes. Longer ones are not cut.
    return code.leftJustified(8, ' ');
}

bool DecodeRadarCode(const QByteArray& code, RadarSettings& radar)
{
    // At least the prefix and the flag byte are needed.
    if (code.size() < 4 || !code.startsWith("\xA7OR"))
        return false;
    const int flag = static_cast<quint8>(code[3]);
    if ((flag & 0x80) == 0)
        return false;
    radar.decimal = (flag & FlagDecimal) != 0;
    radar.alignment = (flag & FlagLeft) != 0 ? 1 : 0;
    // The two unit bits can hold 3, which is clamped to 2.
    radar.unit = qMin(flag & UnitMask, 2);
    // Trimming drops the padding BuildRadarCode added.
    radar.text = device::fromCp1252(code.mid(4, 4)).trimmed();
    return true;
}

} // namespace lumetra::text
