/*
 * Builds the preview text of one display from the layout. Small helpers format a cell's line as
 * two digits, or as underscores when the cell has no line.
 */
#include "tiletext.h"

#include "systemlayout.h"

namespace lumetra::config {

namespace {

QString Number(int line)
{
    // The width of 2 with fill '0' turns 7 into "07".
    return line == -1 ? QStringLiteral("__") : QStringLiteral("%1").arg(line, 2, 10, QLatin1Char('0'));
}

QString leftHalf(int line)
{
    return line == -1 ? QStringLiteral("__      ") : QStringLiteral("      ") + Number(line);
}

} // namespace

QStringList TileText(const SystemLayout& layout, int column, int row, bool showRepetition, bool showCrono,
                     bool blinkOff)
{
    const DisplaySlot& s = layout.slot(column, row);
    const auto hidden = [&](int line) {
        // CountLineUses returns 0 for -1, so an empty cell never blinks.
        return showRepetition && blinkOff && layout.CountLineUses(line) > 1;
    };
    const auto textRow = [&](int left, int right, bool crono) {
        QString text = hidden(left) ? QStringLiteral("        ") : leftHalf(left);
        if (!hidden(right))
            text += Number(right);
        if (crono)
            text += QStringLiteral("     *");
        return text;
    };
    const bool crono = showCrono && s.CronoMark[0] > 0;
    if (s.Dim == 2) {
        const int line = s.CellLine[0];
        return {hidden(line) ? QStringLiteral("        ")
                             : leftHalf(line) + (crono ? QStringLiteral("     *") : QString())};
    }
    return {textRow(s.CellLine[0], s.CellLine[1], crono), textRow(s.CellLine[2], s.CellLine[3], false)};
}

} // namespace lumetra::config
