/*
 * Sums up a search per kind: KindTally::take counts each unit that answered and keeps its lowest
 * versioned text, and UpdateSystemReport turns three such tallies into the report lines.
 */
#include "systemreport.h"

#include "identity.h"

namespace lumetra::maintenance {

void KindTally::take(const QString& identity)
{
    if (identity.isEmpty())
        return;
    ++count_;
    // A text whose version cannot be read (-1) or reads 0 never stands for its kind.
    const double version = device::ParseVersion(identity);
    // Testing lowest_ first lets the first versioned text win although lowestVersion_ starts at 0;
    // an equal version keeps the earlier text.
    if (version > 0 && (lowest_.isEmpty() || version < lowestVersion_)) {
        lowest_ = identity;
        lowestVersion_ = version;
    }
}

namespace {

QString reportLine(const QString& text, int count)
{
    // With count 3 a text "T" becomes "T (3)"; with count 0 it stands alone.
    return count > 0 ? QStringLiteral("%1 (%2)").arg(text).arg(count) : text;
}

} // namespace

QStringList UpdateSystemReport(const QString& powerText, int powerCount, const QString& displayText,
                               int displayCount, const QString& ledText, int ledCount)
{
    return {reportLine(powerText, powerCount), reportLine(displayText, displayCount),
            reportLine(ledText, ledCount)};
}

} // namespace lumetra::maintenance
