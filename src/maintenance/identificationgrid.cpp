/*
 * Keeps the grid as a list of rows, each ColumnCount cells wide, which reset rebuilds with one
 * header row. Writes outside the rows or columns are dropped, and reads there give an empty
 * left-aligned cell instead of failing.
 */
#include "identificationgrid.h"

namespace lumetra::maintenance {

void IdentificationGrid::reset()
{
    rows_.clear();
    addRows(InitialRows);
    setCell(ColAddress, 0, QStringLiteral("Address"));
    setCell(ColDisplay, 0, QStringLiteral("Display"));
    setCell(ColLed, 0, QStringLiteral("Led"));
}

void IdentificationGrid::addRows(int count)
{
    for (int i = 0; i < count; ++i)
        rows_.append(QList<Cell>(ColumnCount));
}

void IdentificationGrid::setCell(int column, int row, const QString& text, Qt::Alignment alignment)
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= ColumnCount)
        return;
    rows_[row][column] = {text, alignment};
}

IdentificationGrid::Cell IdentificationGrid::cell(int column, int row) const
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= ColumnCount)
        return {};
    return rows_[row][column];
}

} // namespace lumetra::maintenance
