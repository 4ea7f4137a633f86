/*
 * Converts between a date-time and the sign's twelve-digit clock text, two decimal digits per
 * field.
 */
#include "clocktext.h"

namespace lumetra::device {

QByteArray encodeClockText(const QDateTime& at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    const int fields[6] = {t.second(), t.minute(), t.hour(), d.day(), d.month(), d.year() - 2000};
    QByteArray text;
    for (int value : fields)
        text.append(QByteArray::number(value).rightJustified(2, '0').right(2));
    return text;
}

QDateTime DecodeClockText(QByteArrayView text)
{
    if (text.size() < 12)
        return {};
    int fields[6];
    // Only the first twelve characters are read; a single non-digit among them rejects the whole
    // text.
    for (int i = 0; i < 6; ++i) {
        const char high = text[2 * i];
        const char low = text[2 * i + 1];
        if (high < '0' || high > '9' || low < '0' || low > '9')
            return {};
        fields[i] = (high - '0') * 10 + (low - '0');
    }
    // The two year digits always mean 2000..2099.
    const QDate date(fields[5] + 2000, fields[4], fields[3]);
    const QTime time(fields[2], fields[1], fields[0]);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

} // namespace lumetra::device
