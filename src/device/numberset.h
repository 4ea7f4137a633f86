#pragma once

#include <QList>
#include <QString>

#include <initializer_list>

namespace lumetra::device {

// The whole numbers a field of a request may take: a few ranges, each saying what it means, so
// that a number outside them is refused with the ones that would do.
class NumberSet {
public:
    struct Range {
        int low;
        int high;
        QString meaning;
    };

    NumberSet(std::initializer_list<Range> ranges) : ranges_(ranges) {}

    bool contains(int value) const;
    // "1..10 (a display) or 17..20 (a power box)".
    QString describe() const;

private:
    QList<Range> ranges_;
};

// The addresses a request to one unit can go to: the displays and the power boxes; with
// `everyUnit` also -1, which every unit takes at once.
NumberSet unitAddresses(bool everyUnit = false);
// The addresses of the displays alone, and of the power boxes alone.
NumberSet displayAddresses();
NumberSet powerBoxAddresses();

// The line numbers a text line has a meaning for: the lines the display cells are bound to, the
// line every unit takes its brightness level and scroll speed from, the scrolling rows, and the
// clear (and scroll stop) of the text units and of the graphic units.
NumberSet textLineNumbers();

} // namespace lumetra::device
