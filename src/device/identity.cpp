/*
 * Reads a firmware version number out of a unit's identity text, using two helpers that test for
 * 'V'/'v' and ASCII digits.
 */
#include "identity.h"

namespace lumetra::device {

namespace {

bool isV(QChar c)
{
    return c == QLatin1Char('V') || c == QLatin1Char('v');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

double ParseVersion(const QString& text)
{
    QString number;
    bool decimal = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (number.isEmpty()) {
            // A digit starts the number only when it follows a blank or a 'V'/'v', or comes two
            // places after a 'V'/'v'. For example, "KzCpu V1.20" gives 1.20 and "v 2" gives 2. A
            // digit at index 0 never starts one.
            const bool starts =
                isDigit(c) && ((i >= 1 && (text[i - 1] == QLatin1Char(' ') || isV(text[i - 1]))) ||
                               (i >= 2 && isV(text[i - 2])));
            if (starts)
                number.append(c);
            continue;
        }
        if (isDigit(c)) {
            number.append(c);
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !decimal) {
            number.append(QLatin1Char('.'));
            decimal = true;
        } else {
            break;
        }
    }
    if (number.isEmpty())
        return -1;
    bool ok = false;
    const double version = number.toDouble(&ok); // "1." reads as 1
    return ok ? version : -1;
}

} // namespace lumetra::device
