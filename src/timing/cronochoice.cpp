/*
 * Maps the 6 x 10 grid of result cells onto display cells and keeps the choice as marks in the
 * SystemLayout's slots, with the digit height stored in slot (0, 0). `click` and `normalise` both
 * reach `choose`, which clears every mark before writing a new block, so at most one display is
 * ever Chosen. `setHeight` also clears, so a choice never outlives a change of height.
 */
#include "cronochoice.h"

#include "systemlayout.h"

namespace lumetra::timing {

using config::SystemLayout;

// Example: tag 15 is cell row 2, column 3, giving display a = 1, b = 1 and k = 0 * 2 + 1 = 1, the
// top-right cell; tagOf turns that cell back into 2 * 6 + 3 = 15.
CronoChoice::Cell CronoChoice::cellOfTag(int tag)
{
    const int row = tag / CellColumns;
    const int column = tag % CellColumns;
    return Cell{column / 2, row / 2, (row % 2) * 2 + column % 2};
}

int CronoChoice::tagOf(const Cell& cell)
{
    const int row = cell.b * 2 + cell.k / 2;
    const int column = cell.a * 2 + cell.k % 2;
    return row * CellColumns + column;
}

int CronoChoice::height() const
{
    // Any stored value other than 2, including an unset one, reads as height 1.
    return layout_.slot(0, 0).CronoHeight == 2 ? 2 : 1;
}

void CronoChoice::clear()
{
    for (int a = 0; a < SystemLayout::MaxColumns; ++a) {
        for (int b = 0; b < SystemLayout::MaxRows; ++b)
            layout_.slot(a, b).CronoMark = {};
    }
}

void CronoChoice::setHeight(int height)
{
    layout_.slot(0, 0).CronoHeight = height == 2 ? 2 : 1;
    clear();
}

// At height 2 the fit is checked before clearing, so a block that does not fit leaves the old
// marks untouched. All four cells of each covered display become Covered, then cell 0 of (a, b) is
// overwritten with Chosen.
bool CronoChoice::choose(int a, int b, int height)
{
    if (height == 2) {
        if (a + 1 >= layout_.ColumnCount || b + 1 >= layout_.RowCount)
            return false;
        clear();
        for (int x = a; x <= a + 1; ++x) {
            for (int y = b; y <= b + 1; ++y)
                layout_.slot(x, y).CronoMark = {Covered, Covered, Covered, Covered};
        }
    } else {
        clear();
        layout_.slot(a, b).CronoMark = {Covered, Covered, Covered, Covered};
    }
    layout_.slot(a, b).CronoMark[0] = Chosen;
    return true;
}

bool CronoChoice::click(int tag)
{
    if (tag < 0 || tag >= CellCount)
        return false;
    const Cell cell = cellOfTag(tag);
    // Any cell of the current choice, Chosen or Covered, clears the whole choice rather than
    // moving it.
    if (layout_.slot(cell.a, cell.b).CronoMark[static_cast<size_t>(cell.k)] != Unused) {
        clear();
        return true;
    }
    if (height() == 2 && (cell.a + 1 >= layout_.ColumnCount || cell.b + 1 >= layout_.RowCount))
        return false;
    return choose(cell.a, cell.b, height());
}

bool CronoChoice::normalise()
{
    // A copy of every mark, so the result can say whether anything really changed.
    std::array<std::array<std::array<int, 4>, SystemLayout::MaxRows>, SystemLayout::MaxColumns> before{};
    int firstA = -1;
    int firstB = -1;
    for (int a = 0; a < SystemLayout::MaxColumns; ++a) {
        for (int b = 0; b < SystemLayout::MaxRows; ++b)
            before[a][b] = layout_.slot(a, b).CronoMark;
    }
    // Cell 0 says which displays are marked, as the sign keeps it; the other cells may still hold
    // an earlier choice's marks after a read.
    for (int b = 0; b < layout_.RowCount && firstA < 0; ++b) {
        for (int a = 0; a < layout_.ColumnCount && firstA < 0; ++a) {
            if (layout_.slot(a, b).CronoMark[0] != Unused) {
                firstA = a;
                firstB = b;
            }
        }
    }
    clear();
    // The stored height is kept; only this one choice falls back to a single display.
    if (firstA >= 0 && !choose(firstA, firstB, height()))
        choose(firstA, firstB, 1);
    for (int a = 0; a < SystemLayout::MaxColumns; ++a) {
        for (int b = 0; b < SystemLayout::MaxRows; ++b) {
            if (layout_.slot(a, b).CronoMark != before[a][b])
                return true;
        }
    }
    return false;
}

} // namespace lumetra::timing
