// The Image page used as an operator would: image pages made, saved, loaded and deleted in the
// images folder, and pictures sent to the simulated installation's image memory; on virtual time.

#include "bitmapfile.h"
#include "brokenpictures.h"
#include "editorpicture.h"
#include "imagepage.h"
#include "imagesender.h"
#include "modaldriver.h"
#include "operationguard.h"
#include "timageeditor.h"
#include "windowbench.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::graphics;
using namespace lumetra::testing;
using Answer = device::Prompter::Answer;

namespace {

// The window showing the Image page, online unless asked otherwise.
struct ImageBench : WindowBench {
    ImagePage* page = nullptr;

    // The page's geometry is set straight in the layout's fields, so layoutChanged(Edited) is what
    // makes the page take up the new 192 x 32 display size.
    explicit ImageBench(bool online = true)
    {
        open();
        if (online)
            QTest::mouseClick(find<QPushButton>(QStringLiteral("GBRead")), Qt::LeftButton);
        // Two modules across and two down: 192 x 32 pixels.
        window->layout().ColumnCount = 2;
        window->layout().RowCount = 2;
        window->layout().LayoutModified = false;
        page = find<ImagePage>(QStringLiteral("TSImmagine"));
        page->layoutChanged(widgets::LayoutChange::Edited);
        window->showPage(page);
    }
    ~ImageBench()
    {
        // Closing asks about an unsaved image (see closingNamesTheUnsavedImage); clearing the flag
        // keeps that question out of the bench's teardown, where no answer is scripted.
        if (window)
            editor()->setModified(false);
    }
    TImageEditor* editor() const { return page->imageEditor(); }
    QTableWidget* list() const { return page->imageList(); }
    QAction* action(const char* name) const { return find<QAction>(QString::fromLatin1(name)); }
    void trigger(const char* name) const { action(name)->trigger(); }
    // Draws as the operator would: one change of the surface, which becomes modified.
    void draw(const QImage& picture) const { editor()->changeImage(picture, QStringLiteral("Pencil")); }
    // A picture at the page's current display size with no pixel lit; the tests read its pixels as
    // UnlitColor.
    QImage blank() const { return ToEditor({}, {}, page->displaySize(), true, false); }
    // The image names as the list shows them, top row first.
    QStringList names() const
    {
        QStringList shown;
        for (int row = 0; row < list()->rowCount(); ++row)
            shown.append(list()->item(row, 0)->text());
        return shown;
    }
    // The images folder depends on the display size, so the same name points elsewhere after a
    // geometry change.
    QString file(const QString& name) const { return grafici.ImagesFolder() + name + QStringLiteral(".bmp"); }
    // A new image page named `name`, made through the New action.
    void newImage(const QString& name)
    {
        // The answer to the name prompt is queued first, because the prompt comes during the
        // action itself.
        prompter.expectInput(QStringLiteral("File"), QStringLiteral("Write a name"), name);
        trigger("NuovaImmagine");
    }
    // What the simulated peer holds in the image area; it stays empty until something is sent.
    QByteArray imageMemory() const { return peer.state.memoryAreas.value(ImageSender::ImageArea); }
};

QImage readBack(const QString& path)
{
    QImage picture;
    QString error;
    // On failure the warning carries the reason and a null picture is returned, so the comparisons
    // that follow fail.
    if (!readPictureFile(path, picture, error))
        qWarning("%s", qPrintable(error));
    return picture;
}

} // namespace

class TestImagePage : public QObject {
    Q_OBJECT

private slots:
    // Only exactly the lit red is saved lit (black); everything else, the dark grey included, is
    // saved white and shows dark grey again when loaded.
    void savedPixelsAndLoadedBack_data()
    {
        QTest::addColumn<uint>("drawn");
        QTest::addColumn<bool>("lit");
        // The dark grey an unlit pixel shows and the lit red, then two colours that are neither,
        // to show that only the lit colour counts.
        QTest::newRow("dark grey") << uint(UnlitColor) << false;
        QTest::newRow("lit red") << uint(LitColor) << true;
        QTest::newRow("nearly red") << uint(0xFFFE0000) << false;
        QTest::newRow("black") << uint(0xFF000000) << false;
    }
    void savedPixelsAndLoadedBack()
    {
        QFETCH(uint, drawn);
        QFETCH(bool, lit);
        ImageBench b;
        QCOMPARE(b.list()->rowCount(), 0);
        QImage picture = b.blank();
        // The whole surface is filled, so the corner pixels checked below stand for every pixel.
        picture.fill(QColor::fromRgb(drawn));
        b.draw(picture);
        // With no image page yet, saving makes one.
        b.prompter.expectInput(QStringLiteral("File"), QStringLiteral("Write a name"),
                               QStringLiteral("page"));
        b.trigger("SalvaImmagine");
        QVERIFY(!b.editor()->isModified());
        QCOMPARE(b.names(), QStringList{QStringLiteral("page")});
        QCOMPARE(b.list()->currentRow(), 0);
        const QImage saved = readBack(b.file(QStringLiteral("page")));
        // Saved as a 1-bit 192 x 32 file: a lit pixel becomes black, any other white.
        QCOMPARE(saved.depth(), 1);
        QCOMPARE(saved.size(), QSize(192, 32));
        const QRgb ink = lit ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        QCOMPARE(saved.pixel(0, 0), ink);
        QCOMPARE(saved.pixel(191, 31), ink);

        b.editor()->SetImage(b.blank());
        // The surface is blanked first, so the checks below come from the file and not from what
        // was drawn.
        b.page->LoadImage(0);
        const QRgb shown = lit ? LitColor : UnlitColor;
        QCOMPARE(b.editor()->GetImage().pixel(0, 0), shown);
        QCOMPARE(b.editor()->GetImage().pixel(191, 31), shown);
        QVERIFY(!b.editor()->isModified());
        // Loading a page neither marks the surface modified nor leaves an undo step.
        QVERIFY(!b.editor()->CanUndo());
    }

    void newSaveAndDeleteAskFirst()
    {
        ImageBench b;
        b.newImage(QStringLiteral("first"));
        QCOMPARE(b.names(), QStringList{QStringLiteral("first")});
        // Converted to the editor's own format so the comparison looks at the pixels only.
        QCOMPARE(b.editor()->GetImage(), b.blank().convertToFormat(b.editor()->GetImage().format()));
        QVERIFY(!b.editor()->isModified());

        QImage drawn = b.blank();
        drawn.setPixel(5, 3, LitColor);
        b.draw(drawn);
        // Cancel keeps the drawing; Yes saves it over its own file before the new page.
        b.prompter.expectQuestion(QStringLiteral("Save changes?"), Answer::Cancel, true);
        // Cancel stops the New action: no name prompt is reached, the drawing stays, and no page
        // is added.
        b.trigger("NuovaImmagine");
        QVERIFY(b.editor()->isModified());
        QCOMPARE(b.names().size(), 1);
        b.prompter.expectQuestion(QStringLiteral("Save changes?"), Answer::Yes, true);
        // With Yes, the drawing is saved into the file of the page it belongs to before the name
        // of the new page is asked for.
        b.newImage(QStringLiteral("second"));
        QCOMPARE(readBack(b.file(QStringLiteral("first"))).pixel(5, 3), qRgb(0, 0, 0));
        QCOMPARE(b.names(), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        QCOMPARE(b.list()->currentRow(), 1);
        // The new page starts blank: the pixel drawn on the first page is unlit here.
        QCOMPARE(b.editor()->GetImage().pixel(5, 3), UnlitColor);

        // Choosing a row loads it; a drawing not saved is asked about first.
        b.list()->setCurrentCell(0, 0);
        QCOMPARE(b.editor()->GetImage().pixel(5, 3), LitColor);
        b.draw(b.blank());
        b.prompter.expectQuestion(QStringLiteral("Save changes?"), Answer::Cancel, true);
        b.list()->setCurrentCell(1, 0);
        // Cancel also keeps the list on the row it was on, not only the drawing.
        QCOMPARE(b.list()->currentRow(), 0);
        QVERIFY(b.editor()->isModified());
        b.prompter.expectQuestion(QStringLiteral("Save changes?"), Answer::No, true);
        // No goes on to the row without saving: the first page's file still holds the earlier
        // save.
        b.list()->setCurrentCell(1, 0);
        QCOMPARE(b.page->currentFile(), QFileInfo(b.file(QStringLiteral("second"))).absoluteFilePath());
        QCOMPARE(readBack(b.file(QStringLiteral("first"))).pixel(5, 3), qRgb(0, 0, 0));

        // Delete asks; No keeps the file, Yes deletes it and loads the row above.
        b.prompter.expectQuestion(QStringLiteral("Delete image?"), Answer::No);
        b.trigger("EliminaImmagine");
        QVERIFY(QFile::exists(b.file(QStringLiteral("second"))));
        b.prompter.expectQuestion(QStringLiteral("Delete image?"), Answer::Yes);
        b.trigger("EliminaImmagine");
        QVERIFY(!QFile::exists(b.file(QStringLiteral("second"))));
        QCOMPARE(b.names(), QStringList{QStringLiteral("first")});
        // After a delete, the row above is loaded in its place.
        QCOMPARE(b.editor()->GetImage().pixel(5, 3), LitColor);
        // The Delete key on the list does the same.
        b.prompter.expectQuestion(QStringLiteral("Delete image?"), Answer::Yes);
        QTest::keyClick(b.list(), Qt::Key_Delete);
        QCOMPARE(b.list()->rowCount(), 0);
        // Deleting the last row leaves the surface blank.
        QCOMPARE(b.editor()->GetImage().pixel(5, 3), UnlitColor);
        // Every scripted answer was used: no question was skipped.
        QCOMPARE(b.prompter.pending(), 0);
    }

    // A pasted picture not yet put down is drawing too: choosing another image asks about it and
    // saves it, and closing names it.
    void unfinishedDrawingIsNotDroppedUnasked()
    {
        ImageBench b;
        b.newImage(QStringLiteral("first"));
        b.newImage(QStringLiteral("second"));
        QImage ink(4, 4, QImage::Format_RGB32);
        ink.fill(LitColor);
        QGuiApplication::clipboard()->setImage(ink);
        // The paste is still floating; it has not been put down.
        b.editor()->PasteClipFromClipboard();
        b.prompter.expectQuestion(QStringLiteral("Save changes?"), Answer::Yes, true);
        b.list()->setCurrentCell(0, 0);
        QCOMPARE(b.prompter.pending(), 0);
        const QImage saved = readBack(b.file(QStringLiteral("second")));
        int black = 0;
        for (int y = 0; y < saved.height(); ++y)
            for (int x = 0; x < saved.width(); ++x)
                black += saved.pixel(x, y) == qRgb(0, 0, 0);
        // The floating 4 x 4 paste was put down before the save, 16 black pixels in the file of
        // the page it was pasted on.
        QCOMPARE(black, 16);
        QVERIFY(b.page->unsavedWork().isEmpty());
        b.editor()->PasteClipFromClipboard();
        // A floating paste counts as unsaved work by itself, with no other change.
        QCOMPARE(b.page->unsavedWork(), QStringLiteral("Image"));
    }

    void saveClearsModifiedOnlyWhenTheFileIsWritten()
    {
        ImageBench b;
        QImage drawn = b.blank();
        drawn.setPixel(0, 0, LitColor);
        b.draw(drawn);
        // No name: nothing saved.
        b.prompter.expectInput(QStringLiteral("File"), QStringLiteral("Write a name"), std::nullopt);
        QVERIFY(!b.page->SalvaImmagineExecute());
        QVERIFY(b.editor()->isModified());
        QCOMPARE(b.list()->rowCount(), 0);

        b.prompter.expectInput(QStringLiteral("File"), QStringLiteral("Write a name"),
                               QStringLiteral("kept"));
        QVERIFY(b.page->SalvaImmagineExecute());
        QVERIFY(!b.editor()->isModified());
        // The file's place is taken by a folder: the save fails and the drawing stays unsaved.
        b.draw(b.blank());
        QVERIFY(QFile::remove(b.file(QStringLiteral("kept"))));
        QVERIFY(QDir().mkpath(b.file(QStringLiteral("kept"))));
        b.prompter.expectMessage(b.file(QStringLiteral("kept")) + QStringLiteral(" is a folder"));
        // The folder where the file should be makes the write fail; the page reports it by name
        // and keeps the drawing marked unsaved.
        QVERIFY(!b.page->SalvaImmagineExecute());
        QVERIFY(b.editor()->isModified());
        QCOMPARE(b.page->unsavedWork(), QStringLiteral("Image"));
    }

    void aFileThatCannotBeDeletedIsNamed()
    {
        ImageBench b;
        b.newImage(QStringLiteral("held"));
        // A folder stands where the file was: it is not removed in the file's place.
        QVERIFY(QFile::remove(b.file(QStringLiteral("held"))));
        QVERIFY(QDir().mkpath(b.file(QStringLiteral("held"))));
        // The message is queued after the answer because it comes once Yes has been given.
        b.prompter.expectQuestion(QStringLiteral("Delete image?"), Answer::Yes)
            .expectMessage(b.file(QStringLiteral("held")) + QStringLiteral(" is a folder"));
        b.trigger("EliminaImmagine");
        QVERIFY(QFileInfo(b.file(QStringLiteral("held"))).isDir());
    }

    void clearAndReverseAreOneChangeEach()
    {
        ImageBench b;
        QImage drawn = b.blank();
        drawn.setPixel(10, 10, LitColor);
        // A near-lit pixel next to a lit one shows how Reverse treats colours that are not exactly
        // lit.
        drawn.setPixel(11, 10, 0xFFFE0000);
        b.draw(drawn);
        b.trigger("GBReverse");
        QCOMPARE(b.editor()->GetImage().pixel(10, 10), UnlitColor);
        // Reverse lights every pixel that is not exactly lit, the near-lit one and the unlit
        // background included, and unlights the lit ones.
        QCOMPARE(b.editor()->GetImage().pixel(11, 10), LitColor);
        QCOMPARE(b.editor()->GetImage().pixel(0, 0), LitColor);
        b.trigger("PulisciImmagine");
        QCOMPARE(b.editor()->GetImage().pixel(11, 10), UnlitColor);
        QCOMPARE(b.editor()->GetImage().pixel(0, 0), UnlitColor);
        // The first undo takes back Clear alone, giving back the reversed picture.
        b.editor()->Undo();
        QCOMPARE(b.editor()->GetImage().pixel(0, 0), LitColor);
        b.editor()->Undo();
        QCOMPARE(b.editor()->GetImage().pixel(10, 10), LitColor);
        // The second undo takes back Reverse, giving back the drawing: (10, 10) lit again and the
        // background unlit.
        QCOMPARE(b.editor()->GetImage().pixel(0, 0), UnlitColor);
    }

    void thePictureReachesTheImageMemoryTopRowFirst()
    {
        ImageBench b;
        QCOMPARE(b.page->displaySize(), QSize(192, 32));
        QImage drawn = b.blank();
        for (int x = 0; x < 192; ++x)
            drawn.setPixel(x, 0, LitColor);
        drawn.setPixel(0, 31, LitColor);
        b.draw(drawn);
        b.trigger("InviaImmagine");
        const QByteArray memory = b.imageMemory();
        // One bit per pixel, 192 / 8 = 24 bytes a row, and 32 rows, 768 bytes, with the top row
        // first.
        QCOMPARE(memory.size(), 768);
        QCOMPARE(memory.left(24), QByteArray(24, '\xFF'));
        QCOMPARE(memory.mid(24, 24), QByteArray(24, '\0'));
        // Row 31 starts at 31 x 24 = 744; pixel (0, 31) is the highest bit of its first byte,
        // 0x80.
        QCOMPARE(memory.mid(744, 4), QByteArray("\x80\0\0\0", 4));
        // The operation guard is released once the send is over.
        QVERIFY(!b.guard.Busy());
        // Sending is not saving.
        QCOMPARE(b.page->unsavedWork(), QStringLiteral("Image"));
    }

    // Only a 1-bit file goes, centred; it is remembered for the next time.
    void bitmapFilesMustBeMonochrome_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("sent");
        QTest::newRow("24-bit") << int(QImage::Format_RGB888) << false;
        QTest::newRow("1-bit") << int(QImage::Format_Mono) << true;
    }
    void bitmapFilesMustBeMonochrome()
    {
        QFETCH(int, format);
        QFETCH(bool, sent);
        ImageBench b;
        QImage picture(100, 20, QImage::Format_RGB32);
        picture.fill(Qt::black);
        const QString path = b.dir.filePath(QStringLiteral("logo.bmp"));
        // The same black picture is written once per format, so only the depth differs between the
        // rows.
        QVERIFY(picture.convertToFormat(QImage::Format(format)).save(path, "BMP"));
        b.prompter.expectOpenFile(path);
        if (!sent)
            b.prompter.expectMessage(QStringLiteral("Select a monochrome file"));
        b.trigger("InviaFileBmp");
        QCOMPARE(b.imageMemory().size(), sent ? 768 : 0);
        config::AppSettings settings;
        b.page->saveSettings(settings);
        // The path is remembered only when the file was sent.
        QCOMPARE(settings.LastSentFile, sent ? path : QString());
        if (sent) {
            // "Reverse" is ticked by default: the black picture goes lit, centred at left 46, top 6.
            QVERIFY(settings.LoadReverse);
            // Centring gives left (192 - 100) / 2 = 46 and top (32 - 20) / 2 = 6; row 6 starts at
            // byte 6 x 24.
            const QByteArray top = b.imageMemory().mid(6 * 24, 24);
            // Byte 5 holds pixels 40..47, so pixels 46 and 47 are its two lowest bits, 0x03.
            QCOMPARE(quint8(top.at(5)), quint8(0x03)); // pixels 46 and 47
            QCOMPARE(quint8(top.at(6)), quint8(0xFF));
            QCOMPARE(b.imageMemory().mid(5 * 24, 24), QByteArray(24, '\0'));
        }
    }

    // A file that is no whole picture is named with what is wrong; nothing is sent, and it is not
    // remembered as the file last sent.
    void brokenBitmapFilesAreNamed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cut after 100 of 382 bytes")
            << cutBitmap()
            << "the file is cut short: the bitmap's header claims 64 x 40 pixels of 1 bit, 382 bytes in all, "
               "but the file has 100 bytes";
        QTest::newRow("a header that claims 20000 x 3000 in 162 bytes")
            << lyingBitmap()
            << "the file is cut short: the bitmap's header claims 20000 x 3000 pixels of 1 bit, 7500062 "
               "bytes in all, but the file has 162 bytes";
        // An empty reason means the message names the file as empty instead.
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void brokenBitmapFilesAreNamed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        ImageBench b;
        const QString path = b.dir.filePath(QStringLiteral("broken.bmp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // The file dialog answer and the message are queued together, in the order the page asks
        // for them.
        b.prompter.expectOpenFile(path).expectMessage(reason.isEmpty() ? path + " is empty"
                                                                       : path + ": " + reason);
        b.trigger("InviaFileBmp");
        QVERIFY(b.imageMemory().isEmpty());
        config::AppSettings settings;
        b.page->saveSettings(settings);
        QCOMPARE(settings.LastSentFile, QString());
    }

    void importedPicturesGoOnTheSurface_data()
    {
        QTest::addColumn<bool>("litOnly");
        QTest::newRow("the whole picture") << false;
        QTest::newRow("only its lit pixels") << true;
    }
    void importedPicturesGoOnTheSurface()
    {
        QFETCH(bool, litOnly);
        ImageBench b;
        // A lit pixel already drawn at the bottom right.
        QImage drawn = b.blank();
        // The lit pixel at the bottom right shows whether the import replaces the surface or only
        // adds to it.
        drawn.setPixel(191, 31, LitColor);
        b.draw(drawn);
        // A 40 x 8 picture with a black 2 x 2 corner: doubled twice to 160 x 32, centred at (16, 0).
        QImage picture(40, 8, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                picture.setPixel(x, y, qRgb(0, 0, 0));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("corner.png"));
        QVERIFY(picture.save(path));
        b.prompter.expectOpenFile(path);
        // onNextModal drives the import dialog when it opens, and the flag it returns is checked
        // once the action is over.
        const auto driven = onNextModal([litOnly](QWidget* dialog) {
            dialog->findChild<QAbstractButton*>(QStringLiteral("CHImportaSoloAccesi"))->setChecked(litOnly);
            dialog->findChild<QAbstractButton*>(QStringLiteral("SBApri"))->click();
            dialog->findChild<QAbstractButton*>(QStringLiteral("SBSalva"))->click();
        });
        b.trigger("ImportaImmagine");
        QVERIFY(*driven);
        const QImage shown = b.editor()->GetImage();
        // The corner, 8 x 8 at (16, 0) once doubled twice; its edge pixels are left to the smoothing.
        const QRect corner(16, 0, 8, 8);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 192; ++x) {
                const QPoint p(x, y);
                const bool lit = shown.pixel(p) == LitColor;
                // The inside of the corner, 17..22 x 0..6, must be lit; a one-pixel band around
                // the block is not checked.
                if (corner.adjusted(1, 0, -1, -1).contains(p))
                    QVERIFY2(lit, qPrintable(QStringLiteral("%1,%2 unlit").arg(x).arg(y)));
                else if (!corner.adjusted(-1, 0, 1, 1).contains(p))
                    QVERIFY2(lit == (litOnly && x == 191 && y == 31),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
        QVERIFY(b.editor()->isModified());
        QVERIFY(b.editor()->CanUndo());
    }

    void sendingNeedsOnlineAndIdle()
    {
        ImageBench b(false);
        // The timer tick is called directly after each change, because it is what brings the
        // actions' enabled states up to date.
        b.window->Timer1Timer();
        QVERIFY(!b.action("InviaImmagine")->isEnabled());
        QVERIFY(!b.action("InviaFileBmp")->isEnabled());
        // Saving does not need the installation: it stays enabled offline.
        QVERIFY(b.action("SalvaImmagine")->isEnabled());
        QTest::mouseClick(b.find<QPushButton>(QStringLiteral("GBRead")), Qt::LeftButton);
        b.window->Timer1Timer();
        QVERIFY(b.action("InviaImmagine")->isEnabled());
        QVERIFY(b.action("InviaFileBmp")->isEnabled());
        {
            // While the operation holds the guard, the send actions and New are disabled; they
            // come back once it goes out of scope.
            device::DisplayOperation running(b.guard, {});
            QVERIFY(!b.action("InviaImmagine")->isEnabled());
            QVERIFY(!b.action("InviaFileBmp")->isEnabled());
            QVERIFY(!b.action("NuovaImmagine")->isEnabled());
        }
        QVERIFY(b.action("InviaImmagine")->isEnabled());
    }

    void closingNamesTheUnsavedImage()
    {
        ImageBench b;
        QVERIFY(b.page->unsavedWork().isEmpty());
        b.draw(b.blank());
        b.prompter.expectQuestion(
            QStringLiteral("There are changes in: Image. These changes will be lost.\r\nClose application?"),
            Answer::No);
        // No to the close question keeps the window: close returns false and it stays shown.
        QVERIFY(!b.window->close());
        QVERIFY(b.window->isVisible());
    }

    // Another display size lists its own folder; a picture nobody drew on takes the new size, a
    // drawing stays as it is.
    void theGeometryChoosesTheFolder()
    {
        ImageBench b;
        b.newImage(QStringLiteral("narrow"));
        b.window->layout().ColumnCount = 3;
        // With 3 columns the display is 288 x 32, so the list shows the 288-wide folder, which is
        // empty.
        b.page->layoutChanged(widgets::LayoutChange::Edited);
        QCOMPARE(b.list()->rowCount(), 0);
        // The surface had not been drawn on since the new page, so it takes the new size.
        QCOMPARE(b.editor()->GetImage().size(), QSize(288, 32));
        b.newImage(QStringLiteral("wide"));
        QVERIFY(b.grafici.ImagesFolder().endsWith(QStringLiteral("_288_32/")));
        QVERIFY(QFile::exists(b.file(QStringLiteral("wide"))));
        b.draw(b.blank());
        b.window->layout().ColumnCount = 2;
        b.page->layoutChanged(widgets::LayoutChange::Edited);
        QCOMPARE(b.names(), QStringList{QStringLiteral("narrow")});
        // The drawing keeps its 288 x 32 size and stays modified after going back to 2 columns.
        QCOMPARE(b.editor()->GetImage().size(), QSize(288, 32));
        QVERIFY(b.editor()->isModified());
        // The kept picture goes to the display at the display's size: 32 rows of 24 bytes.
        b.trigger("InviaImmagine");
        // 32 x 24 = 768 bytes: the send follows the display's 192 x 32 size, not the picture's 288
        // width.
        QCOMPARE(b.imageMemory().size(), 32 * 24);
    }
};

QTEST_MAIN(TestImagePage)
#include "tst_imagepage.moc"
