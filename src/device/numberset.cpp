/*
 * Keeps labelled, inclusive ranges of allowed numbers, tests a number against them and words them
 * for error messages. The factory functions build their sets from two shared address ranges and a
 * fixed list of line-number ranges.
 */
#include "numberset.h"

#include <QStringList>

namespace lumetra::device {

bool NumberSet::contains(int value) const
{
    for (const Range& range : ranges_) {
        // Both ends are inclusive, and a value in any range counts. An empty set contains nothing.
        if (value >= range.low && value <= range.high)
            return true;
    }
    return false;
}

QString NumberSet::describe() const
{
    QStringList parts;
    for (const Range& range : ranges_) {
        const QString numbers = range.low == range.high
                                    ? QString::number(range.low)
                                    : QStringLiteral("%1..%2").arg(range.low).arg(range.high);
        parts.append(QStringLiteral("%1 (%2)").arg(numbers, range.meaning));
    }
    // No ranges give an empty string, and one range gives its part alone. Three ranges give "a, b
    // or c".
    if (parts.size() < 2)
        return parts.join(QString());
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

namespace {

const NumberSet::Range Displays{1, 10, QStringLiteral("a display")};
const NumberSet::Range PowerBoxes{17, 20, QStringLiteral("a power box")};

} // namespace

NumberSet unitAddresses(bool everyUnit)
{
    if (everyUnit)
        return {Displays, PowerBoxes, {-1, -1, QStringLiteral("every unit")}};
    return {Displays, PowerBoxes};
}

NumberSet displayAddresses()
{
    return {Displays};
}

NumberSet powerBoxAddresses()
{
    return {PowerBoxes};
}

NumberSet textLineNumbers()
{
    return {{1, 40, QStringLiteral("a display cell's line")},
            {96, 96, QStringLiteral("every unit's brightness level and scroll speed")},
            {128, 137, QStringLiteral("a scrolling row")},
            {144, 144, QStringLiteral("the text units' clear and scroll stop")},
            {160, 160, QStringLiteral("the graphic units' clear")}};
}

} // namespace lumetra::device
