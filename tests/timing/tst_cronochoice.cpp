// Which display shows the timing result: clicks on the result cells, the digit height, and the
// marks a file or the sign leave, brought back into shape.

#include "cronochoice.h"
#include "systemlayout.h"

#include <QTest>

using namespace lumetra::timing;
using lumetra::config::SystemLayout;

namespace {

using Marks = std::array<int, 4>;

SystemLayout Layout(int columns, int rows, int height = 1)
{
    SystemLayout layout;
    layout.ColumnCount = columns;
    layout.RowCount = rows;
    layout.slot(0, 0).CronoHeight = height;
    return layout;
}

// The displays that carry a mark, as "a,b:marks".
QStringList markedCells(const SystemLayout& layout)
{
    QStringList marked;
    for (int b = 0; b < SystemLayout::MaxRows; ++b) {
        for (int a = 0; a < SystemLayout::MaxColumns; ++a) {
            const Marks m = layout.slot(a, b).CronoMark;
            if (m != Marks{})
                marked.append(
                    QStringLiteral("%1,%2:%3%4%5%6").arg(a).arg(b).arg(m[0]).arg(m[1]).arg(m[2]).arg(m[3]));
        }
    }
    return marked;
}

int Tag(int a, int b, int k)
{
    return CronoChoice::tagOf({a, b, k});
}

} // namespace

class TstCronoChoice : public QObject {
    Q_OBJECT

private slots:
    void tagsStandForDisplayCells()
    {
        // Row 0 of the cells holds the top halves of the first display row, 6 cells across.
        QCOMPARE(CronoChoice::cellOfTag(0).k, 0);
        QCOMPARE(CronoChoice::cellOfTag(1).k, 1);
        QCOMPARE(CronoChoice::cellOfTag(6).k, 2);
        QCOMPARE(CronoChoice::cellOfTag(7).k, 3);
        const CronoChoice::Cell last = CronoChoice::cellOfTag(59);
        QCOMPARE(last.a, 2);
        QCOMPARE(last.b, 4);
        QCOMPARE(last.k, 3);
        for (int tag = 0; tag < CronoChoice::CellCount; ++tag)
            QCOMPARE(CronoChoice::tagOf(CronoChoice::cellOfTag(tag)), tag);
    }

    void clickAtHeightOneMarksItsDisplay()
    {
        SystemLayout layout = Layout(3, 2);
        CronoChoice choice(layout);
        QVERIFY(choice.click(Tag(1, 1, 3)));
        QCOMPARE(markedCells(layout), QStringList{"1,1:1222"});
        // Another display moves the choice.
        QVERIFY(choice.click(Tag(2, 0, 0)));
        QCOMPARE(markedCells(layout), QStringList{"2,0:1222"});
        // A second click on the choice, on any of its cells, removes it.
        QVERIFY(choice.click(Tag(2, 0, 2)));
        QCOMPARE(markedCells(layout), QStringList{});
        QVERIFY(!layout.HasCronoDisplay());
    }

    void clickAtHeightTwoMarksABlock()
    {
        SystemLayout layout = Layout(3, 3, 2);
        CronoChoice choice(layout);
        QVERIFY(choice.click(Tag(1, 1, 2)));
        QCOMPARE(markedCells(layout), (QStringList{"1,1:1222", "2,1:2222", "1,2:2222", "2,2:2222"}));
        // A click inside the block removes it.
        QVERIFY(choice.click(Tag(2, 2, 3)));
        QCOMPARE(markedCells(layout), QStringList{});
    }

    void clickAtHeightTwoOutsideRoomForABlockDoesNothing_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::newRow("last column") << 2 << 0;
        QTest::newRow("last row") << 0 << 2;
    }
    void clickAtHeightTwoOutsideRoomForABlockDoesNothing()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        SystemLayout layout = Layout(3, 3, 2);
        CronoChoice choice(layout);
        QVERIFY(choice.click(Tag(0, 0, 0)));
        const QStringList before = markedCells(layout);
        QVERIFY(!choice.click(Tag(a, b, 1)));
        QCOMPARE(markedCells(layout), before);
    }

    void heightChangeClearsTheChoice()
    {
        SystemLayout layout = Layout(2, 2);
        CronoChoice choice(layout);
        choice.click(Tag(0, 0, 0));
        choice.setHeight(2);
        QCOMPARE(choice.height(), 2);
        QCOMPARE(layout.slot(0, 0).CronoHeight, 2);
        QCOMPARE(markedCells(layout), QStringList{});
    }

    void normaliseRebuildsWhatAFileOrTheSignLeaves_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("normal");
        // A file keeps one value for all four cells of a display.
        QTest::newRow("a file's display") << 1 << QStringList{"1,0:2222"} << QStringList{"1,0:1222"};
        // The sign keeps cell 0 only: a block comes back as four marked displays.
        QTest::newRow("the sign's block") << 2 << QStringList{"1,0:1000", "2,0:1000", "1,1:1000", "2,1:1000"}
                                          << QStringList{"1,0:1222", "2,0:2222", "1,1:2222", "2,1:2222"};
        QTest::newRow("a block that no longer fits: height 1 there")
            << 2 << QStringList{"2,1:1000"} << QStringList{"2,1:1222"};
        QTest::newRow("marks outside the layout go") << 1 << QStringList{"2,4:1222"} << QStringList{};
        QTest::newRow("already normal") << 1 << QStringList{"0,1:1222"} << QStringList{"0,1:1222"};
        // A read sets cell 0 only: the earlier choice's other cells do not bring it back.
        QTest::newRow("a read that chose another display")
            << 1 << QStringList{"0,0:0222", "1,1:1000"} << QStringList{"1,1:1222"};
        QTest::newRow("a read that chose none") << 1 << QStringList{"0,0:0222"} << QStringList{};
    }
    void normaliseRebuildsWhatAFileOrTheSignLeaves()
    {
        QFETCH(int, height);
        QFETCH(QStringList, given);
        QFETCH(QStringList, normal);
        SystemLayout layout = Layout(3, 2, height);
        for (const QString& display : given) {
            const QStringList parts = display.split(QLatin1Char(':'));
            const QStringList at = parts[0].split(QLatin1Char(','));
            Marks& marks = layout.slot(at[0].toInt(), at[1].toInt()).CronoMark;
            for (int k = 0; k < 4; ++k)
                marks[static_cast<size_t>(k)] = parts[1][k].digitValue();
        }
        CronoChoice choice(layout);
        QCOMPARE(choice.normalise(), given != normal);
        QCOMPARE(markedCells(layout), normal);
        QVERIFY(!choice.normalise());
    }
};

QTEST_GUILESS_MAIN(TstCronoChoice)
#include "tst_cronochoice.moc"
