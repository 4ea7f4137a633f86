#pragma once

#include <QList>
#include <QString>

namespace lumetra::programs {

// One row of the memory page's program list: the program's name (without ".prg"), the bank cell
// as typed (digits, or empty for a program whose name is all digits) and whether its box is ticked.
struct ProgramRow {
    QString name;
    QString bank;
    bool ticked = false;
};

// The program list has 16 rows; rows[0] is row 1.
inline constexpr int ProgramRows = 16;

// Whether a bank cell holds a bank number: one digit or more and nothing else.
bool isBankNumber(const QString& cell);

// The bank for row `row` (1..16) that wants `bank`: unchanged when no other row uses it, else the
// lowest of 1..16 no other row uses. A row uses its bank when its cell is a bank number and, with
// `onlyTicked`, its box is ticked; without `onlyTicked` no row counts as using one.
int FindFreeBank(int bank, int row, bool onlyTicked, const QList<ProgramRow>& rows);

} // namespace lumetra::programs
