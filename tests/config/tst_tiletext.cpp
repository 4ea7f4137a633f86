// What the preview tiles show.

#include "systemlayout.h"
#include "tiletext.h"

#include <QtTest>

using namespace lumetra::config;

// Checks TileText, which turns one slot of a SystemLayout into the strings a preview tile shows.
// Each test sets fields of one slot in a fresh layout, calls TileText with the slot's two indices
// and three flags, and compares the lines it returns.
class TestTileText : public QObject {
    Q_OBJECT

private slots:
    void normalHeightDisplay()
    {
        SystemLayout layout;
        layout.slot(0, 0).CellLine = {1, 2, -1, 40};
        // Each line number prints as two zero-padded digits after six spaces, and -1 prints as
        // "__"; four cells split into two lines.
        QCOMPARE(TileText(layout, 0, 0, false, false, false),
                 (QStringList{QStringLiteral("      0102"), QStringLiteral("__      40")}));
    }

    void doubleHeightDisplay()
    {
        SystemLayout layout;
        layout.slot(1, 0).Dim = 2;
        layout.slot(1, 0).CellLine[0] = 7;
        // With Dim set to 2 only the first cell is shown, on a single line.
        QCOMPARE(TileText(layout, 1, 0, false, false, false), QStringList{QStringLiteral("      07")});
    }

    void timingMarkShowsAStar()
    {
        SystemLayout layout;
        layout.slot(0, 1).CellLine = {3, 4, 5, 6};
        layout.slot(0, 1).CronoMark[0] = 1;
        // The second flag adds "     *" after a line whose CronoMark is set.
        QCOMPARE(TileText(layout, 0, 1, false, true, false).first(), QStringLiteral("      0304     *"));
        QCOMPARE(TileText(layout, 0, 1, false, false, false).first(), QStringLiteral("      0304"));
    }

    void repeatedLinesBlink()
    {
        SystemLayout layout;
        layout.slot(0, 0).CellLine = {9, 2, 3, 4};
        layout.slot(1, 0).CellLine = {5, 9, 6, 7};
        QCOMPARE(TileText(layout, 0, 0, true, false, false).first(), QStringLiteral("      0902"));
        QCOMPARE(TileText(layout, 0, 0, true, false, true).first(), QStringLiteral("        02"));
        QCOMPARE(TileText(layout, 1, 0, true, false, true).first(), QStringLiteral("      05"));
        QCOMPARE(TileText(layout, 0, 0, false, false, true).first(), QStringLiteral("      0902"));
    }
};

QTEST_APPLESS_MAIN(TestTileText)
#include "tst_tiletext.moc"
