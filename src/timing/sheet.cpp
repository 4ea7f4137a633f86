/*
 * Reads cells of a Sheet with bounds checks, and takes a whole number from a cell, from its stored
 * number or else from its trimmed text.
 */
#include "sheet.h"

#include <cmath>

namespace lumetra::timing {

SheetCell Sheet::cell(qsizetype row, qsizetype column) const
{
    // Negative indices such as NoColumn, and columns past a short row's end, give an empty cell
    // without a number.
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].size())
        return {};
    return rows[row][column];
}

std::optional<long long> wholeNumber(const SheetCell& cell)
{
    double value = 0;
    if (cell.number) {
        value = *cell.number;
    } else {
        bool ok = false;
        value = cell.text.trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Beyond 2^53 a double no longer tells whole numbers apart.
    if (!std::isfinite(value) || std::floor(value) != value || std::fabs(value) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<long long>(value);
}

} // namespace lumetra::timing
