// Where program files live and what may be done with them: the names a program takes, the steps
// that name a path, renaming until a free name, deleting, and the image saved beside a program.

#include "programfolder.h"
#include "programimage.h"
#include "scriptedprompter.h"
#include "systemlayout.h"
#include "tgrafici.h"
#include "virtualclock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace lumetra;
using namespace lumetra::programs;

namespace {

// What the operator "types" to cancel the name box.
const QString Cancelled = QStringLiteral("<cancel>");

// Writes bytes to a file, creating it or emptying it first. On a failed open, QVERIFY2 records the
// failure with the path and returns from Write alone, so the calling test goes on past it.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// Reads a whole file back, or gives the text "<missing>" when the file cannot be opened. That text
// differs from every value compared here, the empty array included, so a deleted file can never
// pass for an empty one.
QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Checks ProgramFolder's static name helpers against fixed inputs. It checks the file operations
// in a fresh QTemporaryDir made by each test, with a ScriptedPrompter giving the operator's
// answers in a set order.
class TstProgramFolder : public QObject {
    Q_OBJECT

private slots:
    // Rows for withExtension: whatever follows the last dot counts as an extension and is swapped
    // for ".prg" whatever its case. So "v1.2.bmp" keeps "v1.2", and "v1.2" itself loses ".2" and
    // becomes "v1.prg".
    void aTypedNameTakesTheProgramExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::newRow("a bare name") << "Show"
                                     << "Show.prg";
        QTest::newRow("a page's extension") << "Show.txt"
                                            << "Show.prg";
        QTest::newRow("its own in capitals") << "Show.PRG"
                                             << "Show.prg";
        QTest::newRow("only the last extension") << "v1.2.bmp"
                                                 << "v1.2.prg";
        QTest::newRow("a dot starts an extension") << "v1.2"
                                                   << "v1.prg";
    }
    void aTypedNameTakesTheProgramExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QCOMPARE(ProgramFolder::withExtension(typed), file);
    }

    // A page named by a path is found wherever it stands; a step of no page, or an empty row, is
    // left to the build.
    void stepsThatNameAPathAreFound_data()
    {
        // The row column is the index of the first step naming a page by a path, or -1 when there
        // is none. In "a sub-folder first" both steps name paths and index 0 wins. "a backslash,
        // any case" shows that a backslash separates folders and that ".BMP" in capitals counts as
        // a page here. "no page" shows that a path to a .jpg is not reported.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("row");
        QTest::newRow("pages of the folder") << QStringList{"a.txt", "logo.bmp"} << -1;
        QTest::newRow("the parent folder") << QStringList{"a.txt", "../b.txt"} << 1;
        QTest::newRow("a sub-folder first") << QStringList{"sub/x.bmp", "../b.txt"} << 0;
        QTest::newRow("an absolute path") << QStringList{"/etc/passwd.txt"} << 0;
        QTest::newRow("a backslash, any case") << QStringList{"a.txt", "sub\\b.BMP"} << 1;
        QTest::newRow("no page") << QStringList{"sub/photo.jpg"} << -1;
        QTest::newRow("an empty row") << QStringList{QString()} << -1;
    }
    void stepsThatNameAPathAreFound()
    {
        QFETCH(QStringList, files);
        QFETCH(int, row);
        // Every file becomes a step row with the same other fields, so only the file name decides
        // the result.
        QList<StepRow> rows;
        for (const QString& file : files)
            rows.append(StepRow{file, "3", "YES", "0", "3"});
        QCOMPARE(ProgramFolder::firstPathStep(rows), row);
    }

    // Rows for folderOf and imageFileOf: the folder is the program's directory with no trailing
    // slash. The image swaps only the last extension for ".bin" whatever its case, so "v1.2.prg"
    // gives "v1.2.bin" and "P.PRG" gives "P.bin".
    void theImageLiesBesideTheProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("image");
        QTest::newRow("a program") << "/data/Images_192_32/SHOW.prg"
                                   << "/data/Images_192_32"
                                   << "/data/Images_192_32/SHOW.bin";
        QTest::newRow("dots in the name") << "/data/x/v1.2.prg"
                                          << "/data/x"
                                          << "/data/x/v1.2.bin";
        QTest::newRow("an extension in capitals") << "/data/x/P.PRG"
                                                  << "/data/x"
                                                  << "/data/x/P.bin";
    }
    void theImageLiesBesideTheProgram()
    {
        QFETCH(QString, program);
        QFETCH(QString, folder);
        QFETCH(QString, image);
        QCOMPARE(ProgramFolder::folderOf(program), folder);
        QCOMPARE(ProgramFolder::imageFileOf(program), image);
    }

    // An empty file still counts as existing; a folder named "P.prg", an absent file and an empty
    // path do not.
    void onlyRegularFilesExist_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("exists");
        QTest::newRow("a file") << "file" << true;
        QTest::newRow("an empty file") << "empty" << true;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("nothing there") << "missing" << false;
        QTest::newRow("no path") << "" << false;
    }
    void onlyRegularFilesExist()
    {
        QFETCH(QString, kind);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        // The "no path" row passes an empty QString rather than a path into the temporary folder;
        // the "missing" row leaves P.prg uncreated.
        const QString path = kind.isEmpty() ? QString() : dir.filePath(QStringLiteral("P.prg"));
        if (kind == QLatin1String("file"))
            Write(path, "a.txt/C3/E1/M0/S3\r\n");
        else if (kind == QLatin1String("empty"))
            Write(path, "");
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        QCOMPARE(ProgramFolder::exists(path), exists);
    }

    // Each name typed is checked in turn: one with a folder part, or one taken, is said and asked
    // again, until a free name renames the program or the operator cancels.
    void renameAsksUntilAFreeName_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("said"); // after each name typed; empty for nothing
        QTest::addColumn<QString>("renamed");  // the file it became; empty when not renamed
        // The two messages rename shows. When the name is taken, %1 is the name with its ".prg".
        // When the name holds a folder part, %1 is the name typed. In "nothing typed" the blanks
        // trim to nothing, so the quotes enclose an empty name.
        const QString taken = QStringLiteral("Choose another name\r\n%1 already exists.");
        const QString noName = QStringLiteral(
            "Choose another name\r\n\"%1\" is no file name: a name without a folder is needed.");
        // Typing "New" gives New.prg with no message; the next row shows that blanks are trimmed
        // and ".txt" is replaced before the name is checked.
        QTest::newRow("a free name") << "Old.prg" << QStringList{"New"} << QStringList{""} << "New.prg";
        QTest::newRow("blanks trimmed, the extension replaced")
            << "Old.prg" << QStringList{"  Fresh.txt "} << QStringList{""} << "Fresh.prg";
        QTest::newRow("a name taken, then a free one")
            << "Old.prg" << QStringList{"TAKEN", "Free"}
            << QStringList{taken.arg(QStringLiteral("TAKEN.prg")), ""} << "Free.prg";
        // Typing the program's own name counts as taken, since Old.prg exists, so the operator is
        // asked again and then cancels.
        QTest::newRow("its own name") << "Old.prg" << QStringList{"Old", Cancelled}
                                      << QStringList{taken.arg(QStringLiteral("Old.prg")), ""} << "";
        QTest::newRow("a path, then cancelled")
            << "Old.prg" << QStringList{"../out", Cancelled}
            << QStringList{noName.arg(QStringLiteral("../out")), ""} << "";
        QTest::newRow("nothing typed")
            << "Old.prg" << QStringList{"  ", Cancelled} << QStringList{noName.arg(QString()), ""} << "";
        QTest::newRow("cancelled at once") << "Old.prg" << QStringList{Cancelled} << QStringList{""} << "";
        // Gone.prg is never written, so the script holds one name and then the failure message;
        // Old.prg must stay as it was.
        QTest::newRow("the program is gone")
            << "Gone.prg" << QStringList{"New"} << QStringList{"The program has not been renamed"} << "";
    }
    void renameAsksUntilAFreeName()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, said);
        QFETCH(QString, renamed);
        // Every row starts from the same folder, with Old.prg holding one step line and TAKEN.prg
        // empty, so Gone.prg is the only program that is absent.
        QTemporaryDir dir;
        const QByteArray steps("a.txt/C3/E1/M0/S3\r\n");
        Write(dir.filePath(QStringLiteral("Old.prg")), steps);
        Write(dir.filePath(QStringLiteral("TAKEN.prg")), "");
        // For each typed entry the prompter expects one input box with this title and label. When
        // the row's said entry is not empty, it then expects one message. Cancelled becomes
        // std::nullopt, the answer of a cancelled box.
        testing::ScriptedPrompter prompter;
        for (int i = 0; i < typed.size(); ++i) {
            prompter.expectInput(QStringLiteral("Lumetra"), QStringLiteral("Digit a new name"),
                                 typed[i] == Cancelled ? std::nullopt : std::optional<QString>(typed[i]));
            if (!said.value(i).isEmpty())
                prompter.expectMessage(said[i]);
        }
        const QString result = ProgramFolder::rename(dir.filePath(program), prompter);
        // Every scripted input and message must have been used up.
        QCOMPARE(prompter.pending(), 0);
        // When nothing is renamed, the result is empty, Old.prg keeps its bytes and no New.prg
        // appears. When a rename happens, the returned path is the new file, it holds the old
        // bytes and the old path is gone.
        if (renamed.isEmpty()) {
            QCOMPARE(result, QString());
            QCOMPARE(fileContents(dir.filePath(QStringLiteral("Old.prg"))), steps);
            QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("New.prg"))));
        } else {
            QCOMPARE(result, dir.filePath(renamed));
            QCOMPARE(fileContents(result), steps);
            QVERIFY(!QFile::exists(dir.filePath(program)));
        }
        // In every row TAKEN.prg must still be there and still empty; the "<missing>" from
        // fileContents would fail this check as well.
        QCOMPARE(fileContents(dir.filePath(QStringLiteral("TAKEN.prg"))), QByteArray());
    }

    // Deleting a program leaves the pages it shows and its image; a folder is never deleted.
    void removeDeletesTheProgramAlone()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("P.prg"));
        Write(program, "a.txt/C3/E1/M0/S3\r\n");
        Write(dir.filePath(QStringLiteral("a.txt")), "");
        Write(dir.filePath(QStringLiteral("P.bin")), "image");
        QString error;
        // remove returns true on success and fills error otherwise. The program goes, while the
        // page and P.bin beside it stay byte for byte.
        QVERIFY2(ProgramFolder::remove(program, error), qPrintable(error));
        QVERIFY(!QFile::exists(program));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("a.txt"))));
        QCOMPARE(fileContents(dir.filePath(QStringLiteral("P.bin"))), QByteArray("image"));
        // Removing the same program a second time fails, with an error that begins with the
        // program's path.
        QVERIFY(!ProgramFolder::remove(program, error));
        QVERIFY2(error.startsWith(program), qPrintable(error));

        // A folder named like a program is refused with the exact text "<path> is a folder" and is
        // still a folder afterwards.
        const QString folder = dir.filePath(QStringLiteral("F.prg"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!ProgramFolder::remove(folder, error));
        QCOMPARE(error, folder + QStringLiteral(" is a folder"));
        QVERIFY(QFileInfo(folder).isDir());
    }

    void theFolderFollowsTheGeometry_data()
    {
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("down");
        QTest::addColumn<QString>("folder");
        // The three rows fit the pattern Images_<across*96>_<down*16>: 2 x 2 gives 192 and 32, 3 x
        // 1 gives 288 and 16, and 1 x 5 gives 96 and 80.
        QTest::newRow("2 x 2") << 2 << 2 << "Images_192_32/";
        QTest::newRow("3 x 1") << 3 << 1 << "Images_288_16/";
        QTest::newRow("1 x 5") << 1 << 5 << "Images_96_80/";
    }
    void theFolderFollowsTheGeometry()
    {
        QFETCH(int, across);
        QFETCH(int, down);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        testing::VirtualClock clock;
        graphics::TGrafici grafici(dir.path(), clock);
        config::SystemLayout layout;
        layout.ColumnCount = across;
        layout.RowCount = down;
        // The ProgramFolder is built from a graphics object rooted at the temporary folder and
        // from a layout of the row's geometry. Its current folder lies under that root and ends in
        // a slash.
        const ProgramFolder programs(grafici, layout);
        const QString expected = dir.path() + QStringLiteral("/") + folder;
        QCOMPARE(programs.current(), expected);
        // current() only names the folder, which does not exist yet; ensureCurrent() creates it
        // and returns the same path.
        QVERIFY(!QFileInfo::exists(expected));
        QCOMPARE(programs.ensureCurrent(), expected);
        QVERIFY(QFileInfo(expected).isDir());

        // A new program is made there, empty.
        testing::ScriptedPrompter prompter;
        // create() asks once with this title and label. "Fresh" takes ".prg", and the file is made
        // empty in the current folder.
        prompter.expectInput(QStringLiteral("File"), QStringLiteral("Write a name"), QStringLiteral("Fresh"));
        const QString made = programs.create(prompter);
        QCOMPARE(made, expected + QStringLiteral("Fresh.prg"));
        QCOMPARE(fileContents(made), QByteArray());
    }

    // The image goes beside the program, as the bank would hold it; what stops it is said.
    void theImageIsSavedBesideTheProgram_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>(
            "said"); // how the message starts, FOLDER for the program's; empty when saved
        // An empty said means the save must succeed. A program that is a folder counts as no
        // program. A folder standing at the image path stops the save with a message starting with
        // that path.
        QTest::newRow("one text page") << "program"
                                       << "";
        QTest::newRow("a page missing") << "missing page"
                                        << "Error creating program\r\nStep 1 (gone.txt): ";
        QTest::newRow("no program") << "no program"
                                    << "File program doesn't exist!";
        QTest::newRow("a folder for the program") << "program folder"
                                                  << "File program doesn't exist!";
        QTest::newRow("a folder for the image") << "image folder"
                                                << "FOLDERP.bin";
    }
    void theImageIsSavedBesideTheProgram()
    {
        QFETCH(QString, setup);
        QFETCH(QString, said);
        QTemporaryDir dir;
        testing::VirtualClock clock;
        graphics::TGrafici grafici(dir.path(), clock);
        config::SystemLayout layout;
        // The layout keeps its default columns and rows, with lines numbered left to right.
        layout.AutoNumberLines(config::SystemLayout::LeftToRight);
        const ProgramFolder programs(grafici, layout);
        const QString program = dir.filePath(QStringLiteral("P.prg"));
        const QString image = dir.filePath(QStringLiteral("P.bin"));
        Write(dir.filePath(QStringLiteral("empty.txt")), "");
        // The setups are: a program of one step on an empty text page, a program whose page
        // gone.txt is never written, no program at all, or a folder where the program or the image
        // should be.
        if (setup == QLatin1String("program") || setup == QLatin1String("image folder"))
            Write(program, "empty.txt/C5/E1/M0/S4\r\n");
        else if (setup == QLatin1String("missing page"))
            Write(program, "gone.txt/C3/E1/M0/S3\r\n");
        else if (setup == QLatin1String("program folder"))
            QVERIFY(QDir().mkpath(program));
        if (setup == QLatin1String("image folder"))
            QVERIFY(QDir().mkpath(image));

        QString target;
        // size starts at -1, so a save that never sets it cannot pass the size checks below.
        qsizetype size = -1;
        QString message;
        const bool saved = programs.saveImage(program, target, size, message);
        if (!said.isEmpty()) {
            QVERIFY(!saved);
            // "FOLDER" becomes the temporary folder's path plus a slash, so "FOLDERP.bin" turns
            // into the full image path.
            const QString start =
                QString(said).replace(QStringLiteral("FOLDER"), dir.path() + QStringLiteral("/"));
            QVERIFY2(message.startsWith(start), qPrintable(message));
            // A refused save leaves no regular file at the image path; in "image folder" the
            // folder made there remains.
            QVERIFY(!QFileInfo(image).isFile());
            return;
        }
        // On success the saved file must equal what ProgramImage builds from the same program on
        // its own. That is 256 bytes: one text step of no lines, padded with zeros.
        QVERIFY2(saved, qPrintable(message));
        QCOMPARE(target, image);
        QByteArray expected;
        QString error;
        QVERIFY2(ProgramImage(dir.path(), layout).BuildProgramImage(QStringLiteral("P.prg"), expected, error),
                 qPrintable(error));
        QCOMPARE(size, qsizetype(256));
        QCOMPARE(size, expected.size());
        QCOMPARE(fileContents(image), expected);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstProgramFolder)
#include "tst_programfolder.moc"
