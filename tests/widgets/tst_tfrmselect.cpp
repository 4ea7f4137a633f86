// The program's own file dialog, on files in a temporary folder; the missing-file message and the
// overwrite question go to a scripted prompter.

#include "modaldriver.h"
#include "scriptedprompter.h"
#include "tfrmselect.h"

#include <QComboBox>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace lumetra;
using widgets::TFrmSelect;

namespace {

// Every bench starts with this filter. Its first item, "*.txt", therefore sets the default list
// and the extension added to typed names, and its third item has two patterns and so no extension.
const QString Types = QStringLiteral("Text File (*.txt)|Bmp File (*.bmp)|All file (*.txt;*.bmp)");

// A dialog over a folder of a few files, its message and its question answered by the prompter.
struct Bench {
    // The folder and everything created in it are removed when the bench is destroyed.
    QTemporaryDir dir;
    testing::ScriptedPrompter prompter;
    // Members are built in declaration order, so the prompter exists before the dialog that is
    // given it and is destroyed after it.
    TFrmSelect dialog{prompter};

    Bench()
    {
        // The names are created out of order and in mixed case. The tests expect the list sorted
        // without regard to case (a, b, c, D), "D.TXT" to match "*.txt", and "notes.doc" to match
        // none of the three types.
        for (const char* name : {"b.txt", "a.txt", "c.txt", "D.TXT", "pic.bmp", "notes.doc"})
            touch(QString::fromLatin1(name));
        // The subfolder gives the folder tree a child to choose. It never appears in the file
        // list.
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        touch(QStringLiteral("sub/inner.txt"));
        // Set before any FormShow or exec, so each test opens in the temporary folder with the
        // three types.
        dialog.Filter = Types;
        dialog.Folder = dir.path();
    }
    void touch(const QString& name) const
    {
        // Opening for writing creates an empty file. A failed QVERIFY here returns only from
        // touch, but the test is still marked failed.
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    template <class T> T* find(const char* name) const
    {
        // Widgets are reached by their object names, so these names are part of what the tests
        // check.
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }
    QStringList listed() const
    {
        QStringList names;
        auto* list = find<QListWidget>("LBFiles");
        for (int row = 0; row < list->count(); ++row)
            names.append(list->item(row)->text());
        return names;
    }
    void type(const QString& name) const
    {
        auto* edit = find<QLineEdit>("EdtNomeFile");
        // The edit is cleared and then typed into key by key, so its change signals fire as they
        // would for an operator.
        edit->clear();
        QTest::keyClicks(edit, name);
    }
    // Shows the dialog modally, runs `steps` in it, and says how it ended.
    int run(std::function<void()> steps)
    {
        // exec blocks until the dialog closes, so the steps are registered to run once this dialog
        // is shown modally. *driven tells whether they ran.
        const auto driven = testing::onNextModal([&](QWidget* shown) {
            QCOMPARE(shown, &dialog);
            steps();
        });
        const int result = dialog.exec();
        if (!*driven)
            qWarning("the dialog was never driven");
        return result;
    }
};

} // namespace

// Most tests call FormShow, Timer1Timer and GBApriClick directly on a bench. Tests that need
// exec's result drive the shown dialog through run, and the scripted prompter answers any message
// or question.
class TestFrmSelect : public QObject {
    Q_OBJECT

private slots:
    // Language 0 gives the Italian texts and 1 the English ones. Kind 1 gives a save dialog, and
    // any other kind, such as 7, gives an open dialog.
    void textsFollowLanguageAndKind_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("texts"); // folder, name, type, cancel, caption, button
        QTest::newRow("Italian open")
            << 0 << 0 << QStringList{"Cerca in", "Nome file", "Tipo", "Annulla", "Apri file", "Apri"};
        QTest::newRow("Italian save")
            << 0 << 1 << QStringList{"Cerca in", "Nome file", "Tipo", "Annulla", "Salva file", "Salva"};
        QTest::newRow("English open")
            << 1 << 0 << QStringList{"Directory", "File Name", "Type", "Cancel", "Open file", "Open"};
        QTest::newRow("English save")
            << 1 << 1 << QStringList{"Directory", "File Name", "Type", "Cancel", "Save file", "Save"};
        QTest::newRow("any other kind opens")
            << 1 << 7 << QStringList{"Directory", "File Name", "Type", "Cancel", "Open file", "Open"};
    }
    void textsFollowLanguageAndKind()
    {
        QFETCH(int, language);
        QFETCH(int, kind);
        QFETCH(QStringList, texts);
        Bench bench;
        bench.dialog.Language = language;
        bench.dialog.Kind = kind;
        bench.dialog.FormShow();
        QCOMPARE(bench.find<QLabel>("GLLan")->text(), texts[0]);
        QCOMPARE(bench.find<QLabel>("GLNomeFile")->text(), texts[1]);
        QCOMPARE(bench.find<QLabel>("GLTipo")->text(), texts[2]);
        QCOMPARE(bench.find<QPushButton>("GBAnnulla")->text(), texts[3]);
        QCOMPARE(bench.dialog.windowTitle(), texts[4]);
        QCOMPARE(bench.find<QPushButton>("GBApri")->text(), texts[5]);

        // Shown again with a Title: the title replaces the kind's caption, but the confirm button
        // keeps the kind's text.
        bench.dialog.Kind = kind;
        bench.dialog.Title = QStringLiteral("Insert step");
        bench.dialog.FormShow();
        QCOMPARE(bench.dialog.windowTitle(), QStringLiteral("Insert step"));
        QCOMPARE(bench.find<QPushButton>("GBApri")->text(), texts[5]);
    }

    // The type box is enabled only when at least two items remain after empty pieces are dropped.
    // Timer1Timer is called by hand before the check, standing in for the timer's tick.
    void typeBoxNeedsTwoItems_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("one item") << "Text File (*.txt)" << false;
        QTest::newRow("one item and empty pieces") << "|Text File (*.txt)|" << false;
        QTest::newRow("no filter") << "" << false;
        QTest::newRow("two items") << "Text File (*.txt)|Bmp File (*.bmp)" << true;
    }
    void typeBoxNeedsTwoItems()
    {
        QFETCH(QString, filter);
        QFETCH(bool, enabled);
        Bench bench;
        bench.dialog.Filter = filter;
        bench.dialog.FormShow();
        bench.dialog.Timer1Timer();
        QCOMPARE(bench.find<QComboBox>("CBTipo")->isEnabled(), enabled);
    }

    // The confirm button stays disabled until the name holds something besides spaces: "   "
    // leaves it off, while " a " turns it on once Timer1Timer runs.
    void buttonNeedsAName()
    {
        Bench bench;
        bench.dialog.FormShow();
        auto* button = bench.find<QPushButton>("GBApri");
        QVERIFY(!button->isEnabled());
        bench.type(QStringLiteral("   "));
        bench.dialog.Timer1Timer();
        QVERIFY(!button->isEnabled());
        bench.type(QStringLiteral(" a "));
        bench.dialog.Timer1Timer();
        QVERIFY(button->isEnabled());
    }

    // The list shows only the files the selected type's mask matches, never the subfolder. Index 5
    // is past the three items, so the first type applies. With no filter, every file is listed,
    // "notes.doc" included.
    void maskFiltersTheList_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("text files") << Types << 0 << QStringList{"a.txt", "b.txt", "c.txt", "D.TXT"};
        QTest::newRow("bitmaps") << Types << 1 << QStringList{"pic.bmp"};
        QTest::newRow("both") << Types << 2 << QStringList{"a.txt", "b.txt", "c.txt", "D.TXT", "pic.bmp"};
        QTest::newRow("index out of range") << Types << 5 << QStringList{"a.txt", "b.txt", "c.txt", "D.TXT"};
        QTest::newRow("no filter: every file")
            << "" << 0 << QStringList{"a.txt", "b.txt", "c.txt", "D.TXT", "notes.doc", "pic.bmp"};
    }
    void maskFiltersTheList()
    {
        QFETCH(QString, filter);
        QFETCH(int, index);
        QFETCH(QStringList, files);
        Bench bench;
        bench.dialog.Filter = filter;
        bench.dialog.FilterIndex = index;
        bench.dialog.FormShow();
        QCOMPARE(bench.listed(), files);
    }

    // typedPath is the folder, the typed name and the selected type's extension. Picking type 1
    // refilters the list to "pic.bmp" and retypes the path as "report.bmp". Type 2 has two
    // patterns and so no extension, which leaves a bare "report".
    void changingTheTypeRefiltersAndRetypes()
    {
        Bench bench;
        bench.dialog.Kind = TFrmSelect::SaveKind;
        bench.dialog.FormShow();
        bench.type(QStringLiteral("report"));
        QCOMPARE(bench.dialog.typedPath(), bench.path(QStringLiteral("report.txt")));
        bench.find<QComboBox>("CBTipo")->setCurrentIndex(1);
        QCOMPARE(bench.listed(), QStringList{"pic.bmp"});
        QCOMPARE(bench.dialog.typedPath(), bench.path(QStringLiteral("report.bmp")));
        bench.find<QComboBox>("CBTipo")->setCurrentIndex(2);
        QCOMPARE(bench.dialog.typedPath(), bench.path(QStringLiteral("report")));
    }

    void typedNameGetsTheTypesExtension()
    {
        Bench bench;
        bench.dialog.Kind = TFrmSelect::SaveKind;
        bench.dialog.Title = QStringLiteral("Save the page");
        // The given FileName fills the name edit when the dialog is shown, as the first step
        // checks.
        bench.dialog.FileName = QStringLiteral("old");
        const int result = bench.run([&] {
            QCOMPARE(bench.find<QLineEdit>("EdtNomeFile")->text(), QStringLiteral("old"));
            bench.type(QStringLiteral("report"));
            // The tick comes before the click because the button is disabled until Timer1Timer has
            // seen a name.
            bench.dialog.Timer1Timer();
            bench.find<QPushButton>("GBApri")->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(bench.dialog.Result);
        QCOMPARE(bench.dialog.FileName, bench.dialog.Folder + QStringLiteral("/report.txt"));
        QCOMPARE(bench.dialog.FileName, bench.path(QStringLiteral("report.txt")));
        // "report.txt" does not exist yet, so no overwrite question is asked.
        QVERIFY(bench.prompter.questions.isEmpty());
        // Closing leaves the next caller an open dialog for one file with its own caption.
        QCOMPARE(bench.dialog.Kind, 0);
        QVERIFY(!bench.dialog.MultiSelect);
        QVERIFY(bench.dialog.Title.isEmpty());
    }

    // With MultiSelect the list allows extended selection. Files comes back in list order (a, b,
    // c), not in the order the rows were selected.
    void threeFilesOpenWithoutCheckingThem()
    {
        Bench bench;
        bench.dialog.MultiSelect = true;
        bench.dialog.FormShow();
        auto* list = bench.find<QListWidget>("LBFiles");
        QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        // Chosen out of order; one of them is gone by the time the operator confirms.
        for (int row : {2, 0, 1})
            list->item(row)->setSelected(true);
        // Removing b.txt after it was selected shows that opening several files does not check
        // that they exist: b.txt is still returned.
        QVERIFY(QFile::remove(bench.path(QStringLiteral("b.txt"))));
        bench.dialog.GBApriClick();
        QVERIFY(bench.dialog.Result);
        QCOMPARE(bench.dialog.Files,
                 (QStringList{bench.path("a.txt"), bench.path("b.txt"), bench.path("c.txt")}));
    }

    // The typed name, given the first type's ".txt", decides the result. "a" finds a.txt and is
    // taken, while "zz" gets the missing-file message in the dialog's language.
    void oneFileInOpenMode_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: the file is taken
        QTest::newRow("existing") << 1 << "a"
                                  << "";
        QTest::newRow("Italian, missing") << 0 << "zz"
                                          << "Il file non esiste";
        QTest::newRow("English, missing") << 1 << "zz"
                                          << "The file doesn't exist";
    }
    void oneFileInOpenMode()
    {
        QFETCH(int, language);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Bench bench;
        bench.dialog.Language = language;
        bench.dialog.MultiSelect = true;
        bench.dialog.FormShow();
        // One file selected in the list does not count: the typed name does.
        bench.find<QListWidget>("LBFiles")->item(3)->setSelected(true);
        bench.type(typed);
        if (!message.isEmpty())
            bench.prompter.expectMessage(message);
        bench.dialog.GBApriClick();
        // A missing file leaves Result false and Files empty. A taken file fills FileName and
        // gives Files that one entry.
        QCOMPARE(bench.dialog.Result, message.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(bench.dialog.FileName, bench.path(typed + QStringLiteral(".txt")));
            QCOMPARE(bench.dialog.Files, QStringList{bench.dialog.FileName});
        } else {
            QVERIFY(bench.dialog.Files.isEmpty());
        }
    }

    // Saving over an existing file asks the overwrite question in the dialog's language. A No
    // answer keeps the dialog open with the typed name intact, and a Yes accepts it with "a.txt".
    void savingOverAnExistingFile_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::newRow("English, No") << 1 << false << "Overwrite existing file?";
        QTest::newRow("Italian, No") << 0 << false << "Sovrascrivere il file selezionato?";
        QTest::newRow("English, Yes") << 1 << true << "Overwrite existing file?";
    }
    void savingOverAnExistingFile()
    {
        QFETCH(int, language);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        Bench bench;
        bench.dialog.Language = language;
        bench.dialog.Kind = TFrmSelect::SaveKind;
        bench.prompter.expectWarning(question, yes ? testing::ScriptedPrompter::Answer::Yes
                                                   : testing::ScriptedPrompter::Answer::No);
        bool stayedOpen = false;
        const int result = bench.run([&] {
            bench.type(QStringLiteral("a"));
            bench.dialog.Timer1Timer();
            bench.find<QPushButton>("GBApri")->click();
            // Read right after the click, while the question's answer has just been applied.
            stayedOpen = bench.dialog.isVisible();
            QCOMPARE(bench.find<QLineEdit>("EdtNomeFile")->text(), QStringLiteral("a"));
        });
        // Exactly one question is asked, even though the click happens once per run.
        QCOMPARE(bench.prompter.questions.size(), 1);
        QCOMPARE(bench.prompter.questions[0], question);
        QCOMPARE(stayedOpen, !yes);
        QCOMPARE(result, int(yes ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(bench.dialog.Result, yes);
        if (yes)
            QCOMPARE(bench.dialog.FileName, bench.path(QStringLiteral("a.txt")));
    }

    void clickAndDoubleClickOnTheList()
    {
        Bench bench;
        const int result = bench.run([&] {
            auto* list = bench.find<QListWidget>("LBFiles");
            // Without MultiSelect the list takes one row at a time.
            QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
            const QPoint b = list->visualItemRect(list->item(1)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, b);
            // A single click copies the clicked file's name into the name edit without closing the
            // dialog.
            QCOMPARE(bench.find<QLineEdit>("EdtNomeFile")->text(), QStringLiteral("b.txt"));
            const QPoint c = list->visualItemRect(list->item(2)).center();
            // Qt Test sends a double click as its second press only.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, c);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, c);
            // The release ends the press sequence begun by the double click, which confirms
            // "c.txt".
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, c);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(bench.dialog.FileName, bench.path(QStringLiteral("c.txt")));
        QCOMPARE(bench.dialog.Files, QStringList{bench.path(QStringLiteral("c.txt"))});
    }

    // A key pressed in the name edit: Return confirms as the button does, and Escape closes
    // without a file. "pic" with type 1 becomes "pic.bmp", which exists.
    void enterConfirmsAndEscapeCloses_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }
    void enterConfirmsAndEscapeCloses()
    {
        QFETCH(int, key);
        QFETCH(bool, confirmed);
        Bench bench;
        bench.dialog.FileName = QStringLiteral("pic");
        bench.dialog.FilterIndex = 1;
        bench.dialog.MultiSelect = true;
        const int result =
            bench.run([&] { QTest::keyClick(bench.find<QLineEdit>("EdtNomeFile"), Qt::Key(key)); });
        QCOMPARE(result, int(confirmed ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(bench.dialog.Result, confirmed);
        QCOMPARE(bench.dialog.Files,
                 confirmed ? QStringList{bench.path(QStringLiteral("pic.bmp"))} : QStringList{});
        // MultiSelect is cleared whether the dialog was confirmed or escaped.
        QVERIFY(!bench.dialog.MultiSelect);
    }

    // The tree starts at Folder. Choosing a child sets Folder, refilters the list, and replaces
    // the "Cerca in" text of the folder label with the chosen path.
    void treeChoosesTheFolder()
    {
        Bench bench;
        bench.dialog.Language = 0;
        bench.dialog.FormShow();
        auto* tree = bench.find<QTreeView>("LBDir");
        auto* model = qobject_cast<QFileSystemModel*>(tree->model());
        QVERIFY(model);
        QCOMPARE(model->filePath(tree->currentIndex()), bench.dir.path());
        const QString sub = bench.path(QStringLiteral("sub"));
        tree->setCurrentIndex(model->index(sub));
        QCOMPARE(bench.dialog.Folder, sub);
        QCOMPARE(bench.find<QLabel>("GLLan")->text(), sub);
        // Only "inner.txt" matches "*.txt" in the subfolder, and a typed "inner" resolves against
        // the new Folder.
        QCOMPARE(bench.listed(), QStringList{"inner.txt"});
        bench.type(QStringLiteral("inner"));
        bench.dialog.GBApriClick();
        QVERIFY(bench.dialog.Result);
        QCOMPARE(bench.dialog.FileName, sub + QStringLiteral("/inner.txt"));
    }
};

// Widgets are shown, so this main creates an application object before the tests run.
QTEST_MAIN(TestFrmSelect)
#include "tst_tfrmselect.moc"
