/*
 * Checks the two readers and the writer of program step lines of the form name/C…/E…/M…/S….
 * LoadProgramGrid turns lines into StepRow text for the grid, trimming blanks, taking the letters
 * in either case and filling 1, YES, 0 and 3 where a value is missing or not taken as a number.
 * ParseStepLine builds a ProgramStep by stricter rules, with a time of 2 by default.
 * BuildProgramLines writes rows back with fills of its own. Read and Write move the lines to and
 * from disk as CR LF ended Latin-1 text.
 */
#include "programfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace lumetra::programs;

class TstProgramFile : public QObject {
    Q_OBJECT

private slots:
    // A name keeps every '/' before its fields. E shows NO only for 0; anything else, even empty
    // or 2, is YES. A minus sign or a decimal point makes a value fall back to its default.
    void gridReaderTakesEachField_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<StepRow>("row");
        QTest::newRow("complete") << "logo.bmp/C5/E1/M2/S3" << StepRow{"logo.bmp", "5", "YES", "2", "3"};
        QTest::newRow("cleared previous off")
            << "a.txt/C10/E0/M0/S9" << StepRow{"a.txt", "10", "NO", "0", "9"};
        QTest::newRow("empty values") << "a.txt/C/E1/M/S" << StepRow{"a.txt", "1", "YES", "0", "3"};
        QTest::newRow("E2 shows as YES") << "a.txt/C4/E2/M1/S2" << StepRow{"a.txt", "4", "YES", "1", "2"};
        QTest::newRow("letters in either case, blanks trimmed")
            << " b.bmp /c 7 /e 0/m3 /s 4" << StepRow{"b.bmp", "7", "NO", "3", "4"};
        QTest::newRow("not numbers") << "b.bmp/Cx/E/M-1/S1.5" << StepRow{"b.bmp", "1", "YES", "0", "3"};
        QTest::newRow("fields missing") << "only.txt" << StepRow{"only.txt", "1", "YES", "0", "3"};
        // A name with a folder part shows whole (and, naming no file of the folder, missing),
        // not as the folder or nothing before its first '/'.
        QTest::newRow("a sub-folder")
            << "sub/hello.txt/C5/E0/M2/S4" << StepRow{"sub/hello.txt", "5", "NO", "2", "4"};
        QTest::newRow("the parent folder")
            << "../hello.txt/C5/E1/M0/S3" << StepRow{"../hello.txt", "5", "YES", "0", "3"};
        QTest::newRow("an absolute path")
            << "/etc/passwd.txt/C6/E1/M0/S3" << StepRow{"/etc/passwd.txt", "6", "YES", "0", "3"};
        QTest::newRow("a path of an image")
            << "a/b/logo.BMP/C7/E0/M1/S2" << StepRow{"a/b/logo.BMP", "7", "NO", "1", "2"};
        QTest::newRow("a path without fields")
            << "sub/hello.txt" << StepRow{"sub/hello.txt", "1", "YES", "0", "3"};
    }
    void gridReaderTakesEachField()
    {
        QFETCH(QString, line);
        QFETCH(StepRow, row);
        QStringList lines{line};
        QCOMPARE(ProgramFile::LoadProgramGrid(lines), QList<StepRow>{row});
    }

    // The time is found only after an upper-case C with no blank, up to the letter's next
    // occurrence, and falls back to 2 when it is no number or too big for an int; blanks around E,
    // M and S values are accepted. Only E1 clears. The .jpg step keeps just the text before its
    // first '/' and all defaults.
    void buildReaderHasItsOwnDefaults_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<ProgramStep>("step");
        QTest::newRow("complete") << "logo.bmp/C5/E1/M2/S3" << ProgramStep{"logo.bmp", 5, 2, true, 3, 0};
        QTest::newRow("empty values: time 2") << "a.txt/C/E1/M/S" << ProgramStep{"a.txt", 2, 0, true, 3, 0};
        QTest::newRow("E2 does not clear") << "a.txt/C4/E2/M1/S2" << ProgramStep{"a.txt", 4, 1, false, 2, 0};
        QTest::newRow("untrimmed time is no number")
            << "a.txt/C 4/E 1 /M 1 /S 2 " << ProgramStep{"a.txt", 2, 1, true, 2, 0};
        QTest::newRow("lower-case letters are not found")
            << "a.txt/c4/e1/m1/s2" << ProgramStep{"a.txt", 2, 0, false, 3, 0};
        QTest::newRow("up to the letter's next occurrence")
            << "a.txt/C1C2/E1/M/S" << ProgramStep{"a.txt", 1, 0, true, 3, 0};
        QTest::newRow("a number too big for an integer")
            << "a.txt/C99999999999/E0/M0/S1" << ProgramStep{"a.txt", 2, 0, false, 1, 0};
        QTest::newRow("a sub-folder")
            << "sub/hello.txt/C5/E1/M2/S3" << ProgramStep{"sub/hello.txt", 5, 2, true, 3, 0};
        QTest::newRow("the parent folder")
            << "../logo.bmp/C5/E1/M2/S3" << ProgramStep{"../logo.bmp", 5, 2, true, 3, 0};
        QTest::newRow("an absolute path")
            << "/etc/passwd.txt/C5/E0/M0/S3" << ProgramStep{"/etc/passwd.txt", 5, 0, false, 3, 0};
        // Another kind of file keeps its first field: it is left out of the build, as before.
        QTest::newRow("another kind of file")
            << "sub/photo.jpg/C5/E1/M2/S3" << ProgramStep{"sub", 2, 0, false, 3, 0};
    }
    void buildReaderHasItsOwnDefaults()
    {
        QFETCH(QString, line);
        QFETCH(ProgramStep, step);
        QCOMPARE(ProgramFile::ParseStepLine(line), step);
    }

    // The grid fills an empty C with 1 and saving writes that 1, so the saved line parses to time
    // 1 while the unsaved one parses to 2.
    void savedStepsBuildDifferentlyFromUnsavedOnes()
    {
        QStringList lines{"a.txt/C/E1/M/S"};
        const QStringList saved = ProgramFile::BuildProgramLines(ProgramFile::LoadProgramGrid(lines));
        QCOMPARE(saved, QStringList{"a.txt/C1/E1/M0/S3"});
        QCOMPARE(ProgramFile::ParseStepLine(saved.first()).Time, 1);
        QCOMPARE(ProgramFile::ParseStepLine(lines.first()).Time, 2);
    }

    // The writer drops the row with no name, writes 3 for an empty time or S, writes 0 for a
    // non-number M and E0 only for NO, and keeps "07" as typed.
    void writerFillsWhatIsNotANumber()
    {
        const QList<StepRow> rows{
            {"a.bmp", "", "NO", "x", "12"}, {"", "5", "YES", "1", "1"}, {"b.txt", "07", "maybe", "4", ""}};
        QCOMPARE(ProgramFile::BuildProgramLines(rows),
                 (QStringList{"a.bmp/C3/E0/M0/S12", "b.txt/C07/E1/M4/S3"}));
    }

    // Read drops empty and blank-only lines and strips CR LF, so the grid gets two rows; Write
    // ends every line, the last included, with CR LF.
    void blankLinesVanishAfterLoadAndSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Program_1.prg");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a.txt/C5/E0/M0/S3\r\n\r\n   \r\nlogo.bmp/C2/E1/M3/S9\r\n");
        file.close();
        QStringList lines;
        QString error;
        QVERIFY(ProgramFile::Read(path, lines, error));
        const QList<StepRow> rows = ProgramFile::LoadProgramGrid(lines);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(lines, (QStringList{"a.txt/C5/E0/M0/S3", "logo.bmp/C2/E1/M3/S9"}));
        QVERIFY(ProgramFile::Write(path, ProgramFile::BuildProgramLines(rows), error));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("a.txt/C5/E0/M0/S3\r\nlogo.bmp/C2/E1/M3/S9\r\n"));
    }

    // Folder parts, '..' too, go through the grid and back unchanged.
    void aPathStepIsSavedAsItWasRead()
    {
        QStringList lines{"sub/hello.txt/C5/E0/M0/S3", "../a.bmp/C2/E1/M3/S9"};
        QCOMPARE(ProgramFile::BuildProgramLines(ProgramFile::LoadProgramGrid(lines)), lines);
    }

    // Write refuses a path that exists but is not a regular file, here a FIFO, names it in the
    // error and leaves it in place.
    void aFifoIsNeverWritten()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("p.prg");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QString error;
        QVERIFY(!ProgramFile::Write(fifo, {"a.txt/C5/E0/M0/S3"}, error));
        QCOMPARE(error, fifo + " is not a regular file (a device, FIFO or socket is never replaced)");
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    }

    // The é is stored as the single byte 0xE9, so the text is written as Latin-1 and reads back
    // the same.
    void namesKeepTheirCharacters()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("caf\u00E9.prg");
        QString error;
        QVERIFY(ProgramFile::Write(path, {"\u00E9t\u00E9.bmp/C5/E0/M0/S3"}, error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\xE9t\xE9.bmp/C5/E0/M0/S3\r\n"));
        QStringList lines;
        QVERIFY(ProgramFile::Read(path, lines, error));
        QCOMPARE(lines, QStringList{"\u00E9t\u00E9.bmp/C5/E0/M0/S3"});
        // A write into a folder that does not exist fails with an error naming the file.
        QVERIFY(!ProgramFile::Write(dir.filePath("no/such/folder.prg"), {}, error));
        QVERIFY(error.contains("folder.prg"));
    }

    // With false the names come bare and sorted, the dot file and the one starting with a digit
    // included; with true they come as full paths. The pattern keeps page.txt out of the .prg
    // list.
    void listingFindsEveryProgram()
    {
        QTemporaryDir dir;
        for (const char* name : {"b.prg", "123.prg", ".hidden.prg", "page.txt", "A.prg"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(ListFiles(dir.path(), "*.prg", false),
                 (QStringList{".hidden.prg", "123.prg", "A.prg", "b.prg"}));
        QCOMPARE(ListFiles(dir.path(), "*.txt", true), QStringList{dir.filePath("page.txt")});
    }
};

// No application object is made; the tests touch only files and static functions.
QTEST_APPLESS_MAIN(TstProgramFile)
#include "tst_programfile.moc"
