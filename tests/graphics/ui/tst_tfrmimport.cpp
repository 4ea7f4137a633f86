// The dialog "Importa": opening through the prompter, the buttons, the result it hands back.

#include "brokenpictures.h"
#include "editorpicture.h"
#include "scriptedprompter.h"
#include "tfrmimport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::graphics;
using lumetra::testing::ScriptedPrompter;

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);

// A dialog for a 192 x 32 display and a picture of 40 x 8 in one grey level, in a folder of its own.
struct ImportBench {
    // Members are built in the order they are declared: the folder exists before `picture` names a
    // file in it, and the prompter exists before the dialog, which is handed it at construction.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    TFrmImport dialog{prompter};
    QString picture;

    // `grey` sets all three channels alike, so the picture has one known brightness; the default 0
    // is black, below the TBRosso slider's starting value of 127.
    explicit ImportBench(int grey = 0)
    {
        QImage image(40, 8, QImage::Format_RGB32);
        image.fill(qRgb(grey, grey, grey));
        picture = dir.filePath("banner.png");
        image.save(picture);
        // Monochrome mode and a 192 x 32 display are what blackExactlyIn checks the composed image
        // against: that size and one bit per pixel.
        dialog.setColourMode(PictureImport::Monochrome);
        dialog.setDisplaySize({192, 32});
    }
    // Finds a button by object name and clicks it, so each test drives the dialog through the same
    // signals a user's click would.
    void click(const char* name)
    {
        auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
        QVERIFY2(button != nullptr, name);
        button->click();
    }
    // Queues `path` as the answer to the next file choice before pressing Open, so the dialog's
    // prompt gets it from the prompter without a real file dialog.
    void open(const QString& path)
    {
        prompter.expectOpenFile(path);
        click("SBApri");
    }
    QSlider* slider(const char* name) { return dialog.findChild<QSlider*>(QString::fromLatin1(name)); }
};

// Whether the composed picture is black exactly inside `rect`.
bool blackExactlyIn(const QImage& composed, const QRect& rect)
{
    // A null image, another size or a colour image fails at once; with an empty rect every pixel
    // must be non-black.
    if (composed.size() != QSize(192, 32) || composed.depth() != 1)
        return false;
    for (int y = 0; y < composed.height(); ++y)
        for (int x = 0; x < composed.width(); ++x)
            if ((composed.pixel(x, y) == Black) != rect.contains(x, y))
                return false;
    return true;
}

} // namespace

class TstTFrmImport : public QObject {
    Q_OBJECT

private slots:
    void theButtonsPlaceAndSizeThePicture()
    {
        ImportBench bench;
        // A 40 x 8 picture on the 192 x 32 display gives black over 160 x 32 from column 16: four
        // times larger in each direction, with (192 - 160) / 2 = 16 columns free on each side.
        bench.open(bench.picture);
        // The title shows the file name alone, not its folder.
        QCOMPARE(bench.dialog.findChild<QLabel*>("Title")->text(), QStringLiteral("banner.png"));
        QVERIFY(blackExactlyIn(bench.dialog.composed(), QRect(16, 0, 160, 32)));

        // With a step of 5, Right and Down move the picture to (21, 5); the rows past 31 fall off
        // the display, and blackExactlyIn only looks at pixels the display has.
        bench.slider("TBSpostamento")->setValue(5);
        bench.click("SBRight");
        bench.click("SBDown");
        QVERIFY(blackExactlyIn(bench.dialog.composed(), QRect(21, 5, 160, 32)));
        bench.slider("TBSpostamento")->setValue(99); // the maximum steps by one
        // At step 99 Left and Up move by one, giving (20, 4).
        bench.click("SBLeft");
        bench.click("SBUp");
        QVERIFY(blackExactlyIn(bench.dialog.composed(), QRect(20, 4, 160, 32)));
        // Centre restores the first placement, whatever moves came before.
        bench.click("SBCentro");
        QVERIFY(blackExactlyIn(bench.dialog.composed(), QRect(16, 0, 160, 32)));

        // Each Enlarge widens the black area by one column from the same left edge: 162 columns
        // after two, still 32 rows.
        bench.click("SBAumenta");
        bench.click("SBAumenta");
        QVERIFY(blackExactlyIn(bench.dialog.composed(), QRect(16, 0, 162, 32)));
        // Six Reduce steps from 162 leave 156 columns and 31 rows.
        for (int k = 0; k < 6; ++k)
            bench.click("SBDiminuisci");
        QVERIFY(blackExactlyIn(bench.dialog.composed(), QRect(16, 0, 156, 31)));

        // Shown first so that hiding on Import can be checked.
        bench.dialog.show();
        // Import marks the result as imported, hides the dialog, keeps the composed picture as it
        // was and records the file it came from.
        bench.click("SBSalva");
        QVERIFY(bench.dialog.imported());
        QVERIFY(!bench.dialog.isVisible());
        QVERIFY(blackExactlyIn(bench.dialog.composed(), QRect(16, 0, 156, 31)));
        QCOMPARE(bench.dialog.lastFile(), bench.picture);
    }

    void theViewerShowsWholePixels()
    {
        ImportBench bench;
        bench.open(bench.picture);
        // The viewer draws each display pixel as a scale x scale block.
        const int scale = bench.dialog.viewScale();
        QCOMPARE(scale, 4);
        // Row 10 of the viewer lies in display row 2, inside the picture; x 63 is the last viewer
        // column of display column 15 and x 64 the first of column 16. Setting the alpha byte with
        // 0xFF000000 makes the comparisons ignore how the pixmap stores alpha.
        const QImage shown = bench.dialog.findChild<QLabel*>("Viewer")->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(192 * scale, 32 * scale));
        // The picture's left edge at display column 16: sharp, no blend between the neighbours, and
        // in the surface's colours: what Import will light is lit here too.
        QCOMPARE(shown.pixel(16 * scale - 1, 10) | 0xFF000000, UnlitColor);
        QCOMPARE(shown.pixel(16 * scale, 10) | 0xFF000000, LitColor);
    }

    void aVideoIsRefusedAndThePictureStays()
    {
        ImportBench bench;
        bench.open(bench.picture);
        // Moves the picture one column right, the step starting at 1, so the check below shows
        // that the placement survives the refused file.
        bench.click("SBRight");
        bench.prompter.expectOpenFile(bench.dir.filePath("clip.avi"))
            .expectMessage(QStringLiteral("Formato non supportato"));
        bench.click("SBApri");
        // The title already names the refused file, while the composed picture is still the
        // earlier one at column 17.
        QCOMPARE(bench.dialog.findChild<QLabel*>("Title")->text(), QStringLiteral("clip.avi"));
        QVERIFY(blackExactlyIn(bench.dialog.composed(), QRect(17, 0, 160, 32)));
    }

    void aBadPictureGivesItsMessage()
    {
        ImportBench bench;
        // Text in a file named .png passes the format check and fails when read, which gives a
        // message starting with the native path.
        QFile bad(bench.dir.filePath("bad.png"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        bench.prompter.expectOpenFile(bad.fileName())
            .expectMessageStartingWith(QDir::toNativeSeparators(bad.fileName()));
        bench.click("SBApri");
        // Nothing was open before, so the composed picture stays null.
        QVERIFY(bench.dialog.composed().isNull());
    }

    // Qt's reader gives a JPEG cut short whole, its lower part grey: it is refused, and the
    // picture loaded before stays.
    void aPictureCutShortIsRefused()
    {
        ImportBench bench;
        bench.open(bench.picture);
        // Kept to compare against after the refusal; QImage equality compares the pixels.
        const QImage before = bench.dialog.composed();
        QFile cut(bench.dir.filePath("cut.jpg"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(lumetra::testing::cutJpeg());
        cut.close();
        // The expected message gives the path in native form and the byte at which the data stops.
        bench.prompter.expectOpenFile(cut.fileName())
            .expectMessage(
                QDir::toNativeSeparators(cut.fileName()) +
                ": the file is cut short: it ends at byte 5000, before the end of the JPEG picture");
        bench.click("SBApri");
        QCOMPARE(bench.dialog.composed(), before);
    }

    void thresholdAndReverseRedraw()
    {
        // Grey 100 is darker than the starting threshold of 127, so the whole picture area starts
        // black.
        ImportBench bench(100);
        bench.open(bench.picture);
        QVERIFY(blackExactlyIn(bench.dialog.composed(), QRect(16, 0, 160, 32)));
        bench.slider("TBRosso")->setValue(100); // no longer darker than the threshold
        // At a threshold of 100 no pixel is darker, so the composed image must hold no black at
        // all.
        QVERIFY(blackExactlyIn(bench.dialog.composed(), QRect()));
        bench.dialog.findChild<QCheckBox*>("CHReverse")->setChecked(true);
        // Reverse makes the picture area black again but leaves the display around it white: only
        // the picture is inverted.
        QVERIFY(blackExactlyIn(bench.dialog.composed(), QRect(16, 0, 160, 32)));
    }

    // Return imports and closes; Escape closes without importing.
    void enterImportsAndEscapeCancels_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("imported");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }
    void enterImportsAndEscapeCancels()
    {
        QFETCH(int, key);
        QFETCH(bool, imported);
        ImportBench bench;
        bench.open(bench.picture);
        // Checked before closing, to show that the lit-only choice is kept whichever key closes
        // the dialog.
        bench.dialog.findChild<QCheckBox*>("CHImportaSoloAccesi")->setChecked(true);
        bench.dialog.show();
        // Waits until the window is exposed, so the key reaches a dialog that is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(&bench.dialog));
        QTest::keyClick(&bench.dialog, Qt::Key(key));
        QVERIFY(!bench.dialog.isVisible());
        QCOMPARE(bench.dialog.imported(), imported);
        QVERIFY(bench.dialog.litOnly());
    }

    void nothingToImportBeforeAPictureIsOpen()
    {
        ImportBench bench;
        auto* importButton = bench.dialog.findChild<QAbstractButton*>("SBSalva");
        // Import stays disabled until a picture has been read: neither the start nor a refused
        // video enables it.
        QVERIFY(!importButton->isEnabled());
        bench.prompter.expectOpenFile(bench.dir.filePath("clip.avi"));
        bench.prompter.expectMessage("Formato non supportato");
        bench.click("SBApri");
        QVERIFY(!importButton->isEnabled());
        bench.open(bench.picture);
        QVERIFY(importButton->isEnabled());
    }

    void showingOpensWhenAsked()
    {
        ImportBench bench;
        // With this box checked, showing the dialog asks for a file at once; the one answer queued
        // is the picture.
        bench.dialog.findChild<QCheckBox*>("CHShow")->setChecked(true);
        bench.prompter.expectOpenFile(bench.picture);
        bench.dialog.show();
        // Polls until the queued answer is used, as the prompt need not come before show()
        // returns.
        QTRY_COMPARE(bench.prompter.pending(), 0);
        QVERIFY(blackExactlyIn(bench.dialog.composed(), QRect(16, 0, 160, 32)));
        bench.dialog.close();
    }

    void theOpenDialogOffersPicturesAndVideosAtTheLastFile()
    {
        // A prompter that also keeps where the file choice starts and what it offers.
        struct Recording : ScriptedPrompter {
            QStringList folders, filters;
            QString openFileName(const QString& folder, const QString& filter) override
            {
                // Records each call's arguments, then answers from the queued expectations as the
                // base prompter does.
                folders << folder;
                filters << filter;
                return ScriptedPrompter::openFileName(folder, filter);
            }
        } prompter;
        TFrmImport dialog(prompter);
        dialog.setDisplaySize({192, 32});
        QTemporaryDir dir;
        const QString picture = dir.filePath("logo.png");
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(picture));
        // Two answers: the picture, then an empty name, which counts as a cancelled choice.
        prompter.expectOpenFile(picture).expectOpenFile(QString());
        dialog.SBApriClick();
        dialog.SBApriClick(); // cancelled: the picture stays
        // The first choice starts from an empty folder, the second from the file opened last.
        QCOMPARE(prompter.folders, QStringList({QString(), picture}));
        // The filter of the first choice must list every picture and video pattern.
        for (const char* pattern : {"*.png", "*.bmp", "*.jpg", "*.gif", "*.avi"})
            QVERIFY2(prompter.filters.first().contains(QLatin1String(pattern)), pattern);
        // The cancelled second choice leaves the first picture in place.
        QVERIFY(!dialog.composed().isNull());
    }

    void theControlsSayWhatTheyDo()
    {
        ScriptedPrompter prompter;
        TFrmImport dialog(prompter);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Importa"));
        QCOMPARE(dialog.findChild<QLabel*>("Title")->text(), QStringLiteral("Select the file to insert "));
        const QList<QPair<const char*, const char*>> texts{
            {"SBApri", "Open"},
            {"SBSalva", "Import"},
            {"GBEsc", "Cancel"},
            {"CHReverse", "Reverse"},
            {"CHShow", "Show Open Dialog on show"},
            {"CHImportaSoloAccesi", "Exports only the turned on leds"}};
        for (const auto& [name, text] : texts) {
            auto* button = dialog.findChild<QAbstractButton*>(name);
            QVERIFY2(button != nullptr, name);
            QCOMPARE(button->text(), QString::fromLatin1(text));
        }
        QCOMPARE(dialog.findChild<QAbstractButton*>("SBCentro")->toolTip(),
                 QStringLiteral("Centre the image in the box"));
        // The move step runs from 1 to 99 and starts at 1; the threshold slider TBRosso starts at
        // 127 of 255, the value thresholdAndReverseRedraw relies on.
        QSlider* step = dialog.findChild<QSlider*>("TBSpostamento");
        QCOMPARE(step->minimum(), 1);
        QCOMPARE(step->maximum(), 99);
        QCOMPARE(step->value(), 1);
        QCOMPARE(dialog.findChild<QSlider*>("TBRosso")->value(), 127);
        QCOMPARE(dialog.findChild<QSlider*>("TBRosso")->maximum(), 255);
    }
};

// QTEST_MAIN creates the QApplication the dialog's widgets need.
QTEST_MAIN(TstTFrmImport)
#include "tst_tfrmimport.moc"
