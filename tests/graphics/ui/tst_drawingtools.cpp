// The standard drawer's tools, driven by mouse strokes and keys on the surface's view offscreen.

#include "drawops.h"
#include "polylinepoints.h"
#include "surfacebench.h"
#include "tstandarddrawer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>

using namespace lumetra::graphics;
using namespace lumetra::graphics::testing;

class TstDrawingTools : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test, so a clip copied or cut by one test can never be pasted by a later
    // one.
    void init() { QGuiApplication::clipboard()->clear(); }

    // Each row pairs a mouse button with the colour it must paint: the fore colour red for the
    // left button, the back colour blue for the right, as the bench sets them; colours travel as
    // uint because QRgb is an unsigned int.
    void pencilDrawsInTheButtonsColour_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<uint>("colour");
        QTest::newRow("left: fore colour") << int(Qt::LeftButton) << uint(Red);
        QTest::newRow("right: back colour") << int(Qt::RightButton) << uint(Blue);
    }
    void pencilDrawsInTheButtonsColour()
    {
        QFETCH(int, button);
        QFETCH(uint, colour);
        SurfaceBench s;
        s.editor.SetTool(stPencil);
        // The points are five pixels apart, so the count of 11 (x 5 to 15 on row 5) shows the
        // moves are joined into a line rather than dotted.
        s.stroke({{5, 5}, {10, 5}, {15, 5}}, Qt::MouseButton(button));
        QCOMPARE(s.boundsOf(colour), QRect(QPoint(5, 5), QPoint(15, 5)));
        QCOMPARE(s.count(colour), 11);
        // The whole press-move-release stroke is one undo step, not one per move.
        QCOMPARE(s.editor.GetUndoCount(), 1);
        QCOMPARE(s.editor.GetUndoName(0), QStringLiteral("Pencil"));
        QVERIFY(s.editor.isModified());
    }

    void aWiderPencilDrawsRoundDots()
    {
        SurfaceBench s;
        s.editor.SetTool(stPencil);
        // Value 3 is the pencil's width: a click then gives a 3 x 3 bounds around (10, 10) with
        // its four corners left out.
        s.editor.SetValue(3);
        s.click({10, 10});
        // A plus of five pixels.
        QCOMPARE(s.count(Red), 5);
        QCOMPARE(s.boundsOf(Red), QRect(9, 9, 3, 3));
    }

    void rectangleGoesFromPressToRelease()
    {
        SurfaceBench s;
        s.editor.SetTool(stRectangle);
        s.press({4, 4});
        s.move({10, 6});
        QCOMPARE(s.boundsOf(Red), QRect(QPoint(4, 4), QPoint(10, 6))); // shown while dragging
        // This move goes beyond the release point, so the final bounds show that the release, not
        // the last move, decides the far corner.
        s.move({20, 15});
        s.release({12, 8});
        // Only the last rectangle stays: its outline, nothing of the ones shown while dragging.
        QCOMPARE(s.boundsOf(Red), QRect(QPoint(4, 4), QPoint(12, 8)));
        // Outline only: rows 4 and 8 have 9 pixels each (x 4..12), and columns 4 and 12 add rows
        // 5..7, 3 each, for 24 in all.
        QCOMPARE(s.count(Red), 2 * 9 + 2 * 3);
        QCOMPARE(s.at(8, 6), White);
        QCOMPARE(s.editor.GetUndoCount(), 1);
        QCOMPARE(s.editor.GetUndoName(0), QStringLiteral("Rectangle"));
    }

    void ellipseAndRoundedRectangleFitTheirCorners_data()
    {
        QTest::addColumn<int>("tool");
        QTest::newRow("rounded rectangle") << int(stRoundRect);
        QTest::newRow("ellipse") << int(stEllipse);
    }
    void ellipseAndRoundedRectangleFitTheirCorners()
    {
        QFETCH(int, tool);
        SurfaceBench s;
        s.editor.SetTool(tool);
        // Pressing bottom-right and releasing top-left shows the corners are put in order before
        // drawing.
        s.stroke({{25, 20}, {3, 2}}, Qt::RightButton);
        QCOMPARE(s.boundsOf(Blue), QRect(QPoint(3, 2), QPoint(25, 20)));
        QCOMPARE(s.at(3, 2), White); // round corners
        // (14, 11) is about the middle of the shape: it is outlined, not filled.
        QCOMPARE(s.at(14, 11), White);
    }

    void fillFloodsAClosedAreaOnly()
    {
        SurfaceBench s;
        s.editor.SetTool(stRectangle);
        // The outline covers 5..15 x 5..12, so its inside is 6..14 x 6..11, which is 9 x 6 = 54
        // pixels.
        s.stroke({{5, 5}, {15, 12}});
        s.editor.SetTool(stFill);
        s.click({10, 8}, Qt::RightButton);
        QCOMPARE(s.boundsOf(Blue), QRect(QPoint(6, 6), QPoint(14, 11)));
        QCOMPARE(s.count(Blue), 9 * 6);
        QCOMPARE(s.at(20, 20), White);
        QCOMPARE(s.at(5, 5), Red);
        // Index 1 because the rectangle is step 0.
        QCOMPARE(s.editor.GetUndoName(1), QStringLiteral("Fill"));
        // Clicking the area again with its own colour changes nothing, and adds no undo step.
        s.click({10, 8}, Qt::RightButton);
        QCOMPARE(s.editor.GetUndoCount(), 2);
    }

    void colourPickerSetsForeOrBackColour_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left: fore colour") << int(Qt::LeftButton);
        QTest::newRow("right: back colour") << int(Qt::RightButton);
    }
    void colourPickerSetsForeOrBackColour()
    {
        QFETCH(int, button);
        SurfaceBench s;
        // The odd colour is put in with SetImage, and the undo count of 0 at the end covers both
        // that and the pick.
        QImage picture = s.editor.GetImage();
        picture.setPixel(7, 9, qRgb(12, 34, 56));
        s.editor.SetImage(picture);
        s.editor.SetTool(stColorPicker);
        QSignalSpy colours(&s.editor, &TImageEditor::colorsChanged);
        s.click({7, 9}, Qt::MouseButton(button));
        const QColor picked(12, 34, 56);
        QCOMPARE(s.editor.ForeColor(), button == Qt::LeftButton ? picked : QColor(Qt::red));
        QCOMPARE(s.editor.BackColor(), button == Qt::RightButton ? picked : QColor(Qt::blue));
        // One pick raises colorsChanged exactly once, whichever colour it changed.
        QCOMPARE(colours.size(), 1);
        QCOMPARE(s.editor.GetUndoCount(), 0);
    }

    void eraserPaintsTheBackColourInSquares()
    {
        SurfaceBench s;
        QImage black = s.editor.GetImage();
        // A black picture makes erased pixels stand apart from both white and red.
        black.fill(Qt::black);
        s.editor.SetImage(black);
        s.editor.SetTool(stEraser);
        // Value 4: a square of 4 centred on each point of the path, either button.
        s.stroke({{10, 10}, {20, 10}}, Qt::LeftButton);
        // The square of 4 covers offsets -2..+1 around each point: x 10..20 gives 8..21 (14
        // columns) and y 10 gives 8..11 (4 rows), 56 pixels.
        QCOMPARE(s.boundsOf(Blue), QRect(QPoint(8, 8), QPoint(21, 11)));
        QCOMPARE(s.count(Blue), 14 * 4);
        // A press and release at one point erases one 4 x 4 square with the right button too,
        // still in blue, so the button does not choose the eraser's colour.
        s.stroke({{10, 20}, {10, 20}}, Qt::RightButton);
        QCOMPARE(s.count(Blue), 14 * 4 + 16);
        QCOMPARE(s.editor.GetUndoName(0), QStringLiteral("Eraser"));
    }

    void brushPaintsTheStrokeColourInSquares()
    {
        SurfaceBench s;
        s.editor.SetTool(stBrush);
        s.editor.SetValue(3);
        s.stroke({{5, 5}, {5, 15}}, Qt::RightButton);
        // Width 3 around x 5 gives 4..6; y 5..15 widens to 4..16, 13 rows, so 3 x 13 = 39.
        QCOMPARE(s.boundsOf(Blue), QRect(QPoint(4, 4), QPoint(6, 16)));
        QCOMPARE(s.count(Blue), 3 * 13);
    }

    void sprayStampsThePatternAtTheCursor()
    {
        SurfaceBench s;
        s.editor.SetTool(stSpray);
        s.editor.SetMode(1);
        s.click({20, 15});
        // The expected picture uses the editor's 24-bit format, so the whole-image comparison also
        // checks that nothing outside the stamp changed.
        QImage expected(40, 30, QImage::Format_RGB888);
        expected.fill(Qt::white);
        sprayStamp(expected, 1, QPoint(20, 15), Qt::red);
        QCOMPARE(s.editor.GetImage(), expected);
    }

    void polylineFinishesOnDoubleClick()
    {
        SurfaceBench s;
        s.editor.SetTool(stPolyline);
        s.click({5, 5});
        s.click({15, 5});
        // Clicks only collect points in the drawer's point list; the picture changes when the line
        // is finished.
        QCOMPARE(s.count(Red), 0); // shown, not drawn yet
        QCOMPARE(s.editor.standardDrawer().polylinePoints(s.editor)->Points,
                 (QList<QPoint>{{5, 5}, {15, 5}}));
        s.click({15, 10});
        // The double-click at the last point finishes the line without adding a new segment.
        QTest::mouseDClick(s.viewport(), Qt::LeftButton, {}, s.view({15, 10}));
        s.release({15, 10});
        QCOMPARE(s.boundsOf(Red), QRect(QPoint(5, 5), QPoint(15, 10)));
        // The first segment covers x 5..15 on row 5 (11 pixels), and the second adds rows 6..10 at
        // x 15 (5 pixels), the corner being shared.
        QCOMPARE(s.count(Red), 11 + 5);
        QVERIFY(s.editor.standardDrawer().polylinePoints(s.editor)->Points.isEmpty());
        QCOMPARE(s.editor.GetUndoCount(), 1);
        QCOMPARE(s.editor.GetUndoName(0), QStringLiteral("Polyline"));
    }

    void escapeCancelsAPolylineAndLeavingDropsIt()
    {
        SurfaceBench s;
        s.editor.SetTool(stPolyline);
        s.click({5, 5});
        s.click({15, 5});
        // The key goes to the editor, not the viewport: Escape empties the point list but leaves
        // the list object in place.
        QTest::keyClick(&s.editor, Qt::Key_Escape);
        QVERIFY(s.editor.standardDrawer().polylinePoints(s.editor)->Points.isEmpty());
        s.click({5, 8});
        s.click({15, 8});
        s.editor.SetTool(stPencil);
        // Changing tool removes the polyline's object altogether, and the points collected since
        // Escape are dropped undrawn.
        QVERIFY(s.editor.standardDrawer().polylinePoints(s.editor) == nullptr);
        QCOMPARE(s.count(Red), 0);
        QCOMPARE(s.editor.GetUndoCount(), 0);
    }

    void textIsDrawnOnEnter()
    {
        // A 60-pixel-wide picture gives the text room to the right of the click.
        SurfaceBench s(60, 30);
        s.editor.SetTool(stText);
        s.click({4, 4});
        QLineEdit* box = s.editor.standardDrawer().textBox();
        QVERIFY(box != nullptr);
        QVERIFY(box->isVisible());
        QTest::keyClicks(box, QStringLiteral("H"));
        // Typing draws nothing yet; the letter goes into the picture only on Return.
        QCOMPARE(s.count(Red), 0);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(s.editor.standardDrawer().textBox() == nullptr);
        const QRect text = s.boundsOf(Red);
        QVERIFY(!text.isEmpty());
        // The glyph must start at or after the click point and fit in 16 x 20 pixels from it.
        QVERIFY(text.left() >= 4 && text.top() >= 4 && text.right() < 20 && text.bottom() < 24);
        QCOMPARE(s.editor.GetUndoName(0), QStringLiteral("Text"));
        // Drawn without smoothing: only the fore colour and white.
        QCOMPARE(s.count(Red) + s.count(White), 60 * 30);
    }

    void escapeDropsTheTextAndLeavingTheToolAppliesIt()
    {
        SurfaceBench s(60, 30);
        s.editor.SetTool(stText);
        s.click({4, 4});
        QTest::keyClicks(s.editor.standardDrawer().textBox(), QStringLiteral("H"));
        // Escape removes the box and its text without drawing anything.
        QTest::keyClick(s.editor.standardDrawer().textBox(), Qt::Key_Escape);
        QVERIFY(s.editor.standardDrawer().textBox() == nullptr);
        QCOMPARE(s.count(Red), 0);
        s.click({4, 4});
        QTest::keyClicks(s.editor.standardDrawer().textBox(), QStringLiteral("H"));
        // Leaving the tool with text still in the box draws it and records it as a Text step.
        s.editor.SetTool(stPencil);
        QVERIFY(s.count(Red) > 0);
        QCOMPARE(s.editor.GetUndoName(0), QStringLiteral("Text"));
    }

    void selectionAndDeleteFillWithTheBackColour()
    {
        SurfaceBench s;
        s.editor.SetTool(stSelection);
        // The middle point plays no part: the selection spans press to release, 2..6 x 3..8, which
        // is 5 x 6 = 30 pixels.
        s.stroke({{2, 3}, {5, 4}, {6, 8}});
        QTest::keyClick(&s.editor, Qt::Key_Delete);
        QCOMPARE(s.boundsOf(Blue), QRect(QPoint(2, 3), QPoint(6, 8)));
        QCOMPARE(s.count(Blue), 5 * 6);
        QCOMPARE(s.editor.GetUndoName(0), QStringLiteral("Delete"));
        // A click without a drag leaves nothing selected: Delete does nothing.
        s.click({30, 20});
        // DeleteClip is called directly so that no key handling hides whether anything is
        // selected.
        s.editor.DeleteClip();
        QCOMPARE(s.count(Blue), 5 * 6);
    }

    void draggingInsideMovesTheSelection()
    {
        SurfaceBench s;
        s.editor.SetTool(stPencil);
        s.stroke({{2, 2}, {4, 2}});
        s.editor.SetTool(stSelection);
        s.stroke({{1, 1}, {5, 3}});
        // The drag starts inside the selection at (3, 2), so the selection moves by (10, 10)
        // instead of a new one being drawn.
        s.stroke({{3, 2}, {13, 12}});
        // Floating: the picture is untouched until it is put down.
        QCOMPARE(s.boundsOf(Red), QRect(QPoint(2, 2), QPoint(4, 2)));
        s.click({30, 25}); // outside: put down
        // The pencil line that sat at 2..4 on row 2 lands at 12..14 on row 12.
        QCOMPARE(s.boundsOf(Red), QRect(QPoint(12, 12), QPoint(14, 12)));
        // The hole it left has the back colour.
        QCOMPARE(s.boundsOf(Blue), QRect(QPoint(1, 1), QPoint(5, 3)));
        // Index 1 because the pencil line is step 0.
        QCOMPARE(s.editor.GetUndoName(1), QStringLiteral("Move selection"));
    }

    void copyAndPasteRoundTripThroughTheClipboard()
    {
        SurfaceBench s;
        QImage picture = s.editor.GetImage();
        // Each pixel of the 5 x 4 block gets its own colour, so any shift or flip in the copy
        // shows in the comparison.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                picture.setPixel(3 + x, 2 + y, qRgb(x * 50, y * 60, 100));
        s.editor.SetImage(picture);
        s.editor.SetTool(stSelection);
        s.stroke({{3, 2}, {7, 5}});
        s.editor.CopyClipToClipboard();
        const QImage clip = QGuiApplication::clipboard()->image();
        QCOMPARE(clip.size(), QSize(5, 4));
        // The clipboard may return a different format, so the clip is converted before comparing.
        QCOMPARE(clip.convertToFormat(QImage::Format_RGB888), picture.copy(3, 2, 5, 4));

        s.editor.PasteClipFromClipboard();
        QCOMPARE(s.editor.Tool(), int(stSelection));
        QCOMPARE(s.editor.GetImage(), picture); // floating at the view's top-left until put down
        // The drag from (1, 1) to (21, 11) moves the floating clip by (20, 10), from the top-left
        // corner to (20, 10).
        s.stroke({{1, 1}, {21, 11}});
        s.editor.ApplyChanges();
        QCOMPARE(s.editor.GetImage().copy(20, 10, 5, 4), picture.copy(3, 2, 5, 4));
        // The source area is unchanged: paste copies and never cuts.
        QCOMPARE(s.editor.GetImage().copy(3, 2, 5, 4), picture.copy(3, 2, 5, 4));
        QCOMPARE(s.editor.GetUndoName(0), QStringLiteral("Paste"));
    }

    void cutCopiesThenDeletes()
    {
        SurfaceBench s;
        s.editor.SetTool(stSelection);
        s.stroke({{1, 1}, {4, 4}});
        s.editor.CutClipToClipboard();
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(4, 4));
        // QRect(1, 1, 4, 4) is the same area as the selection from (1, 1) to (4, 4), now filled
        // with the back colour.
        QCOMPARE(s.boundsOf(Blue), QRect(1, 1, 4, 4));
    }

    void undoTakesBackAPasteStillFloating()
    {
        SurfaceBench s;
        s.editor.SetTool(stPencil);
        s.click({20, 20});
        QImage clip(3, 3, QImage::Format_RGB888);
        clip.fill(Qt::green);
        QGuiApplication::clipboard()->setImage(clip);
        s.editor.PasteClipFromClipboard();
        // This undo acts on the floating paste alone; the pencil step stays.
        s.editor.Undo();
        // The paste is dropped, the pencil dot stays; the next undo takes the dot.
        QCOMPARE(s.count(Red), 1);
        // Putting down after the undo proves the paste is gone rather than hidden: no green
        // arrives.
        s.editor.ApplyChanges();
        QCOMPARE(s.count(qRgb(0, 255, 0)), 0);
        s.editor.Undo();
        QCOMPARE(s.count(Red), 0);
    }
};

QTEST_MAIN(TstDrawingTools)
#include "tst_drawingtools.moc"
