// The sign model's editing rules.

#include "systemlayout.h"

#include <QtTest>

using lumetra::config::DisplaySlot;
using lumetra::config::SystemLayout;

namespace {

// Returns the four CellLine entries of the slot at column and row, in index order. A value of -1
// marks a cell with no line, as the Clear and reset tests show.
QList<int> lines(const SystemLayout& layout, int column, int row)
{
    const DisplaySlot& s = layout.slot(column, row);
    return {s.CellLine[0], s.CellLine[1], s.CellLine[2], s.CellLine[3]};
}

} // namespace

class TestSystemLayout : public QObject {
    Q_OBJECT

private slots:
    // The default layout has 2 columns. SetRowCount(5) keeps them, then SetColumnCount(3) lowers
    // the rows to 3, so the setter for one count adjusts the other.
    void changingColumnsLowersRows()
    {
        SystemLayout layout;
        layout.SetRowCount(5);
        QCOMPARE(layout.RowCount, 5);
        QCOMPARE(layout.ColumnCount, 2);
        layout.SetColumnCount(3);
        QCOMPARE(layout.ColumnCount, 3);
        QCOMPARE(layout.RowCount, 3);
        QVERIFY(layout.LayoutModified);
    }

    // The mirror case: with 3 columns, SetRowCount(5) gives 5 rows and 2 columns, and a request
    // for 9 rows is held at 5.
    void changingRowsLowersColumns()
    {
        SystemLayout layout;
        layout.SetColumnCount(3);
        layout.SetRowCount(5);
        QCOMPARE(layout.RowCount, 5);
        QCOMPARE(layout.ColumnCount, 2);
        layout.SetRowCount(9);
        QCOMPARE(layout.RowCount, 5); // held to the spin box's maximum
    }

    // keepInvariants remembers the last pair of counts that passed. 3x3 passes, then 5x3 passes,
    // and the failing 6x3 goes back to 5x3. It also turns a line number of 0 on the selected slot
    // into 1.
    void invariantsRestoreTheLastGoodCounts()
    {
        SystemLayout layout;
        layout.RowCount = 3;
        layout.ColumnCount = 3;
        layout.keepInvariants();
        layout.RowCount = 5; // 15 is allowed
        layout.keepInvariants();
        QCOMPARE(layout.RowCount, 5);
        layout.RowCount = 6;
        layout.ColumnCount = 3;
        layout.keepInvariants();
        QCOMPARE(layout.RowCount, 5);
        QCOMPARE(layout.ColumnCount, 3);
        layout.selected().CellLine[2] = 0;
        layout.keepInvariants();
        QCOMPARE(layout.selected().CellLine[2], 1);
    }

    // A CronoHeight of 2 survives on the default layout but drops to 1 once only one row remains.
    void timingDigitHeightNeedsTwoByTwo()
    {
        SystemLayout layout;
        layout.slot(0, 0).CronoHeight = 2;
        layout.keepInvariants();
        QCOMPARE(layout.slot(0, 0).CronoHeight, 2);
        layout.SetRowCount(1);
        layout.keepInvariants();
        QCOMPARE(layout.slot(0, 0).CronoHeight, 1);
    }

    // dim is the slot's height, x and y the press inside a 160 x 40 tile, left the button, cell
    // the index expected to change, and before and after its line around the second press.
    void hotZones_data()
    {
        QTest::addColumn<int>("dim");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // A tile of 160 x 40: zones are x < 20 and 80 <= x < 100, above or below y = 20.
        QTest::newRow("no line, left click") << 1 << 5 << 5 << true << 0 << -1 << 1;
        // A left press steps the line up and a right press steps it down, wrapping within 1..40. A
        // cell with no line goes to 1 on a left press and to 40 on a right press.
        QTest::newRow("no line, right click") << 1 << 85 << 5 << false << 1 << -1 << 40;
        QTest::newRow("40 wraps to 1") << 1 << 19 << 25 << true << 2 << 40 << 1;
        QTest::newRow("1 wraps to 40") << 1 << 99 << 39 << false << 3 << 1 << 40;
        // At double height the zone widens to the left quarter: x=39 lies beyond the single-height
        // zone (x < 20) but below 160/4 = 40, and it moves cell 0 from 7 to 8.
        QTest::newRow("double height: left quarter") << 2 << 39 << 30 << true << 0 << 7 << 8;
    }
    // The first press on a slot that is not selected only selects it, and the second press edits
    // the line. Neither press returns true.
    void hotZones()
    {
        QFETCH(int, dim);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, left);
        QFETCH(int, cell);
        QFETCH(int, before);
        QFETCH(int, after);
        SystemLayout layout;
        layout.slot(1, 0).Dim = dim;
        layout.slot(1, 0).CellLine[cell] = before;
        QVERIFY(!layout.pressPreviewTile(1, 0, x, y, 160, 40, left)); // first press selects
        QCOMPARE(layout.slot(1, 0).CellLine[cell], before);
        QVERIFY(!layout.pressPreviewTile(1, 0, x, y, 160, 40, left)); // second press changes the line
        QCOMPARE(layout.slot(1, 0).CellLine[cell], after);
        QVERIFY(layout.LayoutModified);
    }

    // A press outside every zone returns true, the dialog case of the test's name, and leaves the
    // lines as they were. At double height, x=45 lies beyond the quarter and also returns true.
    void pressOutsideTheZonesOpensTheDialog()
    {
        SystemLayout layout;
        layout.pressPreviewTile(0, 1, 50, 10, 160, 40, true);
        QVERIFY(layout.pressPreviewTile(0, 1, 50, 10, 160, 40, true));
        QCOMPARE(lines(layout, 0, 1), (QList<int>{-1, -1, -1, -1}));
        layout.slot(0, 1).Dim = 2;
        QVERIFY(layout.pressPreviewTile(0, 1, 45, 10, 160, 40, true)); // beyond the quarter
    }

    // One row of two slots. LeftToRight numbers the top cells 0 and 1 across the row first (1-4),
    // then the bottom cells 2 and 3 (5-8).
    void leftToRight()
    {
        SystemLayout layout;
        layout.SetRowCount(1);
        layout.SetColumnCount(2);
        layout.AutoNumberLines(SystemLayout::LeftToRight);
        QCOMPARE(lines(layout, 0, 0), (QList<int>{1, 2, 5, 6}));
        QCOMPARE(lines(layout, 1, 0), (QList<int>{3, 4, 7, 8}));
        QVERIFY(!layout.HasRepeatedLines());
        QVERIFY(!layout.HasUndefinedLines());
    }

    // One column of two rows. TopToBottom numbers the left cells 0 and 2 down through both slots
    // (1-4), then the right cells 1 and 3 (5-8).
    void topToBottom()
    {
        SystemLayout layout;
        layout.SetRowCount(2);
        layout.SetColumnCount(1);
        layout.AutoNumberLines(SystemLayout::TopToBottom);
        QCOMPARE(lines(layout, 0, 0), (QList<int>{1, 5, 2, 6}));
        QCOMPARE(lines(layout, 0, 1), (QList<int>{3, 7, 4, 8}));
    }

    // A double-height slot takes one number, in cell 0, and none in the bottom pass: the top row
    // reads 1,2 | 3 | 4,5 and the bottom row 6,7 | - | 8,9. After Clear, CountLineUses(-1) is 0,
    // so -1 is never counted as a use.
    void doubleHeightTakesOneNumber()
    {
        SystemLayout layout;
        layout.SetRowCount(1);
        layout.SetColumnCount(3);
        layout.slot(1, 0).Dim = 2;
        layout.AutoNumberLines(SystemLayout::LeftToRight);
        QCOMPARE(lines(layout, 0, 0), (QList<int>{1, 2, 6, 7}));
        QCOMPARE(layout.slot(1, 0).CellLine[0], 3);
        QCOMPARE(lines(layout, 2, 0), (QList<int>{4, 5, 8, 9}));
        layout.AutoNumberLines(SystemLayout::Clear);
        QVERIFY(layout.HasUndefinedLines());
        QCOMPARE(layout.CountLineUses(-1), 0);
    }

    // Only cells shown within the counts are counted. Slot (0,0) gives four 7s, the double-height
    // slot only its cell 0, and slot (2,0) lies outside one row of two columns. So 7 is used 4
    // times and 3 once, which makes HasRepeatedLines true.
    void lineUsesCountOnlyTheUsedCells()
    {
        SystemLayout layout;
        layout.SetRowCount(1);
        layout.SetColumnCount(2);
        layout.slot(0, 0).CellLine = {7, 7, 7, 7};
        layout.slot(1, 0).Dim = 2;
        layout.slot(1, 0).CellLine = {3, 7, 7, 7}; // cells 1..3 of an x2 display are not shown
        QCOMPARE(layout.CountLineUses(7), 4);
        QCOMPARE(layout.CountLineUses(3), 1);
        layout.slot(2, 0).CellLine = {3, 3, 3, 3}; // outside the counts
        QCOMPARE(layout.CountLineUses(3), 1);
        QVERIFY(layout.HasRepeatedLines());
    }

    // With false, SetDisplayHeight changes only the selected slot (column 1, row 0). With true, it
    // changes every slot within the counts, such as (0,1), but not (2,0).
    void heightButtons()
    {
        SystemLayout layout;
        layout.SelectedColumn = 1;
        layout.SetDisplayHeight(2, false);
        QCOMPARE(layout.slot(1, 0).Dim, 2);
        QCOMPARE(layout.slot(0, 0).Dim, 1);
        layout.SetDisplayHeight(2, true);
        QCOMPARE(layout.slot(0, 1).Dim, 2);
        QCOMPARE(layout.slot(2, 0).Dim, 1); // outside the counts
    }

    void resetKeepsTimingMarks()
    {
        SystemLayout layout;
        layout.slot(1, 1) = DisplaySlot{2, {1, 2, 3, 4}, {1, 0, 0, 0}, 1};
        layout.SelectedRow = 1;
        layout.ResetLayout();
        QCOMPARE(layout.slot(1, 1).Dim, 1);
        QCOMPARE(lines(layout, 1, 1), (QList<int>{-1, -1, -1, -1}));
        QCOMPARE(layout.slot(1, 1).CronoMark[0], 1);
        QCOMPARE(layout.SelectedRow, 0);
        QVERIFY(layout.HasCronoDisplay());
    }
};

QTEST_APPLESS_MAIN(TestSystemLayout)
#include "tst_systemlayout.moc"
