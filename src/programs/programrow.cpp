/*
 * Decides whether a bank cell holds a number, and picks a bank for a row that no other ticked row
 * uses.
 */
#include "programrow.h"

#include <QSet>

namespace lumetra::programs {

bool isBankNumber(const QString& cell)
{
    // An empty cell is not a number.
    if (cell.isEmpty())
        return false;
    for (const QChar c : cell)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

int FindFreeBank(int bank, int row, bool onlyTicked, const QList<ProgramRow>& rows)
{
    QSet<int> used;
    if (onlyTicked) {
        // Only the first 16 rows are read, and the row itself is skipped.
        for (int r = 1; r <= ProgramRows && r <= rows.size(); ++r) {
            const ProgramRow& other = rows[r - 1];
            if (r != row && other.ticked && isBankNumber(other.bank))
                used.insert(other.bank.toInt());
        }
    }
    // Ticked rows 1 and 2 use 3 and 1; row 3 wants 3, and gets 2.
    if (!used.contains(bank))
        return bank;
    for (int free = 1; free <= ProgramRows; ++free)
        if (!used.contains(free))
            return free;
    // When all 16 banks are used, the bank asked for is kept.
    return bank;
}

} // namespace lumetra::programs
