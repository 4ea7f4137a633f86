// The palette bar, the "Image size" dialog and the panel around the drawing surface.

#include "imageeditorpanel.h"
#include "imagesizedialog.h"
#include "modaldriver.h"
#include "tcolortoolbar.h"
#include "timageeditor.h"
#include "tstandarddrawer.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::graphics;

namespace {

// A bar of 64 x 32 with 16-pixel cells, tied to a surface.
struct PaletteBench {
    // The surface the bar writes picked colours into; being declared before the bar, it is built
    // first and destroyed last, so the bar's pointer to it stays valid for the bench's whole life.
    TImageEditor editor;
    TColorToolbar bar;
    // With 16-pixel cells a 64 x 32 bar holds four columns and two rows, eight slots in all, so
    // the six colours leave two slots free for the double-click test.
    explicit PaletteBench(ColorDirection direction = cdLeftToRight)
    {
        bar.setEditor(&editor);
        bar.setDirection(direction);
        bar.setCellSize(16);
        bar.setColors({Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta});
        bar.resize(64, 32);
    }
    // Clicks aim at a cell's centre so they land inside it whatever direction the cells are laid
    // out in.
    QPoint middleOf(int cell) const { return bar.cellRect(cell).center(); }
};

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows that QTest runs its
// namesake with.
class TstImagePanel : public QObject {
    Q_OBJECT
private slots:
    // Traced for the sixth cell (index 5): left to right fills rows, so it is column 1, row 1, at
    // (16,16); right to left mirrors the columns to x = 48 - 16 * column, giving (32,16); up to
    // down fills columns of two, so it is column 2, row 1, at (32,16); down to up mirrors the
    // rows, giving (32,0).
    void cellsFollowTheDirection_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("sixth");
        // 64 x 32: four cells a row, two a column.
        QTest::newRow("left to right") << int(cdLeftToRight) << QPoint(0, 0) << QPoint(16, 16);
        QTest::newRow("right to left") << int(cdRightToLeft) << QPoint(48, 0) << QPoint(32, 16);
        QTest::newRow("up to down") << int(cdUpToDown) << QPoint(0, 0) << QPoint(32, 16);
        QTest::newRow("down to up") << int(cdDownToUp) << QPoint(0, 16) << QPoint(32, 0);
    }
    // cellAt must map a point a few pixels inside the sixth cell back to index 5, and an index
    // past the six colours must give an invalid rectangle.
    void cellsFollowTheDirection()
    {
        QFETCH(int, direction);
        QFETCH(QPoint, first);
        QFETCH(QPoint, sixth);
        PaletteBench p{ColorDirection(direction)};
        QCOMPARE(p.bar.cellRect(0), QRect(first, QSize(16, 16)));
        QCOMPARE(p.bar.cellRect(5), QRect(sixth, QSize(16, 16)));
        QCOMPARE(p.bar.cellAt(sixth + QPoint(3, 3)), 5);
        QVERIFY(!p.bar.cellRect(6).isValid());
    }

    // A left click changes only the fore colour and a right click only the back colour, and every
    // pick emits colorPicked once; its second argument is false for the right-button pick.
    void leftClickSetsForeRightClickBack()
    {
        PaletteBench p;
        QSignalSpy picked(&p.bar, &TColorToolbar::colorPicked);
        QTest::mouseClick(&p.bar, Qt::LeftButton, {}, p.middleOf(2));
        QCOMPARE(p.editor.ForeColor(), QColor(Qt::blue));
        QTest::mouseClick(&p.bar, Qt::RightButton, {}, p.middleOf(3));
        QCOMPARE(p.editor.BackColor(), QColor(Qt::yellow));
        QCOMPARE(p.editor.ForeColor(), QColor(Qt::blue));
        QCOMPARE(picked.size(), 2);
        QCOMPARE(picked[1], (QVariantList{QColor(Qt::yellow), false}));
    }

    // askColor stands in for the colour dialog: it receives black as the starting colour, and
    // whatever valid colour it returns is appended to the bar and made the fore colour.
    void doubleClickBesideTheCellsAddsAColour()
    {
        PaletteBench p;
        QList<QColor> offered;
        QColor answer(10, 20, 30);
        p.bar.askColor = [&](const QColor& initial) {
            offered.append(initial);
            return answer;
        };
        QTest::mouseDClick(&p.bar, Qt::LeftButton, {}, QPoint(40, 24)); // beside the six cells
        QCOMPARE(offered, QList<QColor>{QColor(Qt::black)});
        QCOMPARE(p.bar.colors().size(), 7);
        QCOMPARE(p.bar.colors().last(), answer);
        QCOMPARE(p.editor.ForeColor(), answer);
        // Cancelled: nothing changes. On a cell: no question, just the click.
        answer = QColor();
        QTest::mouseDClick(&p.bar, Qt::LeftButton, {}, QPoint(56, 24));
        QCOMPARE(p.bar.colors().size(), 7);
        // The third double click lands on a cell, so askColor is not called again and the click
        // simply makes green the fore colour.
        QTest::mouseDClick(&p.bar, Qt::LeftButton, {}, p.middleOf(1));
        QCOMPARE(offered.size(), 2);
        QCOMPARE(p.editor.ForeColor(), QColor(Qt::green));
    }

    // Each colour is saved as one "#rrggbb" line of eight bytes, so the first 16 bytes hold red
    // and green.
    void cellsSaveAndLoad()
    {
        PaletteBench p;
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        QVERIFY(p.bar.saveToStream(stream));
        QCOMPARE(stream.data().left(16), QByteArray("#ff0000\n#00ff00\n"));
        TColorToolbar other;
        // Writing leaves the buffer's position at its end, so it is moved back to the start before
        // reading.
        stream.seek(0);
        QVERIFY(other.loadFromStream(stream));
        QCOMPARE(other.colors(), p.bar.colors());

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("colours.txt"));
        p.bar.addColor(QColor(1, 2, 3));
        QVERIFY(p.bar.saveToFile(file));
        QVERIFY(other.loadFromFile(file));
        QCOMPARE(other.colors(), p.bar.colors());
        // Loading a file that does not exist must report failure.
        QVERIFY(!other.loadFromFile(dir.filePath(QStringLiteral("missing.txt"))));
    }

    // Each row holds a line that is not exactly "#" plus six hex digits: a colour name, too few
    // digits, non-hex digits, or eight digits with alpha.
    void aListWithAStrangeLineIsRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("a name") << QByteArray("#ff0000\nred\n");
        QTest::newRow("short") << QByteArray("#ff00\n");
        QTest::newRow("not hex") << QByteArray("#gg0000\n");
        QTest::newRow("with alpha") << QByteArray("#ffff0000\n");
    }
    // Refusal is all or nothing: even when earlier lines were valid, the bar keeps exactly the
    // colours it had before loading.
    void aListWithAStrangeLineIsRefused()
    {
        QFETCH(QByteArray, text);
        PaletteBench p;
        const QList<QColor> before = p.bar.colors();
        QBuffer stream(&text);
        stream.open(QIODevice::ReadOnly);
        QVERIFY(!p.bar.loadFromStream(stream));
        QCOMPARE(p.bar.colors(), before);
    }

    void greyPresetsRunFromBlackToWhite_data()
    {
        QTest::addColumn<int>("preset");
        QTest::newRow("small") << int(dcGrayScaleSmall);
        QTest::newRow("large") << int(dcGrayScaleLarge);
    }
    // The loop starts at 1 so that each grey can be compared with the one before it: red, green
    // and blue are equal, and every step is strictly brighter.
    void greyPresetsRunFromBlackToWhite()
    {
        QFETCH(int, preset);
        const QList<QColor> greys = TColorToolbar::defaultColors(ColorPreset(preset));
        QCOMPARE(greys.first(), QColor(Qt::black));
        QCOMPARE(greys.last(), QColor(Qt::white));
        for (qsizetype k = 1; k < greys.size(); ++k) {
            QCOMPARE(greys[k].red(), greys[k].green());
            QCOMPARE(greys[k].red(), greys[k].blue());
            QVERIFY(greys[k].red() > greys[k - 1].red());
        }
    }

    // The VGA preset must include black, white, red and the mid grey 0x808080, and the large grey
    // preset must hold more entries than the small one.
    void colourPresetsHoldDistinctColours()
    {
        const QList<QColor> vga = TColorToolbar::defaultColors(dcVGAColors);
        for (const QColor colour :
             {QColor(Qt::black), QColor(Qt::white), QColor(Qt::red), QColor(0x80, 0x80, 0x80)})
            QVERIFY(vga.contains(colour));
        QVERIFY(TColorToolbar::defaultColors(dcGrayScaleLarge).size() >
                TColorToolbar::defaultColors(dcGrayScaleSmall).size());
        // Colours are compared by their rgb() value; on a repeat, QVERIFY2 reports the duplicate's
        // name.
        for (ColorPreset preset : {dcVGAColors, dcAdvanced}) {
            QList<QRgb> seen;
            for (const QColor& colour : TColorToolbar::defaultColors(preset)) {
                QVERIFY2(!seen.contains(colour.rgb()), qPrintable(colour.name()));
                seen.append(colour.rgb());
            }
        }
    }

    // Traced with 192 x 32, a 6:1 ratio: while unticked, width 96 leaves height at 32; ticking
    // recomputes the height from the width, 96 / 6 = 16; height 64 gives width 64 * 6 = 384; width
    // 1 gives 1 / 6, which is held at 1.
    void savingProportionsRecomputesTheOtherSide()
    {
        ImageSizeDialog dialog(ImageSizeDialog::ForResize, QSize(192, 32));
        auto* width = dialog.findChild<QSpinBox*>(QStringLiteral("Width"));
        auto* height = dialog.findChild<QSpinBox*>(QStringLiteral("Height"));
        width->setValue(96);
        QCOMPARE(height->value(), 32); // not ticked: the sides are free
        dialog.findChild<QCheckBox*>(QStringLiteral("SaveProportions"))->setChecked(true);
        QCOMPARE(height->value(), 16);
        height->setValue(64);
        QCOMPARE(width->value(), 384);
        width->setValue(1);
        QCOMPARE(height->value(), 1); // never below one pixel
        QCOMPARE(dialog.imageWidth(), 1);
        // Only the resample form of the dialog has the Smoothing box.
        QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("Smoothing")) == nullptr);
    }

    // The anchors form a 3 x 3 grid numbered row by row, so index % 3 picks left, centre or right,
    // and index / 3 picks top, centre or bottom; for example 5 gives column 2 and row 1, which is
    // right and centre.
    void anchorsGiveTheAlignment_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("horz");
        QTest::addColumn<int>("vert");
        QTest::newRow("top left") << 0 << int(haLeft) << int(vaTop);
        QTest::newRow("top") << 1 << int(haCenter) << int(vaTop);
        QTest::newRow("right") << 5 << int(haRight) << int(vaCenter);
        QTest::newRow("bottom") << 7 << int(haCenter) << int(vaBottom);
        QTest::newRow("bottom right") << 8 << int(haRight) << int(vaBottom);
    }
    void anchorsGiveTheAlignment()
    {
        QFETCH(int, anchor);
        QFETCH(int, horz);
        QFETCH(int, vert);
        ImageSizeDialog dialog(ImageSizeDialog::ForResize, QSize(10, 10));
        QVERIFY(dialog.findChild<QGroupBox*>(QStringLiteral("Alignment")) != nullptr);
        dialog.findChild<QToolButton*>(QStringLiteral("Anchor%1").arg(anchor))->click();
        QCOMPARE(int(dialog.horizontalAlign()), horz);
        QCOMPARE(int(dialog.verticalAlign()), vert);
    }

    // onNextModal runs the callback once the next modal dialog opens, and dereferencing its result
    // shows whether it ran. Width 14 with the bottom-right anchor and proportions left unticked
    // gives 14 x 10, recorded as an undo step named "Resize".
    void resizeDialogResizesTheSurface()
    {
        TImageEditor editor;
        editor.CreateImage(10, 10);
        auto driven = lumetra::testing::onNextModal([](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Image size"));
            dialog->findChild<QSpinBox*>(QStringLiteral("Width"))->setValue(14);
            dialog->findChild<QToolButton*>(QStringLiteral("Anchor8"))->click();
            qobject_cast<QDialog*>(dialog)->accept();
        });
        QVERIFY(editor.ResizeDialog());
        QVERIFY(*driven);
        QCOMPARE(editor.GetImage().size(), QSize(14, 10));
        QCOMPARE(editor.GetUndoName(0), QStringLiteral("Resize"));
    }

    // The resample dialog has no alignment group and starts with smoothing ticked; setting the
    // height to 5 leaves the width at 10.
    void resampleDialogAsksForSmoothing()
    {
        TImageEditor editor;
        editor.CreateImage(10, 10);
        auto driven = lumetra::testing::onNextModal([](QWidget* dialog) {
            QVERIFY(dialog->findChild<QGroupBox*>(QStringLiteral("Alignment")) == nullptr);
            QVERIFY(dialog->findChild<QCheckBox*>(QStringLiteral("Smoothing"))->isChecked());
            dialog->findChild<QSpinBox*>(QStringLiteral("Height"))->setValue(5);
            qobject_cast<QDialog*>(dialog)->accept();
        });
        QVERIFY(editor.ResampleDialog());
        QVERIFY(*driven);
        QCOMPARE(editor.GetImage().size(), QSize(10, 5));
        // Cancelled: nothing changes.
        lumetra::testing::onNextModal([](QWidget*) {});
        QVERIFY(!editor.ResampleDialog());
        QCOMPARE(editor.GetImage().size(), QSize(10, 5));
    }

    // For every tool number from 1 to StandardToolCount, one named, checkable action exists with
    // an icon; its tooltip is the drawer's tool name, or "Colour picker" where that name is empty,
    // and triggering it selects the tool.
    void toolButtonsAndTheSurfaceAgree()
    {
        ImageEditorPanel panel;
        TImageEditor* editor = panel.imageEditor();
        for (int tool = 1; tool <= StandardToolCount; ++tool) {
            QAction* button = panel.findChild<QAction*>(ImageEditorPanel::toolButtonName(tool));
            QVERIFY(button != nullptr);
            QCOMPARE(button, panel.toolAction(tool));
            QVERIFY(!button->icon().isNull());
            const QString name = TStandardDrawer::toolName(tool);
            QCOMPARE(button->toolTip(), name.isEmpty() ? QStringLiteral("Colour picker") : name);
            button->trigger();
            QCOMPARE(editor->Tool(), tool);
        }
        // Choosing a tool on the surface directly must still check its action and rename the
        // ToolName label.
        editor->SetTool(stEllipse);
        QVERIFY(panel.findChild<QAction*>(QStringLiteral("Ellipse"))->isChecked());
        QVERIFY(!panel.findChild<QAction*>(QStringLiteral("Text"))->isChecked());
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("ToolName"))->text(), QStringLiteral("Ellipse"));
        // Clicking the tool in use keeps it; no tool leaves every button up.
        panel.findChild<QAction*>(QStringLiteral("Ellipse"))->trigger();
        QCOMPARE(editor->Tool(), int(stEllipse));
        QVERIFY(panel.findChild<QAction*>(QStringLiteral("Ellipse"))->isChecked());
        editor->SetTool(0);
        for (int tool = 1; tool <= StandardToolCount; ++tool)
            QVERIFY(!panel.toolAction(tool)->isChecked());
    }

    // The ToolValue box mirrors the value of the current tool: it shows 4 for the eraser and 1 for
    // the pencil, writes its changes back to the editor, and is disabled for the colour picker.
    void theSizeBoxIsTheToolsValue()
    {
        ImageEditorPanel panel;
        TImageEditor* editor = panel.imageEditor();
        auto* size = panel.findChild<QSpinBox*>(QStringLiteral("ToolValue"));
        editor->SetTool(stEraser);
        QCOMPARE(size->value(), 4);
        QVERIFY(size->isEnabled());
        size->setValue(7);
        QCOMPARE(editor->Value(), 7);
        editor->SetTool(stPencil);
        QCOMPARE(size->value(), 1);
        editor->SetTool(stColorPicker);
        QVERIFY(!size->isEnabled());
        // The spray's pattern and the fill's style are chosen beside it.
        auto* mode = panel.findChild<QComboBox*>(QStringLiteral("ToolMode"));
        editor->SetTool(stFill);
        QCOMPARE(mode->itemText(0), QStringLiteral("Solid"));
        mode->setCurrentIndex(2);
        QCOMPARE(editor->Mode(), 2);
        editor->SetTool(stSpray);
        mode->setCurrentIndex(1);
        QCOMPARE(editor->Mode(), 1);
        editor->SetTool(stFill);
        QCOMPARE(mode->currentIndex(), 2);
    }

    // Undo is disabled on a freshly created image and enabled after Resize; undoing returns to 8 x
    // 8 and enables redo, which restores 9 x 9.
    void undoButtonsFollowTheList()
    {
        ImageEditorPanel panel;
        TImageEditor* editor = panel.imageEditor();
        editor->CreateImage(8, 8);
        auto* undo = panel.findChild<QAction*>(QStringLiteral("Undo"));
        auto* redo = panel.findChild<QAction*>(QStringLiteral("Redo"));
        QVERIFY(!undo->isEnabled());
        editor->Resize(9, 9, haLeft, vaTop);
        QVERIFY(undo->isEnabled());
        undo->trigger();
        QCOMPARE(editor->GetImage().size(), QSize(8, 8));
        QVERIFY(!undo->isEnabled());
        QVERIFY(redo->isEnabled());
        redo->trigger();
        QCOMPARE(editor->GetImage().size(), QSize(9, 9));
        // ZoomIn raises Scale to 200, and ScaleLabel shows it as "200 %".
        panel.findChild<QAction*>(QStringLiteral("ZoomIn"))->trigger();
        QCOMPARE(editor->Scale(), 200);
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("ScaleLabel"))->text(), QStringLiteral("200 %"));
    }
};

// QTEST_MAIN supplies main() and runs every test slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstImagePanel)
#include "tst_imagepanel.moc"
