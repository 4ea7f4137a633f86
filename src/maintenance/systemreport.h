#pragma once

#include <QString>
#include <QStringList>

namespace lumetra::maintenance {

// The units of one kind a search found: how many answered, and the identity text with the lowest
// version among those with a version above 0.
class KindTally {
public:
    // Counts a unit's identity text; an empty text is a unit that did not answer.
    void take(const QString& identity);
    int count() const { return count_; }
    QString lowest() const { return lowest_; }

private:
    int count_ = 0;
    QString lowest_;
    double lowestVersion_ = 0;
};

// The three lines of the system report, power boxes, displays and LED modules: the lowest identity
// text of each kind and, when some unit of it answered, " (" + how many + ")".
QStringList UpdateSystemReport(const QString& powerText, int powerCount, const QString& displayText,
                               int displayCount, const QString& ledText, int ledCount);

} // namespace lumetra::maintenance
