#pragma once

#include <QByteArray>
#include <QString>

namespace lumetra::text {

// How a field's text is laid into the 8 characters of a cell: 0 left, 1 centre, 2 right.
QString alignIn8(const QString& text, int alignment);

// A counter value (milliseconds) in a format of "hh", "mm", "ss" joined by ":"; with tenths, always
// minutes:seconds.tenths. Aligned in 8 characters.
QString FormatCounter(qint64 valueMs, const QString& format, int alignment, bool tenths);
// A lap number aligned in 8 characters.
QString FormatLap(qint64 lap, int alignment);

// The radar settings of a cell.
struct RadarSettings {
    bool decimal = false;
    int unit = 0;      // 0 Km/h, 1 Mph, 2 m/s
    int alignment = 0; // 0 right, 1 left
    QString text;      // at most 4 characters
    bool operator==(const RadarSettings&) const = default;
};

// The sample text a radar field shows in previews ("51.6" Km/h, "32.0" Mph, "14.3" m/s).
QString FormatRadarPreview(const RadarSettings& radar);
// The field text sent for a radar cell: 0xA7 'O' 'R', a flag byte, the text, padded to 8 bytes.
QByteArray BuildRadarCode(const RadarSettings& radar);
// The settings of a radar code; false when the bytes are no radar code.
bool DecodeRadarCode(const QByteArray& code, RadarSettings& radar);

} // namespace lumetra::text
