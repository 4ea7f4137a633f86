// The Programs page used as an operator would: programs made, edited step by step, saved, renamed
// and deleted in the images folder, previewed by the player, and saved as the display stores them;
// on virtual time, the player driven tick by tick.

#include "bitmapfile.h"
#include "brokenpictures.h"
#include "programimage.h"
#include "programpaths.h"
#include "programspage.h"
#include "stepgrid.h"
#include "steppreview.h"
#include "windowbench.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTableWidget>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::programs;
using namespace lumetra::testing;
using Answer = device::Prompter::Answer;

namespace {

// Drives the Programs page as an operator would, through a test window bench. Each test builds a
// ProgramsBench, which sets a 2 x 2 sign, fills the images folder with four empty text pages and a
// monochrome bitmap, and shows the page. Tests then write program files into that folder, list and
// select them, and act on the step grid through actions, keys, clicks and direct calls. They check
// grid cells, program lines, the prompter's questions and messages, and the bytes saved on disk.
// Each prompter expectation is queued before the call that raises its dialog. fileContents returns
// a marker instead of failing when the file cannot be opened, so a missing file fails a comparison
// rather than the read.
QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The window showing the Programs page of a 2 x 2 sign, with an images folder holding a few pages.
struct ProgramsBench : WindowBench {
    // Found by object name in the constructor; every helper below dereferences it without
    // checking.
    ProgramsPage* page = nullptr;
    // The images folder; names are appended to it directly, so it is used as a prefix ending in
    // its separator.
    QString folder;

    // Order matters: the layout is set before setGeometry, the folder is created before any file
    // is written into it, and the page learns of the edit before it is shown.
    ProgramsBench()
    {
        open();
        window->layout().ColumnCount = 2;
        window->layout().RowCount = 2;
        // Cleared after the edit, so each test starts from an unmodified layout.
        window->layout().LayoutModified = false;
        grafici.setGeometry(window->layout());
        folder = grafici.ImagesFolder();
        QDir().mkpath(folder);
        // These pages stay empty; a step's file only has to exist to be shown upright and
        // previewed.
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            write(QString::fromLatin1(name), "");
        // The one image page the tests' .bmp steps name.
        QImage logo(192, 32, QImage::Format_Mono);
        logo.fill(1);
        QString error;
        QVERIFY2(graphics::saveBitmapFile(logo, folder + QStringLiteral("logo.bmp"), error),
                 qPrintable(error));
        page = find<ProgramsPage>(QStringLiteral("TSProgrammi"));
        page->layoutChanged(widgets::LayoutChange::Edited);
        window->showPage(page);
    }
    ~ProgramsBench()
    {
        // Clears the flag so that closing the window after a test that left edits unsaved does not
        // meet an unexpected question about programs.
        if (window)
            window->state().ProgramsModified = false;
    }
    // An open failure is silent here; a test that needs the file sees it through its later checks.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    // A program file made on disk and shown on the page.
    void show(const QString& name, const QByteArray& lines)
    {
        write(name + QStringLiteral(".prg"), lines);
        page->ListPrograms();
        const QStringList names = listed();
        page->SelectProgram(int(names.indexOf(name)));
    }
    StepGrid* grid() const { return page->steps(); }
    // File names of all grid rows, top to bottom; an emptied row gives an empty string.
    QStringList files() const
    {
        QStringList shown;
        for (int row = 0; row < grid()->rowCount(); ++row)
            shown.append(grid()->item(row, StepGrid::FileColumn)->text());
        return shown;
    }
    QString cell(int row, int column) const { return grid()->item(row, column)->text(); }
    // Names as the program list orders them, for example "Fresh" before "TAKEN".
    QStringList listed() const
    {
        QStringList names;
        for (int row = 0; row < page->programList()->rowCount(); ++row)
            names.append(page->programList()->item(row, 0)->text());
        return names;
    }
    // Replaces the page's file dialog with a stub that returns the given names as full paths; an
    // empty list stands for a cancelled dialog.
    void choose(const QStringList& names)
    {
        page->chooseFiles = [this, names](const QString&, const QString& start) {
            // Wrapped in a void lambda because QCOMPARE returns on failure, and the stub itself
            // must return a list. It checks that the dialog starts in the images folder.
            [&] { QCOMPARE(start, folder); }();
            QStringList paths;
            for (const QString& name : names)
                paths.append(folder + name);
            return paths;
        };
    }
};

} // namespace

// Each slot builds its own bench, so tests share no files, grid or window state.
class TestProgramsPage : public QObject {
    Q_OBJECT

private slots:
    // The grid reader's defaults show in the grid, the writer saves them back, and blank lines
    // vanish at the save.
    void loadedAndSavedBack()
    {
        ProgramsBench b;
        // Empty fields take defaults. "a.txt/C/E1/M/S" is saved back as "a.txt/C1/E1/M0/S3", and
        // the blank line between steps is dropped, leaving two rows.
        b.show(QStringLiteral("SHOW"), "a.txt/C/E1/M/S\r\n\r\nlogo.bmp/C12/E0/M3/S9\r\n");
        QCOMPARE(b.files(), (QStringList{"a.txt", "logo.bmp"}));
        QCOMPARE(b.cell(0, StepGrid::TimeColumn), QStringLiteral("1"));
        // E1 shows as YES and E0 as NO in the cancel column.
        QCOMPARE(b.cell(0, StepGrid::CancelColumn), QStringLiteral("YES"));
        QCOMPARE(b.cell(0, StepGrid::EffectColumn), QString()); // a text step shows no effect
        QCOMPARE(b.cell(1, StepGrid::CancelColumn), QStringLiteral("NO"));
        // M3 is "To top", the third name in the cycle checked by effectClicks.
        QCOMPARE(b.cell(1, StepGrid::EffectColumn), QStringLiteral("To top"));
        QVERIFY(!b.page->isModified());
        QVERIFY(b.page->missingFilesWarning().isEmpty());
        QVERIFY(b.page->SalvaProgrammaExecute());
        QCOMPARE(fileContents(b.folder + "SHOW.prg"),
                 QByteArray("a.txt/C1/E1/M0/S3\r\nlogo.bmp/C12/E0/M3/S9\r\n"));
    }

    // Missing files, and files named by a path (a program from another PC), show in italics under
    // the warning, and are not previewed.
    void missingFilesInItalics()
    {
        ProgramsBench b;
        b.show(QStringLiteral("GONE"), "a.txt/C3/E1/M0/S3\r\ngone.txt/C3/E1/M0/S3\r\n");
        // Only a missing file here: the general warning.
        QCOMPARE(b.page->missingFilesWarning(), QStringLiteral("!   some files don't exist"));
        // With a step naming a path, that step's warning replaces the missing-file one.
        b.show(QStringLiteral("GONE"),
               "a.txt/C3/E1/M0/S3\r\ngone.txt/C3/E1/M0/S3\r\n../a.txt/C3/E1/M0/S3\r\n");
        // The step that names a path is named, whole: the build refuses it.
        QCOMPARE(b.page->missingFilesWarning(),
                 QStringLiteral("!   step 3 (../a.txt) names a path, not a file of the images folder: the "
                                "program is not built"));
        QCOMPARE(b.files(), (QStringList{"a.txt", "gone.txt", "../a.txt"}));
        QVERIFY(!b.grid()->item(0, 0)->font().italic());
        QVERIFY(b.grid()->item(1, 0)->font().italic());
        QVERIFY(b.grid()->item(2, 0)->font().italic());
        // A path step resolves to no path at all, so nothing can be previewed for it.
        QVERIFY(b.grid()->pathAt(2).isEmpty());
        // The missing file is not previewed, but the existing one in row 0 is.
        b.page->ShowStepPreview(b.grid()->pathAt(1));
        QVERIFY(!b.page->preview()->pictureShown());
        b.page->ShowStepPreview(b.grid()->pathAt(0));
        QVERIFY(b.page->preview()->pictureShown());
    }

    // Moving past either end swaps the row with the one at the other end rather than rotating.
    // "first up" swaps a and c, giving c, b, a with the current row 2; "middle up" is an ordinary
    // swap.
    void movingWrapsAround_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("current");
        QTest::newRow("first up") << 0 << -1 << QStringList{"c.txt", "b.txt", "a.txt"} << 2;
        QTest::newRow("last down") << 2 << +1 << QStringList{"c.txt", "b.txt", "a.txt"} << 0;
        QTest::newRow("middle up") << 1 << -1 << QStringList{"b.txt", "a.txt", "c.txt"} << 0;
    }
    void movingWrapsAround()
    {
        QFETCH(int, row);
        QFETCH(int, delta);
        QFETCH(QStringList, order);
        QFETCH(int, current);
        ProgramsBench b;
        b.show(QStringLiteral("P"), "a.txt/C1/E1/M0/S3\r\nb.txt/C2/E1/M0/S3\r\nc.txt/C3/E1/M0/S3\r\n");
        b.grid()->setCurrentCell(row, StepGrid::FileColumn);
        // The action is chosen by the sign of delta.
        b.find<QAction>(delta < 0 ? QStringLiteral("SpostaSu") : QStringLiteral("SpostaGiu"))->trigger();
        QCOMPARE(b.files(), order);
        QCOMPARE(b.grid()->currentRow(), current);
        QVERIFY(b.page->isModified());
        // The hidden columns travel with their row.
        QCOMPARE(b.grid()->pathAt(current), b.folder + order[current]);
        // ProgramLines already holds the new order, so its first line's file field matches.
        QCOMPARE(b.page->ProgramLines().first().section('/', 0, 0), order.first());
    }

    // Three files inserted at row 2 stand in rows 2, 3, 4 in the order chosen; the old row 2 moves
    // to row 5. Added files go below the last step.
    void insertingAndAdding()
    {
        ProgramsBench b;
        b.show(QStringLiteral("P"), "a.txt/C1/E0/M0/S3\r\nb.txt/C2/E0/M0/S3\r\n");
        // Row index 1 is the second row, the "row 2" of the comment above.
        b.grid()->setCurrentCell(1, StepGrid::FileColumn);
        b.choose({"c.txt", "d.txt", "logo.bmp"});
        b.find<QAction>(QStringLiteral("InserisciFile"))->trigger();
        QCOMPARE(b.files(), (QStringList{"a.txt", "c.txt", "d.txt", "logo.bmp", "b.txt"}));
        // Inserted steps take the defaults time 3, cancel YES and speed 3. Even text steps get
        // them, and the image step shows "Immed."
        QCOMPARE(b.cell(3, StepGrid::TimeColumn), QStringLiteral("3"));
        QCOMPARE(b.cell(3, StepGrid::CancelColumn), QStringLiteral("YES"));
        QCOMPARE(b.cell(3, StepGrid::SpeedColumn), QStringLiteral("3"));
        QCOMPARE(b.cell(3, StepGrid::EffectColumn), QStringLiteral("Immed."));
        QVERIFY(b.page->isModified());
        QCOMPARE(b.page->unsavedWork(), QStringLiteral("Programs"));

        b.choose({"a.txt", "b.txt"});
        b.find<QAction>(QStringLiteral("AggiungiFile"))->trigger();
        // The five rows from the insert come first, so added files start at index 5.
        QCOMPARE(b.files().mid(5), (QStringList{"a.txt", "b.txt"}));
        // 5 + 2 = 7 lines, one per row.
        QCOMPARE(b.page->ProgramLines().size(), 7);
        // Cancelling the dialog changes nothing.
        b.choose({});
        b.find<QAction>(QStringLiteral("AggiungiFile"))->trigger();
        QCOMPARE(b.files().size(), 7);
    }

    // Five clicks bring an image step back to "Immediate"; a text step keeps its blank cell.
    void effectClicks()
    {
        ProgramsBench b;
        b.show(QStringLiteral("P"), "logo.bmp/C1/E0/M0/S3\r\na.txt/C1/E0/M2/S3\r\n");
        // The click target is the centre of row 0's effect cell; each click advances its effect by
        // one.
        const QRect image = b.grid()->visualItemRect(b.grid()->item(0, StepGrid::EffectColumn));
        QStringList seen;
        for (int click = 0; click < 5; ++click) {
            QTest::mouseClick(b.grid()->viewport(), Qt::LeftButton, {}, image.center());
            seen.append(b.cell(0, StepGrid::EffectColumn));
        }
        // The cycle runs 1 to 4 and then back to 0 ("Immed.").
        QCOMPARE(seen, (QStringList{"To left", "To right", "To top", "To bott.", "Immed."}));
        // After five clicks the line equals the loaded one, M0.
        QCOMPARE(b.page->ProgramLines().first(), QStringLiteral("logo.bmp/C1/E0/M0/S3"));
        // On a text step, advancing leaves the cell blank and keeps the stored M2.
        b.grid()->advanceEffect(1);
        QCOMPARE(b.cell(1, StepGrid::EffectColumn), QString());
        QCOMPARE(b.page->ProgramLines().last(), QStringLiteral("a.txt/C1/E0/M2/S3"));
        // The menu's choice; the cancel cell toggles.
        b.grid()->setEffect(0, 4);
        b.grid()->toggleCancel(0);
        // setEffect(0, 4) writes M4, and toggleCancel turns E0 into E1.
        QCOMPARE(b.page->ProgramLines().first(), QStringLiteral("logo.bmp/C1/E1/M4/S3"));
    }

    // The Delete key in the file column removes the selected steps; the only step is emptied, and
    // saving then writes an empty program.
    void deletingTheOnlyStep()
    {
        ProgramsBench b;
        b.show(QStringLiteral("ONE"), "a.txt/C1/E0/M0/S3\r\n");
        b.grid()->setCurrentCell(0, StepGrid::FileColumn);
        QTest::keyClick(b.grid(), Qt::Key_Delete);
        // The last row is kept and emptied rather than removed.
        QCOMPARE(b.grid()->rowCount(), 1);
        QCOMPARE(b.files(), QStringList{QString()});
        QVERIFY(b.page->isModified());
        QVERIFY(b.page->SalvaProgrammaExecute());
        // Saving an emptied program writes zero bytes.
        QCOMPARE(fileContents(b.folder + "ONE.prg"), QByteArray());
    }

    void closingNamesTextAndPrograms()
    {
        ProgramsBench b;
        b.show(QStringLiteral("P"), "a.txt/C1/E0/M0/S3\r\n");
        // A toggled cancel cell marks the program modified.
        b.grid()->toggleCancel(0);
        // Text edits are flagged as well, so the closing question names both kinds of work.
        b.window->state().TextModified = true;
        b.prompter.expectQuestion(
            QStringLiteral(
                "There are changes in: Text, Programs. These changes will be lost.\r\nClose application?"),
            Answer::No);
        // Answering No keeps the window open, so close returns false.
        QVERIFY(!b.window->close());
        // Reset so the bench's teardown closes without the question.
        b.window->state().TextModified = false;
    }

    // A time still being typed counts: saving takes it, and so does the closing question.
    void aTimeBeingTypedIsSaved()
    {
        ProgramsBench b;
        b.show(QStringLiteral("P"), "a.txt/C1/E0/M0/S3\r\n");
        b.grid()->setCurrentCell(0, StepGrid::TimeColumn);
        b.grid()->editItem(b.grid()->item(0, StepGrid::TimeColumn));
        // The open editor lives in the grid's viewport.
        auto* editor = b.grid()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        // The text is typed but not committed; unsavedWork and the save both take it anyway.
        editor->setText(QStringLiteral("25"));
        QCOMPARE(b.page->unsavedWork(), QStringLiteral("Programs"));
        QVERIFY(b.page->SalvaProgrammaExecute());
        QCOMPARE(fileContents(b.folder + "P.prg"), QByteArray("a.txt/C25/E0/M0/S3\r\n"));
    }

    // A program file that cannot be read is no program to edit: nothing is saved over it.
    void anUnreadableProgramIsNotOverwritten()
    {
        ProgramsBench b;
        // A 5 MiB program file, which the page refuses to read.
        const QByteArray huge(5 * 1024 * 1024, 'x');
        b.write(QStringLiteral("HUGE.prg"), huge);
        b.page->ListPrograms();
        // Selecting it raises a message, which this expectation consumes.
        b.prompter.expectMessageStartingWith(QString());
        b.page->SelectProgram(0);
        // No program is selected after the refusal, so nothing can be saved over the file.
        QVERIFY(b.page->selectedProgram().isEmpty());
        b.prompter.expectMessage(QStringLiteral("Error"));
        QVERIFY(!b.page->SalvaProgrammaExecute());
        // The file on disk keeps its full size.
        QCOMPARE(fileContents(b.folder + "HUGE.prg").size(), huge.size());
    }

    // The main timer keeps times within 0..999 and speeds within 1..9.
    void cellsKeptValid()
    {
        ProgramsBench b;
        b.show(QStringLiteral("P"), "a.txt/C99999999/E0/M0/S0\r\nb.txt/C000/E0/M0/S12\r\n");
        // One tick of the main timer clamps the cells. 99999999 becomes 999, speed 0 becomes 1,
        // "000" becomes 0 and speed 12 becomes 9.
        b.page->tick({});
        QCOMPARE(b.page->ProgramLines(), (QStringList{"a.txt/C999/E0/M0/S1", "b.txt/C0/E0/M0/S9"}));
    }

    void changingProgramAsksFirst()
    {
        ProgramsBench b;
        b.write("FIRST.prg", "a.txt/C1/E0/M0/S3\r\n");
        b.write("SECOND.prg", "b.txt/C1/E0/M0/S3\r\n");
        b.page->ListPrograms();
        b.page->SelectProgram(0);
        b.grid()->toggleCancel(0);
        QTableWidget* list = b.page->programList();
        // On Cancel the list stays on row 0 and the grid keeps the edited program.
        b.prompter.expectQuestion(QStringLiteral("Save changes?"), Answer::Cancel, true);
        list->setCurrentCell(1, 0);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(b.files(), QStringList{"a.txt"});
        // On Yes, FIRST is saved with its toggled cancel (E1) before SECOND is shown.
        b.prompter.expectQuestion(QStringLiteral("Save changes?"), Answer::Yes, true);
        list->setCurrentCell(1, 0);
        QCOMPARE(b.files(), QStringList{"b.txt"});
        QVERIFY(!b.page->isModified());
        QCOMPARE(fileContents(b.folder + "FIRST.prg"), QByteArray("a.txt/C1/E1/M0/S3\r\n"));
    }

    void newRenameAndDelete()
    {
        ProgramsBench b;
        b.write("TAKEN.prg", "");
        // A new program's name is a file of the images folder.
        b.prompter.expectInput(QStringLiteral("File"), QStringLiteral("Write a name"),
                               QStringLiteral("../Escaped"));
        b.prompter.expectMessage(QStringLiteral(
            "Choose another name\r\n\"../Escaped\" is no file name: a name without a folder is needed."));
        b.find<QAction>(QStringLiteral("NuovoProgramma"))->trigger();
        QVERIFY(!QFile::exists(b.folder + "../Escaped.prg"));
        b.prompter.expectInput(QStringLiteral("File"), QStringLiteral("Write a name"),
                               QStringLiteral("Fresh"));
        b.find<QAction>(QStringLiteral("NuovoProgramma"))->trigger();
        QCOMPARE(b.listed(), (QStringList{"Fresh", "TAKEN"}));
        QCOMPARE(b.page->selectedProgram(), b.folder + "Fresh.prg");

        // An existing name, or a path, is asked again until a free name or Cancel.
        b.prompter.expectInput(QStringLiteral("Lumetra"), QStringLiteral("Digit a new name"),
                               QStringLiteral("TAKEN"));
        b.prompter.expectMessage(QStringLiteral("Choose another name\r\nTAKEN.prg already exists."));
        b.prompter.expectInput(QStringLiteral("Lumetra"), QStringLiteral("Digit a new name"),
                               QStringLiteral("../out"));
        b.prompter.expectMessage(QStringLiteral(
            "Choose another name\r\n\"../out\" is no file name: a name without a folder is needed."));
        b.prompter.expectInput(QStringLiteral("Lumetra"), QStringLiteral("Digit a new name"),
                               QStringLiteral("Renamed"));
        b.find<QAction>(QStringLiteral("RinominaProgramma"))->trigger();
        QCOMPARE(b.listed(), (QStringList{"Renamed", "TAKEN"}));
        QVERIFY(QFile::exists(b.folder + "Renamed.prg"));
        QVERIFY(!QFile::exists(b.folder + "Fresh.prg"));

        // The Delete key on the program list asks first; Yes removes the .prg file and its entry.
        b.prompter.expectQuestion(QStringLiteral("Delete program?"), Answer::Yes);
        QTest::keyClick(b.page->programList(), Qt::Key_Delete);
        QCOMPARE(b.listed(), (QStringList{"TAKEN"}));
        QVERIFY(QFile::exists(b.folder + "a.txt")); // its pages stay
        // With no program selected there is nothing to save.
        b.page->SelectProgram(1);
        b.prompter.expectMessage(QStringLiteral("Error"));
        QVERIFY(!b.page->SalvaProgrammaExecute());
    }

    // The player shows each step for its time, wraps at the end, and the navigator jumps.
    void playerSteps()
    {
        ProgramsBench b;
        b.show(QStringLiteral("P"), "a.txt/C2/E0/M0/S3\r\nlogo.bmp/C1/E0/M0/S3\r\nb.txt/C1/E0/M0/S3\r\n");
        // Play shows step 1 at once, and each TmFileTimer call stands for one second.
        b.page->Nav(ProgramsPage::Navigate::Play);
        QStringList shown{b.page->preview()->caption()};
        for (int second = 0; second < 5; ++second) {
            b.page->TmFileTimer();
            shown.append(b.page->preview()->caption());
        }
        // a.txt has C2, so it stays for the first call. logo.bmp and b.txt last one call each,
        // then the player wraps to a.txt for two more.
        QCOMPARE(shown,
                 (QStringList{"a.txt   (step 1 of 3)", "a.txt   (step 1 of 3)", "logo.bmp   (step 2 of 3)",
                              "b.txt   (step 3 of 3)", "a.txt   (step 1 of 3)", "a.txt   (step 1 of 3)"}));
        b.page->Nav(ProgramsPage::Navigate::Last);
        QCOMPARE(b.page->preview()->caption(), QStringLiteral("b.txt   (step 3 of 3)"));
        b.page->Nav(ProgramsPage::Navigate::Previous);
        QCOMPARE(b.page->preview()->caption(), QStringLiteral("logo.bmp   (step 2 of 3)"));
        // Stop resets the step to -1, and later timer calls leave the preview on the last step
        // shown.
        b.page->GBStopClick();
        QVERIFY(!b.page->player().playing());
        QCOMPARE(b.page->player().step(), -1);
        b.page->TmFileTimer();
        QCOMPARE(b.page->preview()->caption(), QStringLiteral("logo.bmp   (step 2 of 3)"));
    }

    // "Send file" shows the current step on the display; a "Play file" cell alternates between
    // showing its step and clearing the display.
    void stepsShownOnTheDisplay()
    {
        ProgramsBench b;
        QTest::mouseClick(b.find<QPushButton>(QStringLiteral("GBRead")), Qt::LeftButton);
        // The 2 x 2 layout is set again after the read button, before the window's timer runs.
        b.window->layout().ColumnCount = 2;
        b.window->layout().RowCount = 2;
        b.window->Timer1Timer();
        // A text page written only for this test.
        b.write("hi.txt", "\xA7L0_0_0=HI\r\n");
        b.show(QStringLiteral("P"), "hi.txt/C1/E0/M0/S3\r\nlogo.bmp/C7/E1/M2/S4\r\n");
        // The display line of the first cell of slot (0, 0), where a shown step's text is read
        // back.
        const int line = b.window->layout().slot(0, 0).CellLine[0];
        b.grid()->setCurrentCell(0, StepGrid::FileColumn);
        QTest::mouseClick(b.find<QPushButton>(QStringLiteral("GBInvia")), Qt::LeftButton);
        QCOMPARE(b.line(line).trimmed(), QByteArray("HI"));

        // Each click is delayed past the double-click interval, so two clicks in a row count as
        // two single clicks.
        const auto clickPlay = [&b](int row) {
            const QRect at = b.grid()->visualItemRect(b.grid()->item(row, StepGrid::PlayColumn));
            QTest::mouseClick(b.grid()->viewport(), Qt::LeftButton, {}, at.center(),
                              QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1);
        };
        clickPlay(1);
        // The first Play click writes memory area 2 on the peer.
        const QByteArray page = b.peer.state.memoryAreas.value(2);
        QCOMPARE(page.left(6), QByteArray("B\x00\x07"
                                          "241",
                                          6));
        // The second click on the same cell clears it: the area is gone and the display line is
        // empty.
        clickPlay(1);
        QVERIFY(!b.peer.state.memoryAreas.contains(2));
        QVERIFY(b.line(line).isEmpty());
    }

    // "Save program" writes the image the display would store beside the program.
    void programImageSaved()
    {
        ProgramsBench b;
        b.show(QStringLiteral("IMG"), "a.txt/C300/E1/M0/S3\r\n");
        // Builds the 256-byte image the display stores and saves it beside the program as IMG.bin.
        b.page->GBInviaProgrammaClick();
        const QByteArray image = fileContents(b.folder + "IMG.bin");
        QCOMPARE(image.size(), 256);
        QCOMPARE(image.left(8), QByteArray("A\x01\x2C\xFF"
                                           "31\x00\x01",
                                           8));
        // The status label reports the saved file's name and size.
        QCOMPARE(b.page->findChild<QLabel*>(QStringLiteral("GLStatus"))->text(),
                 QStringLiteral("IMG.bin saved (256 bytes)"));
        // Another program shown: nothing said of the last one stays, not its step's name either.
        b.show(QStringLiteral("EMPTY"), "");
        QCOMPARE(b.page->findChild<QLabel*>(QStringLiteral("GLStatus"))->text(), QString());
        QCOMPARE(b.page->findChild<QLabel*>(QStringLiteral("GLFile"))->text(), QString());

        // A missing step file refuses the build, and no .bin is written.
        b.show(QStringLiteral("BROKEN"), "gone.txt/C3/E1/M0/S3\r\n");
        b.prompter.expectMessageStartingWith(QStringLiteral("Error creating program"));
        b.page->GBInviaProgrammaClick();
        QVERIFY(!QFile::exists(b.folder + "BROKEN.bin"));
        // With its .prg deleted, the still-selected program is reported as missing.
        QFile::remove(b.folder + "BROKEN.prg");
        b.prompter.expectMessage(QStringLiteral("File program doesn't exist!"));
        b.page->GBInviaProgrammaClick();
    }

    // A step that names a path, or a file of no step, is refused with what is wrong; no image
    // with fewer records than the grid shows is saved.
    void programImageRefused_data()
    {
        // In each reason, FOLDER is replaced by the bench's folder before the comparison.
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a sub-folder")
            << QByteArray("a.txt/C3/E1/M0/S3\r\nsub/hello.txt/C3/E1/M0/S3\r\n")
            << "Step 2 (sub/hello.txt): a step names a file of the images folder, not a path";
        QTest::newRow("the parent folder")
            << QByteArray("../hello.txt/C3/E1/M0/S3\r\n")
            << "Step 1 (../hello.txt): a step names a file of the images folder, not a path";
        // The blank line is not a step, so the third line is reported as step 2.
        QTest::newRow("an absolute path")
            << QByteArray("a.txt/C3/E1/M0/S3\r\n\r\n/etc/passwd.txt/C3/E1/M0/S3\r\n")
            << "Step 2 (/etc/passwd.txt): a step names a file of the images folder, not a path";
        QTest::newRow("a picture cut short")
            << QByteArray("cut.bmp/C3/E1/M0/S3\r\n")
            << "Step 1 (cut.bmp): FOLDERcut.bmp: the file is cut short: the bitmap's header claims 64 x 40 "
               "pixels of 1 bit, 382 bytes in all, but the file has 100 bytes";
        // Every row is shown under the name NOSTEP, which is why this reason names NOSTEP.prg.
        QTest::newRow("no step") << QByteArray("not a program\r\n")
                                 << "FOLDERNOSTEP.prg holds no step of a text page (.txt) or an "
                                    "image page (.bmp): there is nothing to build";
    }
    void programImageRefused()
    {
        QFETCH(QByteArray, program);
        QFETCH(QString, reason);
        ProgramsBench b;
        // The sub-folder file exists, so "sub/hello.txt" is refused for being a path, not for
        // being missing.
        QVERIFY(QDir(b.folder).mkpath("sub"));
        b.write("sub/hello.txt", "");
        // A bitmap whose header claims more bytes than the file holds.
        b.write("cut.bmp", cutBitmap());
        b.show(QStringLiteral("NOSTEP"), program);
        b.prompter.expectMessage(QStringLiteral("Error creating program\r\n") +
                                 QString(reason).replace("FOLDER", b.folder));
        b.page->GBInviaProgrammaClick();
        // No refused build leaves an image behind.
        QVERIFY(!QFile::exists(b.folder + "NOSTEP.bin"));
    }
};

QTEST_MAIN(TestProgramsPage)
#include "tst_programspage.moc"
