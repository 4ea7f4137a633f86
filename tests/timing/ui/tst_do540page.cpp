// The page "DO540 conf." and its dialog "File setup" used as an operator would, against the
// simulated installation on virtual time: the result display chosen by clicks, the names file built
// from a spreadsheet, stored, read back, saved, and kept in step during a race.

#include "do540page.h"
#include "namesrecord.h"
#include "tfrmfile.h"
#include "windowbench.h"

#include "configurationrecord.h"
#include "namessender.h"
#include "sheetfile.h"
#include "systemlayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <sys/stat.h>

using namespace lumetra;
using namespace lumetra::timing;
using namespace lumetra::testing;

namespace {

// The text the page shows while no display in the layout is marked for the result.
// clicksChooseTheResultDisplay expects it before any click, an empty warning while a display is
// chosen, and this text again once the choice is taken back.
const QString NoDisplayWarning =
    QStringLiteral("! No display selected for DO540 property (Click a display if you want select a display)");

// Each test builds its own Bench, so the directory, the spreadsheet path and the peer's state
// start fresh for every test and nothing carries over between them.
struct Bench : WindowBench {
    // Found by its object name after open(). Tests reach its controls through on(), which searches
    // only below this page because other pages have controls with the same names.
    Do540Page* page = nullptr;
    // Path of the spreadsheet. writeSheet writes here and setUp types it into the dialog, so a
    // test that points it elsewhere (missing.xls, gone.csv, Étape 3.csv) must do so before calling
    // either.
    QString sheet;

    Bench()
    {
        // The base name matters: after a load the page reports the stored file as "race.prg",
        // which comes from this name.
        sheet = dir.filePath(QStringLiteral("race.csv"));
        open();
        page = find<Do540Page>(QStringLiteral("TSCP540"));
        // The page must be the one shown. leavingThePageEndsTheSynchronisation depends on this,
        // because showing another page stops the synchronisation.
        window->showPage(page);
    }
    // The spreadsheet, saved `secondsLater` after a fixed time.
    void writeSheet(const QByteArray& csv, int secondsLater = 0) const
    {
        // WriteOnly truncates, so a later writeSheet replaces the whole sheet rather than
        // appending rows.
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(csv);
        file.flush(); // before the stamp: closing writes nothing more
        // Every write gets the same base time plus secondsLater. The tests rewrite a sheet with a
        // larger value each time (1, 3, 5), so the file's time moves forward whenever its content
        // changes.
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(9, 0)).addSecs(secondsLater),
                                 QFileDevice::FileModificationTime));
    }
    // "Setup" with the spreadsheet typed in and the dialog closed by `button`.
    void setUp(const char* button, std::function<void(TFrmFile&)> more = {})
    {
        // Only installs the hook; it runs when GBSetupClick or a page button opens the dialog. The
        // lambda keeps `button` as a raw pointer, so a string literal is passed.
        page->runDialog = [this, button, more](TFrmFile& dialog) {
            auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("EdtXls"));
            file->setText(sheet);
            // setText alone emits no editingFinished. Emitting it makes the dialog read the sheet
            // as when an operator leaves the field, so the grid is already filled when `more`
            // runs.
            emit file->editingFinished();
            // `more` runs while the dialog is still open, so its checks and changes happen before
            // the closing click settles the result.
            if (more)
                more(dialog);
            // The object name of the closing button decides the outcome. GBOk keeps the settings,
            // and GBLoad is used by tests that expect the names in the bank afterwards.
            QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        };
    }
    // A click on the box itself, at the left of its wide row.
    void toggleSync() const
    {
        auto* box = on<QCheckBox>(QStringLiteral("CHSincro"));
        // QTest clicks the centre by default. On a wide check box that point can lie outside the
        // indicator and its text, where a click does not toggle the box.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    void second()
    {
        // Virtual time is moved on by 1000 ms before the handler runs, so each call to second()
        // stands for one tick of the one-second timer.
        clock.advance(1000);
        window->Timer1Timer();
    }
    // A control of the page (other pages have controls of the same names).
    template <class T> T* on(const QString& name) const { return page->findChild<T*>(name); }
    // Maps the three indices through CronoChoice::tagOf to the page's button. The tests use a as
    // the display column, b as the display row and k as the place (0 to 3) within that display.
    QPushButton* cell(int a, int b, int k) const { return page->cell(CronoChoice::tagOf({a, b, k})); }
    // The page refreshes this label on Timer1Timer, so the tests run a tick before reading it
    // after a change.
    QString warning() const { return on<QLabel>(QStringLiteral("GLWarning"))->text(); }
};

} // namespace

class TestDo540Page : public QObject {
    Q_OBJECT

private slots:
    void clicksChooseTheResultDisplay()
    {
        Bench b;
        // The first tick fills the warning. The default layout starts with no display chosen.
        b.window->Timer1Timer();
        QCOMPARE(b.warning(), NoDisplayWarning);
        // The default layout is 2 x 2: the third column of displays is hidden.
        QVERIFY(b.cell(2, 0, 0)->isHidden());
        QVERIFY(!b.cell(1, 1, 3)->isHidden());
        // Clicking place 3 of display (1,0) marks that display. CronoMark becomes {1,2,2,2}, place
        // 0 reads " Crono", and the layout is flagged as modified.
        QTest::mouseClick(b.cell(1, 0, 3), Qt::LeftButton);
        QCOMPARE(b.window->layout().slot(1, 0).CronoMark, (std::array<int, 4>{1, 2, 2, 2}));
        QCOMPARE(b.cell(1, 0, 0)->text(), QStringLiteral(" Crono"));
        QVERIFY(b.window->layout().LayoutModified);
        // The warning is cleared only by the next tick, not by the click itself.
        b.window->Timer1Timer();
        QCOMPARE(b.warning(), QString());
        // Clicking another place (k=1) of the chosen display takes the choice away.
        QTest::mouseClick(b.cell(1, 0, 1), Qt::LeftButton);
        QVERIFY(!b.window->layout().HasCronoDisplay());
        b.window->Timer1Timer();
        QCOMPARE(b.warning(), NoDisplayWarning);
    }

    // "Send" and "Read" on this page are the configuration's: the choice goes to the sign and
    // comes back in the shape a click gives.
    void theChoiceTravelsWithTheConfiguration()
    {
        Bench b;
        // Gives every slot different line values. Slot (c,r) gets 1+4*(2r+c) through 4+4*(2r+c),
        // so slot (0,0) gets 1..4 and slot (1,1) gets 13..16.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                b.window->layout().slot(c, r).CellLine = {1 + 4 * (r * 2 + c), 2 + 4 * (r * 2 + c),
                                                          3 + 4 * (r * 2 + c), 4 + 4 * (r * 2 + c)};
        // Display (1,1) is slot 2*1+1 = 3 in row-major order, which is why only SlotCrono[3] is
        // expected true.
        QTest::mouseClick(b.cell(1, 1, 2), Qt::LeftButton);
        QTest::mouseClick(b.on<QPushButton>(QStringLiteral("GBSend1")), Qt::LeftButton);
        // The configuration bytes the peer received, decoded back into a record so the sent choice
        // can be checked field by field.
        const device::ConfigurationRecord sent = device::DecodeConfiguration(b.peer.state.configuration);
        QCOMPARE(
            (std::array<bool, 4>{sent.SlotCrono[0], sent.SlotCrono[1], sent.SlotCrono[2], sent.SlotCrono[3]}),
            (std::array<bool, 4>{false, false, false, true}));
        // The choice is cleared here only, so the Read that follows must bring it back from the
        // sign.
        QTest::mouseClick(b.cell(1, 1, 0), Qt::LeftButton);
        QVERIFY(!b.window->layout().HasCronoDisplay());
        QTest::mouseClick(b.on<QPushButton>(QStringLiteral("GBRead1")), Qt::LeftButton);
        // As in marksAFileLeavesAreNormalisedOnTheTick, the tick turns the marks Read stored into
        // the {1,2,2,2} shape a click gives.
        b.window->Timer1Timer();
        QCOMPARE(b.window->layout().slot(1, 1).CronoMark, (std::array<int, 4>{1, 2, 2, 2}));
        QCOMPARE(b.cell(1, 1, 0)->text(), QStringLiteral(" Crono"));
    }

    void heightTwoTakesABlockThatFits()
    {
        Bench b;
        auto* height = b.on<QComboBox>(QStringLiteral("CBH"));
        // The default 2 x 2 layout offers heights 1 and 2.
        QCOMPARE(height->count(), 2);
        QTest::mouseClick(b.cell(0, 0, 0), Qt::LeftButton);
        height->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt sends only for user picks, so the test
        // emits it by hand as the operator's choice would.
        emit height->activated(1);
        QCOMPARE(b.window->layout().slot(0, 0).CronoHeight, 2);
        QVERIFY(!b.window->layout().HasCronoDisplay()); // the choice was cleared
        // The last column of displays leaves no room for a block.
        QTest::mouseClick(b.cell(1, 0, 0), Qt::LeftButton);
        QVERIFY(!b.window->layout().HasCronoDisplay());
        // With height 2, the block taken from display (0,0) covers both columns and both rows, so
        // all four displays get a non-zero first mark.
        QTest::mouseClick(b.cell(0, 0, 3), Qt::LeftButton);
        for (int a = 0; a < 2; ++a)
            for (int r = 0; r < 2; ++r)
                QVERIFY(b.window->layout().slot(a, r).CronoMark[0] != 0);
        // One row of displays offers height 1 only.
        b.window->layout().SetRowCount(1);
        // Only the tick refreshes the combo; with one row it offers one height and the layout's
        // height falls back to 1.
        b.window->Timer1Timer();
        QCOMPARE(height->count(), 1);
        QCOMPARE(b.window->layout().slot(0, 0).CronoHeight, 1);
    }

    void unitChoiceIsKeptInTheLayout()
    {
        Bench b;
        auto* unit = b.on<QComboBox>(QStringLiteral("CBMisura"));
        unit->setCurrentIndex(2);
        // activated is emitted by hand as for the height. CronoMode takes the index itself, 2.
        emit unit->activated(2);
        QCOMPARE(b.window->layout().CronoMode, 2);
        QVERIFY(b.window->layout().LayoutModified);
    }

    void marksAFileLeavesAreNormalisedOnTheTick()
    {
        Bench b;
        // Marks as a file might hold them: no place carries 1.
        b.window->layout().slot(1, 1).CronoMark = {2, 2, 2, 2};
        b.window->Timer1Timer();
        QCOMPARE(b.window->layout().slot(1, 1).CronoMark, (std::array<int, 4>{1, 2, 2, 2}));
        QCOMPARE(b.cell(1, 1, 0)->text(), QStringLiteral(" Crono"));
    }

    void theDialogBuildsTheListOnEveryChange()
    {
        Bench b;
        // Four rows: a header, 7 Anna Rossi, a row numbered 0, and a name beyond Windows-1252 in
        // row 4, column B. The grid shows only two of them.
        b.writeSheet("N.,Name,Last name\n7,Anna,Rossi\n0,Zero,Row\n3,\xC5\x81ukasz,Nowak\n");
        b.setUp("GBOk", [](TFrmFile& dialog) {
            auto* grid = dialog.findChild<QTableWidget*>(QStringLiteral("SGFile"));
            QCOMPARE(grid->rowCount(), 2);
            QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("7"));
            // The default alignment centres in 16 characters: "Anna Rossi" has 10, which leaves 3
            // spaces on each side.
            QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("[   Anna Rossi   ]"));
            QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("GLWarnings"))
                        ->text()
                        .contains(QStringLiteral("row 4, column B: \"Ł\"")));
            // Rows from/to count only without a number column.
            auto* from = dialog.findChild<QSpinBox*>(QStringLiteral("CSFrom"));
            QVERIFY(!from->isEnabled());
            // Index 0 of the number column's list is "-", meaning no number column, and only then
            // do From and To count.
            dialog.findChild<QComboBox*>(QStringLiteral("CBNumero"))->setCurrentIndex(0);
            QVERIFY(from->isEnabled());
            from->setValue(2);
            dialog.findChild<QSpinBox*>(QStringLiteral("CSTo"))->setValue(3);
            dialog.findChild<QCheckBox*>(QStringLiteral("CHPrima"))->setChecked(false);
            dialog.findChild<QComboBox*>(QStringLiteral("CBAll"))->setCurrentIndex(0);
            // Rows 2 to 3 of the sheet, last name first, left aligned: "Row Zero" has 8
            // characters, followed by 8 spaces.
            QCOMPARE(grid->rowCount(), 2);
            QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("[Row Zero        ]"));
        });
        // Returns true because the dialog closed with GBOk. Number column index 0 is stored as
        // NoColumn.
        QVERIFY(b.page->GBSetupClick());
        QCOMPARE(b.page->namesSettings().numberColumn, NamesSettings::NoColumn);
        QCOMPARE(b.page->namesSettings().fromRow, 2);
        QCOMPARE(b.page->names().entries.size(), 2);
    }

    void cancelAndEscapeGoBackToTheKeptSettings()
    {
        Bench b;
        b.writeSheet("1,Anna,Rossi\n");
        b.setUp("GBOk");
        // The first setup keeps the sheet path and name column 1, and the later checks expect
        // these values back.
        b.page->GBSetupClick();
        b.page->runDialog = [](TFrmFile& dialog) {
            dialog.findChild<QComboBox*>(QStringLiteral("CBNome"))->setCurrentIndex(5);
            dialog.findChild<QLineEdit*>(QStringLiteral("EdtXls"))->setText(QStringLiteral("/elsewhere.xls"));
            QTest::keyClick(&dialog, Qt::Key_Escape);
        };
        // Escape discards both the new name column and the new path, and GBSetupClick reports
        // false.
        QVERIFY(!b.page->GBSetupClick());
        QCOMPARE(b.page->namesSettings().sheetFile, b.sheet);
        QCOMPARE(b.page->namesSettings().nameColumn, 1);
        // Enter is "Save".
        b.page->runDialog = [](TFrmFile& dialog) {
            dialog.show();
            dialog.findChild<QComboBox*>(QStringLiteral("CBAll"))->setCurrentIndex(2);
            // Return acts as Save: GBSetupClick reports true, and alignment index 2 is kept as
            // Right.
            QTest::keyClick(&dialog, Qt::Key_Return);
        };
        QVERIFY(b.page->GBSetupClick());
        QCOMPARE(b.page->namesSettings().alignment, NamesSettings::Right);
    }

    // "Load" on the page, or "Load" in the dialog "Setup" opens.
    void loadStoresTheNamesFileAndReadsItBack_data()
    {
        QTest::addColumn<QString>("button");
        // GBInviaFile loads directly from the page; GBSetup opens the dialog, whose GBLoad then
        // loads.
        QTest::newRow("Load") << QStringLiteral("GBInviaFile");
        QTest::newRow("Setup") << QStringLiteral("GBSetup");
    }
    void loadStoresTheNamesFileAndReadsItBack()
    {
        QFETCH(QString, button);
        Bench b;
        b.writeSheet("1,Anna,Rossi\n3,Ugo,Neri\n");
        b.setUp("GBLoad", [](TFrmFile& dialog) {
            // Index 0 aligns left, so the records hold the bare names without leading spaces.
            dialog.findChild<QComboBox*>(QStringLiteral("CBAll"))->setCurrentIndex(0);
        });
        QTest::mouseClick(b.on<QPushButton>(button), Qt::LeftButton);
        // Banks are indexed from 0 here while NamesBank counts from 1.
        const sim::Bank& bank = b.peer.state.banks[NamesSender::NamesBank - 1];
        // Names are placed by competitor number. Numbers 1 and 3 give three records, and the gap
        // at 2 is an empty one.
        QCOMPARE(bank.data, Record("Anna Rossi") + Record("") + Record("Ugo Neri"));
        // And the timing display shows them: it takes its names from its own memory.
        QCOMPARE(b.peer.state.memoryAreas.value(7), bank.data);
        QCOMPARE(b.on<QLabel>(QStringLiteral("GLRead"))->text(), QStringLiteral("race.prg"));
        QVERIFY(b.on<QLabel>(QStringLiteral("GLInfo1"))->text().contains(QStringLiteral("%    -")));
    }

    void loadWithoutAFileSaysSo()
    {
        Bench b;
        // This path is never written, so Load finds no spreadsheet to send.
        b.sheet = b.dir.filePath(QStringLiteral("missing.xls"));
        b.setUp("GBLoad");
        b.prompter.expectMessage(QStringLiteral("Select file to send"));
        QTest::mouseClick(b.on<QPushButton>(QStringLiteral("GBInviaFile")), Qt::LeftButton);
        // After the message the names bank stays empty.
        QVERIFY(b.peer.state.banks[NamesSender::NamesBank - 1].data.isEmpty());
    }

    void namesTheDisplayCannotShowAreAskedAbout()
    {
        Bench b;
        b.writeSheet("1,\xC5\x81ukasz,Nowak\n");
        b.setUp("GBLoad");
        b.prompter.expectQuestion(
            QStringLiteral("The display cannot show these characters:\r\n"
                           "row 1, column B: \"Ł\" (U+0141) is not a Windows-1252 character\r\n"
                           "Send the names anyway?"),
            device::Prompter::Answer::No);
        // The answer No sends nothing, so the bank stays empty.
        QTest::mouseClick(b.on<QPushButton>(QStringLiteral("GBInviaFile")), Qt::LeftButton);
        QVERIFY(b.peer.state.banks[NamesSender::NamesBank - 1].data.isEmpty());
    }

    void saveWritesTheListAsASpreadsheet()
    {
        Bench b;
        b.writeSheet("5,Anna,Rossi\n2,Ugo,Neri\n");
        b.setUp("GBOk");
        b.page->GBSetupClick();
        b.window->Timer1Timer();
        // After setup and one tick there is a list, and save is enabled.
        QVERIFY(b.on<QPushButton>(QStringLiteral("GBSalvaFile"))->isEnabled());
        const QString saved = b.dir.filePath(QStringLiteral("list.xls"));
        // The operator's answer is "list" without an extension, and the file is then read from
        // list.xls.
        b.prompter.expectSaveFile(b.dir.filePath(QStringLiteral("list")));
        QTest::mouseClick(b.on<QPushButton>(QStringLiteral("GBSalvaFile")), Qt::LeftButton);
        Sheet sheet;
        QVERIFY(SheetFile().read(saved, sheet));
        QCOMPARE(sheet.rows.size(), 2);
        // A number read from the sheet is written back as a number cell, and name and last name
        // are joined in one text cell.
        QCOMPARE(sheet.cell(0, 0).number, std::optional<double>(5));
        QCOMPARE(sheet.cell(0, 1).text, QStringLiteral("Anna Rossi"));
        // Over an existing file only when the operator says so.
        const QByteArray before = [&] {
            QFile f(saved);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // Five seconds later with other content, so the list built at the next setup differs from
        // what is saved.
        b.writeSheet("9,Other,Name\n", 5);
        b.page->GBSetupClick();
        // Refusing the overwrite must leave the saved file byte for byte as it was.
        b.prompter.expectSaveFile(saved).expectQuestion(QStringLiteral("Save in the existing file?"),
                                                        device::Prompter::Answer::No);
        QTest::mouseClick(b.on<QPushButton>(QStringLiteral("GBSalvaFile")), Qt::LeftButton);
        QFile after(saved);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
        after.close();
        b.prompter.expectSaveFile(saved).expectQuestion(QStringLiteral("Save in the existing file?"),
                                                        device::Prompter::Answer::Yes);
        // The same dialog answered Yes replaces the content with the new list.
        QTest::mouseClick(b.on<QPushButton>(QStringLiteral("GBSalvaFile")), Qt::LeftButton);
        QVERIFY(SheetFile().read(saved, sheet));
        QCOMPARE(sheet.cell(0, 1).text, QStringLiteral("Other Name"));
    }

    // A FIFO where the list is saved: neither written into (which would hold the window until a
    // reader came) nor replaced, and the operator hears why.
    void saveOverAFifoSaysWhy()
    {
        Bench b;
        b.writeSheet("5,Anna,Rossi\n");
        b.setUp("GBOk");
        b.page->GBSetupClick();
        b.window->Timer1Timer();
        const QString fifo = b.dir.filePath(QStringLiteral("list.xls"));
        // A FIFO at the very path the save dialog returns.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Three prompts in order: the file choice, the overwrite question answered Yes, then the
        // message giving the reason the writer refused.
        b.prompter.expectSaveFile(fifo)
            .expectQuestion(QStringLiteral("Save in the existing file?"), device::Prompter::Answer::Yes)
            .expectMessage(
                QStringLiteral("It's not possible to write in the exisiting file\r\n") + fifo +
                QStringLiteral(" is not a regular file (a device, FIFO or socket is never replaced)"));
        QTest::mouseClick(b.on<QPushButton>(QStringLiteral("GBSalvaFile")), Qt::LeftButton);
        struct stat still {};
        // The path is still a FIFO after the attempt.
        QVERIFY(::stat(QFile::encodeName(fifo).constData(), &still) == 0 && S_ISFIFO(still.st_mode));
    }

    // A spreadsheet whose name the names bank cannot hold: the page tells the name "Load" stores
    // the names under, and "Read names file" finds them there instead of "no names file".
    void aSpreadsheetNameTheBankCannotHoldIsMadeOneItCan()
    {
        Bench b;
        // A name starting with É, above 127. The page stores it in the bank as "Etape 3.prg": É
        // becomes E and the extension becomes .prg.
        b.sheet = b.dir.filePath(QStringLiteral("Étape 3.csv"));
        b.writeSheet("1,Anna,Rossi\n");
        b.setUp("GBLoad");
        QTest::mouseClick(b.on<QPushButton>(QStringLiteral("GBInviaFile")), Qt::LeftButton);
        QCOMPARE(b.on<QLabel>(QStringLiteral("GLRead"))->text(), QStringLiteral("Etape 3.prg"));
        QCOMPARE(b.on<QLabel>(QStringLiteral("GLStored"))->text(),
                 QStringLiteral("1 competitors, the same as the spreadsheet"));
        // GLNames tells the operator both names and why the stored one differs.
        QCOMPARE(b.on<QLabel>(QStringLiteral("GLNames"))->text(),
                 QStringLiteral(
                     "Étape 3.csv: 1 competitors\n\"Étape 3.csv\" is stored in bank 17 as \"Etape 3.prg\": "
                     "a bank's name starting with a character above 127 reads as an erased bank"));
    }

    void syncResendsAnEditedSpreadsheetOnTheOneSecondTimer()
    {
        Bench b;
        b.writeSheet("1,Anna,Rossi\n");
        b.setUp("GBOk", [](TFrmFile& dialog) {
            dialog.findChild<QComboBox*>(QStringLiteral("CBAll"))->setCurrentIndex(0);
        });
        b.page->GBSetupClick();
        // Turns sync on. The first tick after that sends the list into memory area 7.
        b.toggleSync();
        b.second();
        QCOMPARE(b.peer.state.memoryAreas.value(7), Record("Anna Rossi"));
        auto* label = b.on<QLabel>(QStringLiteral("GLSinc"));
        QCOMPARE(label->text(), QStringLiteral("File has been sent"));
        // One second later with one more row, so the next tick sends the new list.
        b.writeSheet("1,Anna,Rossi\n2,Ugo,Neri\n", 1);
        b.second();
        QCOMPARE(b.peer.state.memoryAreas.value(7), Record("Anna Rossi") + Record("Ugo Neri"));
        // Off and on again: sent again at the next tick, even unchanged.
        b.peer.state.memoryAreas.remove(7);
        b.toggleSync();
        b.second();
        QVERIFY(!b.peer.state.memoryAreas.contains(7));
        b.toggleSync();
        b.second();
        QCOMPARE(b.peer.state.memoryAreas.value(7), Record("Anna Rossi") + Record("Ugo Neri"));
        // Another alignment in "File setup" makes other names: sent at the next step too.
        b.setUp("GBOk", [](TFrmFile& dialog) {
            dialog.findChild<QComboBox*>(QStringLiteral("CBAll"))->setCurrentIndex(2);
        });
        b.page->GBSetupClick();
        b.second();
        // Right alignment in 16 characters: 16-10 gives 6 spaces before "Anna Rossi", and 16-8
        // gives 8 spaces before "Ugo Neri".
        QCOMPARE(b.peer.state.memoryAreas.value(7),
                 QByteArray(6, ' ') + "Anna Rossi" + QByteArray(8, ' ') + "Ugo Neri");
    }

    // The settings file keeps the combos' item indices; the number column's list starts with "-".
    void settingsAreKept()
    {
        Bench b;
        b.writeSheet("1,Anna,Rossi\n");
        b.setUp("GBOk", [](TFrmFile& dialog) {
            // Number column "-", name column D, last name column A, rows 2 to 40, last name first,
            // right aligned.
            dialog.findChild<QComboBox*>(QStringLiteral("CBNumero"))->setCurrentIndex(0);
            dialog.findChild<QComboBox*>(QStringLiteral("CBNome"))->setCurrentIndex(3);
            dialog.findChild<QComboBox*>(QStringLiteral("CBCognome"))->setCurrentIndex(0);
            dialog.findChild<QSpinBox*>(QStringLiteral("CSFrom"))->setValue(2);
            dialog.findChild<QSpinBox*>(QStringLiteral("CSTo"))->setValue(40);
            dialog.findChild<QCheckBox*>(QStringLiteral("CHPrima"))->setChecked(false);
            dialog.findChild<QComboBox*>(QStringLiteral("CBAll"))->setCurrentIndex(2);
        });
        b.page->GBSetupClick();
        config::AppSettings settings;
        // saveSettings writes the combos' item indices as they stand, not the column letters.
        b.page->saveSettings(settings);
        QCOMPARE(settings.NamesFile, b.sheet);
        QCOMPARE(settings.ColNumber, 0);
        QCOMPARE(settings.ColName, 3);
        QCOMPARE(settings.ColLastName, 0);
        QCOMPARE(settings.FromLine, 2);
        QCOMPARE(settings.ToLine, 40);
        QCOMPARE(settings.NumberBefore, false);
        QCOMPARE(settings.Alignment, 2);
        // And back into the dialog.
        settings.ColNumber = 2;
        b.page->loadSettings(settings);
        // This hook only checks the controls and clicks nothing.
        b.page->runDialog = [](TFrmFile& dialog) {
            QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("CBNumero"))->currentText(),
                     QStringLiteral("B"));
            QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("CBNome"))->currentText(),
                     QStringLiteral("D"));
            QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("CBAll"))->currentText(),
                     QStringLiteral("Align text to right"));
            QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("CHPrima"))->isChecked());
        };
        b.page->GBSetupClick();
    }

    void leavingThePageEndsTheSynchronisation()
    {
        Bench b;
        b.writeSheet("1,Anna,Rossi\n");
        b.setUp("GBOk");
        b.page->GBSetupClick();
        b.toggleSync();
        QVERIFY(b.page->sync().enabled());
        // Shows another page. The synchronisation stops and the operator is told why.
        b.window->showPage(b.window->pages().all.first());
        QVERIFY(!b.page->sync().enabled());
        QCOMPARE(b.prompter.notices,
                 QStringList{"File syncronization stopped: it runs while the DO540 conf. page is shown."});
        // A tick after leaving sends nothing, and the box is unchecked.
        b.second();
        QVERIFY(!b.peer.state.memoryAreas.contains(7));
        QVERIFY(!b.on<QCheckBox>(QStringLiteral("CHSincro"))->isChecked());
    }

    void readingWhatTheSignHolds()
    {
        Bench b;
        b.writeSheet("1,Anna,Rossi\n");
        b.setUp("GBOk");
        b.page->GBSetupClick();
        QTest::mouseClick(b.on<QPushButton>(QStringLiteral("GBLeggiFile")), Qt::LeftButton);
        // Nothing has been loaded yet, so the sign has no names file.
        QCOMPARE(b.on<QLabel>(QStringLiteral("GLRead"))->text(), QStringLiteral("no names file"));
        b.setUp("GBLoad");
        QTest::mouseClick(b.on<QPushButton>(QStringLiteral("GBInviaFile")), Qt::LeftButton);
        QCOMPARE(b.on<QLabel>(QStringLiteral("GLStored"))->text(),
                 QStringLiteral("1 competitors, the same as the spreadsheet"));
        // The sheet changes three seconds later, so the stored list no longer matches it.
        b.writeSheet("1,Anna,Rossi\n2,Ugo,Neri\n", 3);
        b.setUp("GBOk");
        b.page->GBSetupClick();
        QTest::mouseClick(b.on<QPushButton>(QStringLiteral("GBLeggiFile")), Qt::LeftButton);
        QCOMPARE(b.on<QLabel>(QStringLiteral("GLStored"))->text(),
                 QStringLiteral("1 competitors, not the same as the spreadsheet now"));
        // The banks do not answer.
        b.peer.setFaults([] {
            sim::FaultOptions f;
            f.silentAddresses = {sim::FaultOptions::BankUnit};
            return f;
        }());
        b.prompter.expectMessage(QStringLiteral("Communication error"));
        QTest::mouseClick(b.on<QPushButton>(QStringLiteral("GBLeggiFile")), Qt::LeftButton);
    }

    void readFromXlsWantsAnExistingSpreadsheet()
    {
        Bench b;
        b.sheet = b.dir.filePath(QStringLiteral("gone.csv"));
        b.setUp("GBOk");
        b.page->GBSetupClick();
        b.prompter.expectMessage(QStringLiteral("Check the file"));
        // The spreadsheet does not exist yet, so the page only shows "Check the file".
        b.page->XlsExecute();
        b.writeSheet("1,Anna,Rossi\n");
        b.page->XlsExecute();
        QCOMPARE(b.peer.state.lines.value(1).trimmed(), QByteArray("Anna Ros"));
    }
};

// QTEST_MAIN, not the GUI-less form used for the writer, because the page and dialog are widgets.
QTEST_MAIN(TestDo540Page)
#include "tst_do540page.moc"
