// The drawing surface: tools and their settings, drawers, undo, zoom and the view's mapping,
// files, geometry, offscreen.

#include "polylinepoints.h"
#include "surfacebench.h"
#include "tstandarddrawer.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace lumetra::graphics;
using namespace lumetra::graphics::testing;

namespace {

// Counts the paintings of a widget.
class PaintCounter : public QObject {
public:
    // Number of paint events seen since the filter was installed.
    int paints = 0;
    // Returns false so every paint still reaches the widget; the filter only counts.
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// A drawer put before the standard one: takes the presses, refuses saves, counts its life.
class FrontDrawer : public TCustomDrawer {
public:
    int presses = 0;
    // When set, UndoChange answers true for the Save step, and SaveUndo then fails without
    // recording anything.
    bool refuseSaves = false;
    // The order of create and destroy calls, the destroy entry carrying the data read back from
    // the editor.
    QStringList life;
    bool StartDraw(TImageEditor&, const DrawEvent&) override
    {
        ++presses;
        // Returning true takes the press, so drawers after this one, the standard pencil included,
        // never see it.
        return true;
    }
    bool UndoChange(TImageEditor&, UndoStep step) override { return refuseSaves && step == UndoStep::Save; }
    bool CreateDrawerObject(TImageEditor& editor) override
    {
        life.append(QStringLiteral("create"));
        // The data 42 is read back in DestroyDrawerObject, so "destroy 42" proves the editor keeps
        // it until the drawer is removed.
        editor.setDrawerData(this, 42);
        editor.setDrawerObject(this, std::make_unique<DrawerObject>());
        return true;
    }
    bool DestroyDrawerObject(TImageEditor& editor) override
    {
        life.append(QStringLiteral("destroy %1").arg(editor.drawerData(this)));
        return true;
    }
};

} // namespace

class TstImageEditor : public QObject {
    Q_OBJECT
private slots:
    // Clears the clipboard before each test so that no clip is left over from another test.
    void init() { QGuiApplication::clipboard()->clear(); }

    void toolNames_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("name");
        // Tool 0 and the colour picker (2) have empty names; each other tool from 1 to 12 is named
        // after its undo step.
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("1") << 1 << "Selection operation";
        QTest::newRow("2: the colour picker has none") << 2 << QString();
        QTest::newRow("3") << 3 << "Eraser";
        QTest::newRow("4") << 4 << "Pencil";
        QTest::newRow("5") << 5 << "Polyline";
        QTest::newRow("6") << 6 << "Brush";
        QTest::newRow("7") << 7 << "Spray";
        QTest::newRow("8") << 8 << "Fill";
        QTest::newRow("9") << 9 << "Rectangle";
        QTest::newRow("10") << 10 << "Rounded rectangle";
        QTest::newRow("11") << 11 << "Ellipse";
        QTest::newRow("12") << 12 << "Text";
    }
    void toolNames()
    {
        QFETCH(int, tool);
        QFETCH(QString, name);
        TImageEditor editor;
        QCOMPARE(editor.GetToolName(tool), name);
        editor.SetTool(tool);
        QCOMPARE(editor.toolName(), name);
    }

    void thePageMayRenameATool()
    {
        TImageEditor editor;
        // The lambda writes through the name pointer for the colour picker only; every other tool
        // keeps its own name.
        connect(&editor, &TImageEditor::toolNameRequest, &editor, [](int tool, QString* name) {
            if (tool == stColorPicker)
                *name = QStringLiteral("Dropper");
        });
        QCOMPARE(editor.GetToolName(stColorPicker), QStringLiteral("Dropper"));
        QCOMPARE(editor.GetToolName(stPencil), QStringLiteral("Pencil"));
    }

    void choosingAToolResetsItsSettings_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("value");
        QTest::newRow("selection") << 1 << 0 << 0;
        QTest::newRow("colour picker") << 2 << 0 << 0;
        QTest::newRow("eraser") << 3 << 0 << 4;
        QTest::newRow("pencil") << 4 << 0 << 1;
        QTest::newRow("polyline") << 5 << 0 << 1;
        QTest::newRow("brush") << 6 << 0 << 4;
        // The spray comes back with mode 2 and the fill with mode 3, the values given to them at
        // the start of the test; every other tool resets its mode to 0.
        QTest::newRow("spray: its last pattern") << 7 << 2 << 0;
        QTest::newRow("fill: its last style") << 8 << 3 << 0;
        QTest::newRow("rectangle") << 9 << 0 << 1;
        QTest::newRow("rounded rectangle") << 10 << 0 << 1;
        QTest::newRow("ellipse") << 11 << 0 << 1;
        QTest::newRow("text") << 12 << 0 << 0;
    }
    void choosingAToolResetsItsSettings()
    {
        QFETCH(int, tool);
        QFETCH(int, mode);
        QFETCH(int, value);
        TImageEditor editor;
        // The spray and the fill remember the pattern and style they were last used with.
        editor.SetTool(stSpray);
        editor.SetMode(2);
        editor.SetTool(stFill);
        editor.SetMode(3);
        editor.SetTool(0);
        editor.SetMode(5);
        editor.SetOption(7);
        editor.SetValue(9);
        // The spies are made after the setup, so they count only the last SetTool.
        QSignalSpy changing(&editor, &TImageEditor::ToolChanging);
        QSignalSpy changed(&editor, &TImageEditor::toolChanged);
        editor.SetTool(tool);
        QCOMPARE(editor.Tool(), tool);
        QCOMPARE(editor.Mode(), mode);
        QCOMPARE(editor.Option(), 0);
        QCOMPARE(editor.Value(), value);
        QCOMPARE(changing.size(), 1);
        // ToolChanging carries the old tool and then the new one.
        QCOMPARE(changing[0], (QVariantList{0, tool}));
        QCOMPARE(changed.size(), 1);
        // The polyline gets a new empty point list; the other tools keep no object.
        auto* points = editor.standardDrawer().polylinePoints(editor);
        QCOMPARE(points != nullptr, tool == stPolyline);
        if (points != nullptr)
            QVERIFY(points->Points.isEmpty());
    }

    void aDrawerInFrontIsAskedFirst()
    {
        SurfaceBench s;
        FrontDrawer front;
        s.editor.insertDrawer(&front);
        // Inserting the drawer calls CreateDrawerObject once, straight away.
        QCOMPARE(front.life, QStringList{"create"});
        QVERIFY(s.editor.drawerObject(&front) != nullptr);
        s.editor.SetTool(stPencil);
        s.click({5, 5});
        QCOMPARE(front.presses, 1);
        QCOMPARE(s.count(Red), 0); // the standard pencil never saw the press
        front.refuseSaves = true;
        // The front drawer refuses the save, so SaveUndo fails and no step is recorded.
        QVERIFY(!s.editor.SaveUndo(QStringLiteral("refused")));
        QCOMPARE(s.editor.GetUndoCount(), 0);
        s.editor.removeDrawer(&front);
        // Removing the drawer destroys its object and lets presses reach the standard pencil
        // again.
        QCOMPARE(front.life, (QStringList{"create", "destroy 42"}));
        QVERIFY(s.editor.drawerObject(&front) == nullptr);
        s.click({5, 5});
        QCOMPARE(s.count(Red), 1);
        QVERIFY(s.editor.SaveUndo(QStringLiteral("again")));
    }

    void undoRestoresAStrokeAndRedoReappliesIt()
    {
        SurfaceBench s;
        const QImage blank = s.editor.GetImage();
        s.editor.SetTool(stPencil);
        QSignalSpy undoChanged(&s.editor, &TImageEditor::undoChanged);
        QSignalSpy imageChanged(&s.editor, &TImageEditor::imageChanged);
        s.stroke({{3, 3}, {12, 9}});
        const QImage drawn = s.editor.GetImage();
        QVERIFY(drawn != blank);
        QVERIFY(s.editor.CanUndo());
        QVERIFY(!s.editor.CanRedo());
        QCOMPARE(undoChanged.size(), 1);
        // Cleared so only the signals raised by Undo are counted.
        imageChanged.clear();
        s.editor.Undo();
        QCOMPARE(s.editor.GetImage(), blank);
        QVERIFY(!s.editor.CanUndo());
        QVERIFY(s.editor.CanRedo());
        QCOMPARE(imageChanged.size(), 1);
        s.editor.Redo();
        QCOMPARE(s.editor.GetImage(), drawn);
        // Three undoChanged signals: one for the stroke, one for the undo, one for the redo.
        QCOMPARE(undoChanged.size(), 3);
        // A new stroke after an undo removes the redo step.
        s.editor.Undo();
        s.stroke({{30, 3}, {30, 9}});
        QVERIFY(!s.editor.CanRedo());
        // The redo step is gone and the stroke replaced it, leaving a single step.
        QCOMPARE(s.editor.GetUndoCount(), 1);
    }

    void aStrokeAt400PercentLandsOnThePixelsUnderTheCursor()
    {
        SurfaceBench s(40, 30, 400);
        s.editor.SetTool(stPencil);
        // View (29, 13) lies in pixel (7, 3): 28..31 x 12..15.
        QTest::mousePress(s.viewport(), Qt::LeftButton, {}, QPoint(29, 13));
        // (31, 15) is still inside pixel (7, 3), the last view pixel in both directions.
        QTest::mouseMove(s.viewport(), QPoint(31, 15));
        QTest::mouseMove(s.viewport(), QPoint(44, 13));
        // (44, 13) and (47, 12) both fall in pixel (11, 3), so the line runs over x 7..11 on row
        // 3, 5 pixels.
        QTest::mouseRelease(s.viewport(), Qt::LeftButton, {}, QPoint(47, 12));
        QCOMPARE(s.boundsOf(Red), QRect(QPoint(7, 3), QPoint(11, 3)));
        QCOMPARE(s.count(Red), 5);
    }

    void aScrolledViewMapsThroughTheScrollPosition()
    {
        SurfaceBench s(200, 100, 400);
        s.editor.horizontalScrollBar()->setValue(100);
        s.editor.verticalScrollBar()->setValue(42);
        // The scroll position is added before dividing by 4: (0 + 100) / 4 = 25 and (0 + 42) / 4 =
        // 10.5, rounded down to 10.
        QCOMPARE(s.editor.imagePoint(QPointF(0, 0)), QPoint(25, 10));
        QCOMPARE(s.editor.imagePoint(QPointF(3, 1)), QPoint(25, 10));
        // (4 + 100) / 4 = 26 and (2 + 42) / 4 = 11, so (4, 2) is the first view point inside the
        // next pixel on both axes.
        QCOMPARE(s.editor.imagePoint(QPointF(4, 2)), QPoint(26, 11));
        s.editor.SetTool(stPencil);
        s.click({30, 12});
        QCOMPARE(s.boundsOf(Red), QRect(30, 12, 1, 1));
    }

    void zoomFollowsTheTable()
    {
        SurfaceBench s;
        QSignalSpy scaled(&s.editor, &TImageEditor::scaleChanged);
        s.editor.SetScale(120);
        // 120 lies between two steps: ZoomIn goes up to the next step, 200, and ZoomOut down to
        // the one below, 100.
        s.editor.ZoomIn();
        QCOMPARE(s.editor.Scale(), 200);
        s.editor.SetScale(120);
        s.editor.ZoomOut();
        QCOMPARE(s.editor.Scale(), 100);
        s.editor.SetScale(1600);
        s.editor.ZoomIn();
        // 1600 and 10 are the ends reached here: zooming past them leaves the scale unchanged.
        QCOMPARE(s.editor.Scale(), 1600);
        s.editor.SetScale(10);
        s.editor.ZoomOut();
        QCOMPARE(s.editor.Scale(), 10);
        s.editor.SetScale(99999);
        // SetScale clamps to 1..32000, and scaleChanged carries the clamped value, not the one
        // asked for.
        QCOMPARE(s.editor.Scale(), 32000);
        s.editor.SetScale(0);
        QCOMPARE(s.editor.Scale(), 1);
        QCOMPARE(scaled.last()[0].toInt(), 1);
    }

    void fitToClientUsesTheAreaWithoutScrollBars()
    {
        // At 1600 % the picture is 3072 view pixels wide, so a horizontal scroll bar is needed
        // before fitting.
        SurfaceBench s(192, 32, 1600);
        QVERIFY(s.editor.horizontalScrollBar()->maximum() > 0);
        s.editor.FitToClient();
        const QSize client = s.editor.maximumViewportSize();
        // The scale is the width without scroll bars over the picture's width, in whole percent,
        // rounded down by integer division.
        QCOMPARE(s.editor.Scale(), client.width() * 100 / 192);
        // Once the scroll bars are laid out again none is needed.
        QTRY_COMPARE(s.editor.horizontalScrollBar()->maximum(), 0);
        QCOMPARE(s.editor.verticalScrollBar()->maximum(), 0);
        QCOMPARE(s.editor.viewport()->size(), client);
    }

    void aPictureOfAnyDepthComesBackAs24Bit()
    {
        TImageEditor editor;
        QImage mono(16, 2, QImage::Format_Mono);
        // Index 0 is black and index 1 white: after fill(0), only the pixel set to 1 at (3, 1) is
        // white.
        mono.setColorTable({Black, White});
        mono.fill(0);
        mono.setPixel(3, 1, 1);
        editor.SetImage(mono);
        QCOMPARE(editor.GetImage().format(), QImage::Format_RGB888);
        QCOMPARE(editor.GetImage().pixel(3, 1), White);
        QCOMPARE(editor.GetImage().pixel(4, 1), Black);
        QCOMPARE(editor.GetImageWidth(), 16);
        QCOMPARE(editor.GetImageHeight(), 2);
        // SetImage neither marks the surface modified nor adds an undo step.
        QVERIFY(!editor.isModified());
        QVERIFY(!editor.CanUndo());
    }

    void picturesAndClipsGoToFilesAndBack()
    {
        SurfaceBench s;
        s.editor.SetTool(stRectangle);
        s.stroke({{2, 2}, {9, 6}});
        QTemporaryDir dir;
        const QString bmp = dir.filePath(QStringLiteral("picture.bmp"));
        QVERIFY(s.editor.SaveImageToFile(bmp));
        QCOMPARE(QImage(bmp).convertToFormat(QImage::Format_RGB888), s.editor.GetImage());
        const QString jpeg = dir.filePath(QStringLiteral("picture.jpeg"));
        QVERIFY(s.editor.SaveImageToJpeg(jpeg, 90));
        // QImageReader::format reads the file's contents, so this checks the file really is a
        // JPEG.
        QCOMPARE(QImageReader(jpeg).format(), QByteArray("jpeg"));
        QVERIFY(!s.editor.SaveImageToFile(dir.filePath(QStringLiteral("no/such/folder.bmp"))));

        // The selected pixels alone, and back as a floating selection.
        s.editor.SetTool(stSelection);
        s.stroke({{2, 2}, {5, 4}});
        const QString clip = dir.filePath(QStringLiteral("clip.png"));
        // The selection from (2, 2) to (5, 4) is 4 x 3, and only those pixels go to the file.
        QVERIFY(s.editor.SaveClipToFile(clip));
        QCOMPARE(QImage(clip).size(), QSize(4, 3));
        QVERIFY(!s.editor.SaveClipToFile(dir.filePath(QStringLiteral("no/such/clip.png"))));
        s.editor.SetTool(stPencil);
        // Loading a clip switches to the selection tool and floats the clip at the top-left; the
        // drag from (1, 1) to (21, 11) then puts it at (20, 10).
        QVERIFY(s.editor.LoadClipFromFile(clip));
        QCOMPARE(s.editor.Tool(), int(stSelection));
        s.stroke({{1, 1}, {21, 11}});
        s.editor.ApplyChanges();
        QCOMPARE(s.editor.GetImage().copy(20, 10, 4, 3), QImage(clip).convertToFormat(QImage::Format_RGB888));

        // Loading a picture from a file resets the modified flag and the undo list.
        QVERIFY(s.editor.LoadImageFromFile(bmp));
        QVERIFY(!s.editor.isModified());
        QCOMPARE(s.editor.GetUndoCount(), 0);
        QCOMPARE(s.boundsOf(Red), QRect(QPoint(2, 2), QPoint(9, 6)));
        QVERIFY(!s.editor.LoadImageFromFile(dir.filePath(QStringLiteral("missing.bmp"))));
        // A file that only claims to be a giant picture is refused, not allocated.
        QFile giant(dir.filePath(QStringLiteral("giant.bmp")));
        QVERIFY(giant.open(QIODevice::WriteOnly));
        // A 62-byte header and nothing else: "BM", data offset 62, a 40-byte info header, width
        // and height of 41 120 each, 1 plane and 1 bit per pixel.
        QByteArray header(62, '\0');
        header.replace(0, 2, "BM");
        header[10] = 62;
        header[14] = 40;
        header[18] = header[19] = header[22] = header[23] = char(0xA0); // 41 120 x 41 120
        header[26] = 1;
        header[28] = 1;
        giant.write(header);
        giant.close();
        // Both loaders refuse the file, the clip loader as well as the picture loader.
        QVERIFY(!s.editor.LoadImageFromFile(giant.fileName()));
        QVERIFY(!s.editor.LoadClipFromFile(giant.fileName()));
    }

    void createImageStartsOver()
    {
        SurfaceBench s;
        s.editor.SetTool(stPencil);
        s.click({1, 1});
        // CreateImage fills the new picture with the back colour set just before it: 7 x 5 = 35
        // green pixels.
        s.editor.SetBackColor(Qt::green);
        s.editor.CreateImage(7, 5);
        // It also resets the tool to 0 and clears the undo list and the modified flag.
        QCOMPARE(s.editor.Tool(), 0);
        QCOMPARE(s.editor.GetUndoCount(), 0);
        QVERIFY(!s.editor.isModified());
        QCOMPARE(s.editor.GetImage().size(), QSize(7, 5));
        QCOMPARE(s.count(qRgb(0, 255, 0)), 35);
    }

    void resizeAndCropAreUndoable()
    {
        SurfaceBench s(10, 10);
        s.editor.SetTool(stPencil);
        s.click({1, 1});
        // Anchored right and bottom, the 10 new columns go on the left and the 2 new rows on top,
        // so the dot at (1, 1) moves to (11, 3).
        s.editor.Resize(20, 12, haRight, vaBottom);
        QCOMPARE(s.editor.GetImage().size(), QSize(20, 12));
        QCOMPARE(s.boundsOf(Red), QRect(11, 3, 1, 1));
        QCOMPARE(s.at(0, 0), Blue); // the new area in the back colour
        // The 3 x 3 crop starts at the dot, so the dot lands at (0, 0).
        QVERIFY(s.editor.CropByRect(QRect(11, 3, 3, 3)));
        QCOMPARE(s.editor.GetImage().size(), QSize(3, 3));
        QCOMPARE(s.at(0, 0), Red);
        s.editor.Resample(6, 6, false);
        // Doubling 3 x 3 to 6 x 6 turns the one-pixel dot into a 2 x 2 block.
        QCOMPARE(s.boundsOf(Red), QRect(0, 0, 2, 2));
        QCOMPARE(s.editor.GetUndoName(1), QStringLiteral("Resize"));
        QCOMPARE(s.editor.GetUndoName(2), QStringLiteral("Crop"));
        QCOMPARE(s.editor.GetUndoName(3), QStringLiteral("Resample"));
        s.editor.Undo();
        // Two undos take back the resample and the crop and give back the 20 x 12 picture.
        s.editor.Undo();
        QCOMPARE(s.editor.GetImage().size(), QSize(20, 12));
    }

    void cropBySelection()
    {
        SurfaceBench s;
        s.editor.SetTool(stSelection);
        s.stroke({{4, 5}, {9, 7}});
        QVERIFY(s.editor.CropBySelection());
        // The selection from (4, 5) to (9, 7) is 6 x 3.
        QCOMPARE(s.editor.GetImage().size(), QSize(6, 3));
        s.editor.SetTool(stPencil);
        // Switching to the pencil drops the selection, so there is nothing left to crop to.
        QVERIFY(!s.editor.CropBySelection()); // nothing selected
    }

    void anIdleSurfaceDoesNotRepaint()
    {
        SurfaceBench s;
        s.editor.SetTool(stSelection);
        s.stroke({{4, 5}, {9, 7}}); // a selection frame on show
        PaintCounter counter;
        // Paints already queued are let through before counting starts.
        QTest::qWait(50);
        s.viewport()->installEventFilter(&counter);
        QTest::qWait(250);
        // A selection frame on show causes no repaint while nothing else happens.
        QCOMPARE(counter.paints, 0);
    }
};

QTEST_MAIN(TstImageEditor)
#include "tst_imageeditor.moc"
