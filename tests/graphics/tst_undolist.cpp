// The drawing surface's undo list, on plain pictures.

#include "undolist.h"

#include <QTest>

using namespace lumetra::graphics;

namespace {

// A picture told apart by its one pixel's grey level.
QImage Picture(int level)
{
    // One 24-bit pixel keeps the grey level exactly.
    QImage image(1, 1, QImage::Format_RGB888);
    image.fill(QColor(level, level, level));
    return image;
}

int greyLevel(const QImage& image)
{
    // Grey has equal channels, so red alone gives the level.
    return qRed(image.pixel(0, 0));
}

// A list started from picture 0 with actions 1..n, each named "a1".."an".
void fillUndo(UndoList& list, int actions)
{
    // reset makes picture 0 the current snapshot, with no undo step. Each SaveUndo then adds
    // snapshot k under the name "ak".
    list.reset(Picture(0));
    for (int k = 1; k <= actions; ++k)
        QVERIFY(list.SaveUndo(Picture(k), QStringLiteral("a%1").arg(k)));
}

QStringList Names(const UndoList& list)
{
    // Names run from 0 to count-1. An empty list counts -1, so the loop does not run.
    QStringList names;
    for (int k = 0; k < list.GetUndoCount(); ++k)
        names.append(list.GetUndoName(k));
    return names;
}

} // namespace

class TstUndoList : public QObject {
    Q_OBJECT
private slots:
    void anEmptyListHasNothingToUndoOrRedo()
    {
        UndoList list;
        QImage image = Picture(7);
        // A list never reset counts -1 rather than 0. Undo and Redo return false and leave the
        // image as it was, and an out-of-range name is empty.
        QCOMPARE(list.GetUndoCount(), -1);
        QVERIFY(!list.CanUndo());
        QVERIFY(!list.CanRedo());
        QVERIFY(!list.Undo(image));
        QVERIFY(!list.Redo(image));
        QCOMPARE(greyLevel(image), 7);
        QCOMPARE(list.GetUndoName(0), QString());
    }

    void undoAndRedoWalkTheSnapshots()
    {
        UndoList list;
        fillUndo(list, 3);
        QCOMPARE(list.GetUndoCount(), 3);
        QCOMPARE(Names(list), (QStringList{"a1", "a2", "a3"}));
        QImage image = Picture(3);
        // Each Undo writes the previous snapshot into the image. After three steps the position is
        // 0, and Redo walks forward again to snapshot 3.
        QVERIFY(list.Undo(image));
        QCOMPARE(greyLevel(image), 2);
        QVERIFY(list.Undo(image));
        QVERIFY(list.Undo(image));
        QCOMPARE(greyLevel(image), 0);
        QVERIFY(!list.CanUndo());
        QVERIFY(!list.Undo(image));
        QCOMPARE(list.UndoPosition(), 0);
        QVERIFY(list.Redo(image));
        QVERIFY(list.Redo(image));
        QCOMPARE(greyLevel(image), 2);
        QVERIFY(list.CanRedo());
        QVERIFY(list.Redo(image));
        QVERIFY(!list.CanRedo());
        QVERIFY(!list.Redo(image));
        QCOMPARE(greyLevel(image), 3);
        QCOMPARE(list.GetUndoName(-1), QString());
        QCOMPARE(list.GetUndoName(3), QString());
    }

    void aSaveAfterUndoRemovesTheRedoSteps()
    {
        UndoList list;
        fillUndo(list, 3);
        QImage image;
        QVERIFY(list.Undo(image));
        QVERIFY(list.Undo(image));
        QVERIFY(list.CanRedo());
        // A save from position 1 drops "a2" and "a3" and appends "new". Undoing from there gives
        // back snapshot 1.
        QVERIFY(list.SaveUndo(Picture(9), QStringLiteral("new")));
        QVERIFY(!list.CanRedo());
        QCOMPARE(Names(list), (QStringList{"a1", "new"}));
        QVERIFY(list.Undo(image));
        QCOMPARE(greyLevel(image), 1);
    }

    void limitZeroKeepsOneUndoStep()
    {
        UndoList list;
        list.SetUndoLimit(0);
        // A limit of 0 is raised to 1. Only the newest step is kept, so one Undo reaches snapshot
        // 3 and a second one fails.
        QCOMPARE(list.UndoLimit(), 1);
        fillUndo(list, 4);
        QCOMPARE(Names(list), QStringList{"a4"});
        QImage image;
        QVERIFY(list.Undo(image));
        QCOMPARE(greyLevel(image), 3);
        QVERIFY(!list.Undo(image));
    }

    void savingPastTheLimitDropsTheOldest()
    {
        UndoList list;
        list.SetUndoLimit(2);
        fillUndo(list, 5);
        // With a limit of 2, each save past the limit drops the oldest step. Snapshots 3, 4 and 5
        // remain, so two Undos reach 3.
        QCOMPARE(Names(list), (QStringList{"a4", "a5"}));
        QCOMPARE(list.UndoPosition(), 2);
        QImage image;
        QVERIFY(list.Undo(image));
        QVERIFY(list.Undo(image));
        QCOMPARE(greyLevel(image), 3);
        QVERIFY(!list.CanUndo());
    }

    void loweringTheLimitDropsTheOldest()
    {
        UndoList list;
        fillUndo(list, 5);
        int changes = 0;
        list.changed = [&changes] { ++changes; };
        // Lowering the limit trims the oldest steps once and announces one change, and the current
        // picture stays 5. Raising the limit later changes nothing and announces nothing.
        list.SetUndoLimit(2);
        QCOMPARE(changes, 1);
        QCOMPARE(Names(list), (QStringList{"a4", "a5"}));
        QCOMPARE(list.UndoPosition(), 2);
        QCOMPARE(greyLevel(list.current()), 5);
        list.SetUndoLimit(3); // raising it brings nothing back
        QCOMPARE(changes, 1);
        QCOMPARE(list.GetUndoCount(), 2);
    }

    void loweringTheLimitKeepsTheCurrentPicture()
    {
        // Back at the start, the oldest snapshot is the current one: redo steps go instead.
        UndoList list;
        fillUndo(list, 4);
        QImage image;
        for (int k = 0; k < 4; ++k)
            QVERIFY(list.Undo(image));
        // At position 0 the current snapshot is the oldest one, so trimming to 1 drops redo steps
        // from the end and keeps "a1".
        list.SetUndoLimit(1);
        QCOMPARE(greyLevel(list.current()), 0);
        QCOMPARE(Names(list), QStringList{"a1"});
        QVERIFY(list.Redo(image));
        QCOMPARE(greyLevel(image), 1);
    }

    void theConsentCanRefuseEachStep_data()
    {
        QTest::addColumn<int>("refused");
        QTest::newRow("save") << int(UndoStep::Save);
        QTest::newRow("undo") << int(UndoStep::Undo);
        QTest::newRow("redo") << int(UndoStep::Redo);
    }
    void theConsentCanRefuseEachStep()
    {
        QFETCH(int, refused);
        UndoList list;
        fillUndo(list, 2);
        QImage image;
        QVERIFY(list.Undo(image)); // one redo step to refuse
        int changes = 0;
        list.changed = [&changes] { ++changes; };
        QList<UndoStep> asked;
        // Consent is asked once, with the step about to happen. A refusal leaves the position, the
        // names and the image unchanged, and announces nothing.
        list.consent = [&](UndoStep step) {
            asked.append(step);
            return int(step) != refused;
        };
        const UndoStep step = UndoStep(refused);
        image = Picture(42);
        const bool done = step == UndoStep::Save   ? list.SaveUndo(image, QStringLiteral("x"))
                          : step == UndoStep::Undo ? list.Undo(image)
                                                   : list.Redo(image);
        QVERIFY(!done);
        QCOMPARE(asked, QList<UndoStep>{step});
        QCOMPARE(changes, 0);
        QCOMPARE(greyLevel(image), 42);
        QCOMPARE(list.UndoPosition(), 1);
        QCOMPARE(Names(list), (QStringList{"a1", "a2"}));
    }

    void everyChangeIsAnnounced()
    {
        UndoList list;
        int changes = 0;
        list.changed = [&changes] { ++changes; };
        fillUndo(list, 2); // reset and two saves
        // reset and each save, undo, redo and clear each fire changed once: 3 + 3 = 6. After
        // ClearUndo the count is back to -1.
        QCOMPARE(changes, 3);
        QImage image;
        list.Undo(image);
        list.Redo(image);
        list.ClearUndo();
        QCOMPARE(changes, 6);
        QCOMPARE(list.GetUndoCount(), -1);
    }
};

QTEST_APPLESS_MAIN(TstUndoList)
#include "tst_undolist.moc"
