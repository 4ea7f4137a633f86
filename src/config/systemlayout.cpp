/*
 * Implements the editing rules of the display grid. Slots live in a fixed 10 by 10 array indexed
 * column first, and only the first ColumnCount by RowCount slots are in use. The count setters,
 * keepInvariants and sanitise keep the counts in range, while the line checks, numbering and
 * preview clicks walk only the slots in use. pressPreviewTile compares the selection with the
 * Previous fields to tell a first press on a display from a second one.
 */
#include "systemlayout.h"

#include <QtGlobal>

namespace lumetra::config {

SystemLayout::SystemLayout()
{
    ResetLayout();
}

DisplaySlot& SystemLayout::selected()
{
    const bool valid = SelectedColumn >= 0 && SelectedRow >= 0;
    // Both coordinates must be non-negative; otherwise display (0, 0) is used rather than indexing
    // before the array.
    return slot(valid ? SelectedColumn : 0, valid ? SelectedRow : 0);
}

template <class Visit> void SystemLayout::forEachUsedLine(Visit visit) const
{
    for (int r = 0; r < RowCount; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            const DisplaySlot& s = slot(c, r);
            // A double-height display yields only its first cell; its other three cells keep their
            // values but are skipped.
            for (int k = 0; k < s.usedCells(); ++k)
                visit(s.CellLine[k]);
        }
    }
}

int SystemLayout::CountLineUses(int line) const
{
    int uses = 0;
    if (line != -1)
        forEachUsedLine([&](int used) { uses += used == line ? 1 : 0; });
    return uses;
}

bool SystemLayout::HasRepeatedLines() const
{
    bool repeated = false;
    // Each used line is counted again across the whole grid, so this is quadratic in the number of
    // cells in use.
    forEachUsedLine([&](int line) { repeated = repeated || CountLineUses(line) > 1; });
    return repeated;
}

bool SystemLayout::HasUndefinedLines() const
{
    bool undefined = false;
    forEachUsedLine([&](int line) { undefined = undefined || line == -1; });
    return undefined;
}

bool SystemLayout::HasCronoDisplay() const
{
    for (int r = 0; r < RowCount; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            // Only the first cell's mark is tested, the same cell TileText uses for its star.
            if (slot(c, r).CronoMark[0] != 0)
                return true;
        }
    }
    return false;
}

void SystemLayout::AutoNumberLines(int mode)
{
    int n = MinLine;
    if (mode == Clear) {
        for (int r = 0; r < RowCount; ++r)
            for (int c = 0; c < ColumnCount; ++c)
                slot(c, r).CellLine.fill(-1);
    } else if (mode == LeftToRight) {
        // Numbers follow the sign's text rows. On a 2 by 2 grid of normal displays, row 0 gets 1,2
        // | 3,4 on its top cells and 5,6 | 7,8 on its bottom cells, and row 1 then continues from
        // 9. A double-height display takes one number, in the first pass only.
        for (int r = 0; r < RowCount; ++r) {
            for (int textRow = 0; textRow < 2; ++textRow) {
                for (int c = 0; c < ColumnCount; ++c) {
                    DisplaySlot& s = slot(c, r);
                    if (s.Dim == 2) {
                        if (textRow == 0)
                            s.CellLine[0] = n++;
                    } else {
                        s.CellLine[2 * textRow] = n;
                        s.CellLine[2 * textRow + 1] = n + 1;
                        n += 2;
                    }
                }
            }
        }
    } else if (mode == TopToBottom) {
        // Numbers run down each column, left cells first. In column 0 of a 2-row grid, cells 0 and
        // 2 get 1,2 in row 0 and 3,4 in row 1, then cells 1 and 3 get 5,6 and 7,8.
        for (int c = 0; c < ColumnCount; ++c) {
            for (int half = 0; half < 2; ++half) {
                for (int r = 0; r < RowCount; ++r) {
                    DisplaySlot& s = slot(c, r);
                    if (s.Dim == 2) {
                        if (half == 0)
                            s.CellLine[0] = n++;
                    } else {
                        s.CellLine[half] = n;
                        s.CellLine[half + 2] = n + 1;
                        n += 2;
                    }
                }
            }
        }
    }
    LayoutModified = true;
}

void SystemLayout::SetDisplayHeight(int dim, bool applyToAll)
{
    if (applyToAll) {
        for (int r = 0; r < RowCount; ++r)
            for (int c = 0; c < ColumnCount; ++c)
                slot(c, r).Dim = dim;
    } else {
        selected().Dim = dim;
    }
    LayoutModified = true;
}

void SystemLayout::ResetLayout()
{
    // All 100 slots are cleared, not only those in use, so slots brought in by a later larger
    // count start empty too.
    for (auto& column : slots_) {
        for (DisplaySlot& s : column) {
            s.Dim = 1;
            s.CellLine.fill(-1);
        }
    }
    SelectedRow = SelectedColumn = PreviousRow = PreviousColumn = 0;
}

void SystemLayout::lowerToFit(bool columnChanged)
{
    // The count that changed is kept and the other one is lowered. Setting 5 rows with 3 columns
    // (15 displays) leaves 2 columns (10 displays). Setting 3 columns with 4 rows drops the rows
    // to 3 (9 displays).
    RowCount = qBound(1, RowCount, MaxRows);
    ColumnCount = qBound(1, ColumnCount, MaxColumns);
    if (columnChanged) {
        while (RowCount > 1 && RowCount * ColumnCount > MaxDisplays)
            --RowCount;
    }
    while (ColumnCount > 1 && RowCount * ColumnCount > MaxDisplays)
        --ColumnCount;
    // The old selection may now lie outside the grid, so it returns to (0, 0).
    SelectedRow = SelectedColumn = 0;
    PreviousRow = PreviousColumn = 0;
    LayoutModified = true;
}

void SystemLayout::SetColumnCount(int count)
{
    ColumnCount = count;
    lowerToFit(true);
}

void SystemLayout::SetRowCount(int count)
{
    RowCount = count;
    lowerToFit(false);
}

void SystemLayout::setCountsFromFile(int rows, int columns)
{
    // Unlike the spin boxes, the product is not held to MaxDisplays here and LayoutModified is not
    // set, so a file's 5 by 3 stays 15 displays.
    RowCount = qBound(1, rows, MaxRows);
    ColumnCount = qBound(1, columns, MaxColumns);
}

bool SystemLayout::ClickPreviewCell(int x, int y, int w, int h, bool leftButton)
{
    DisplaySlot& s = selected();
    int cell = -1;
    if (s.Dim != 2) {
        // Hot zones are the first eighth of each half's width. With w = 96 and h = 16, x < 12
        // selects the left cells, 48 <= x < 60 selects the right cells, and y < 8 selects the top
        // row. For a double-height display only x < 24 counts.
        const bool left = x < w / 8;
        const bool right = x >= w / 2 && x < w / 2 + w / 8;
        const bool top = y < h / 2;
        if (left)
            cell = top ? 0 : 2;
        else if (right)
            cell = top ? 1 : 3;
    } else if (x < w / 4) {
        cell = 0;
    }
    if (cell >= 0) {
        int& line = s.CellLine[cell];
        // An empty cell starts from 0: a left press gives 1, and any other press gives -1, which
        // wraps to 40.
        if (line == -1)
            line = 0;
        line += leftButton ? 1 : -1;
        if (line > MaxLine)
            line = MinLine;
        if (line < MinLine)
            line = MaxLine;
    }
    return cell >= 0;
}

bool SystemLayout::pressPreviewTile(int column, int row, int x, int y, int w, int h, bool leftButton)
{
    SelectedColumn = column;
    SelectedRow = row;
    // The comparison uses the press before this one, so a first press on a display only selects
    // it; the Previous fields are updated afterwards.
    const bool second = column == PreviousColumn && row == PreviousRow;
    const bool openDialog = second && !ClickPreviewCell(x, y, w, h, leftButton);
    LayoutModified = true;
    PreviousRow = SelectedRow;
    PreviousColumn = SelectedColumn;
    return openDialog;
}

void SystemLayout::keepInvariants()
{
    // The last counts are refreshed on each call that finds the grid within 15, so a larger grid
    // reverts to the counts of the latest good call.
    if (RowCount * ColumnCount > 15) {
        RowCount = lastGoodRows_;
        ColumnCount = lastGoodColumns_;
    } else {
        lastGoodRows_ = RowCount;
        lastGoodColumns_ = ColumnCount;
    }
    RowCount = qMin(RowCount, MaxRows);
    ColumnCount = qMin(ColumnCount, MaxColumns);
    for (int& line : selected().CellLine) {
        if (line == 0)
            line = 1;
    }
    // As soon as the grid drops below 2 by 2, the timing digits go back to height 1.
    if (!doubleCronoHeightAllowed())
        slot(0, 0).CronoHeight = 1;
}

QStringList SystemLayout::sanitise()
{
    QStringList problems;
    // The bad value is recorded before it is replaced. Rows 7 gives the phrase "rows 7" and
    // becomes 5, and a brightness of 120 in the first slot gives "brightness 1: 120".
    const auto keep = [&](int& value, bool ok, int replacement, const QString& what) {
        if (ok)
            return;
        problems.append(QStringLiteral("%1 %2").arg(what).arg(value));
        value = replacement;
    };
    keep(RowCount, RowCount >= 1 && RowCount <= MaxRows, qBound(1, RowCount, MaxRows),
         QStringLiteral("rows"));
    keep(ColumnCount, ColumnCount >= 1 && ColumnCount <= MaxColumns, qBound(1, ColumnCount, MaxColumns),
         QStringLiteral("columns"));
    keep(CronoMode, CronoMode >= 0 && CronoMode <= 3, 0, QStringLiteral("timing unit"));
    for (int k = 0; k < 3; ++k) {
        int& level = BrightnessLevel[static_cast<size_t>(k)];
        keep(level, level >= 0 && level <= 100, qBound(0, level, 100),
             QStringLiteral("brightness %1:").arg(k + 1));
    }
    // Digits 2 high need a block of 2 x 2 displays.
    keep(slot(0, 0).CronoHeight,
         slot(0, 0).CronoHeight == 1 || (slot(0, 0).CronoHeight == 2 && doubleCronoHeightAllowed()), 1,
         QStringLiteral("timing digit height"));
    for (int r = 0; r < RowCount; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            DisplaySlot& s = slot(c, r);
            const QString where = QStringLiteral("display %1,%2").arg(r + 1).arg(c + 1);
            keep(s.Dim, s.Dim == 1 || s.Dim == 2, 1, where + QStringLiteral(" height"));
            for (int k = 0; k < 4; ++k) {
                int& line = s.CellLine[static_cast<size_t>(k)];
                keep(line, line == -1 || (line >= MinLine && line <= MaxLine), -1,
                     where + QStringLiteral(" cell %1 line").arg(k + 1));
            }
        }
    }
    // Marks are clamped in every slot, including slots outside the counts, and no phrase is
    // reported for them.
    for (auto& column : slots_)
        for (DisplaySlot& s : column)
            for (int& mark : s.CronoMark)
                mark = qMax(0, mark);
    return problems;
}

} // namespace lumetra::config
