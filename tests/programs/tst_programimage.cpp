/*
 * Tests ProgramImage, which turns a program of step lines in a folder into bytes, and stepPath,
 * which lets a step name only a bare file of that folder. Every test writes its pages and p.prg
 * into one QTemporaryDir that lives as long as the test object, so files from earlier tests stay
 * there. Each test then builds and compares the result byte for byte: an 8-byte header per page
 * step, then its payload, then zeros that pad a short image to 256 bytes. Refused builds are
 * checked by their exact messages, which name the step's row and file.
 */
#include "bankheader.h"
#include "bitmapfile.h"
#include "brokenpictures.h"
#include "programimage.h"
#include "steppath.h"
#include "systemlayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumetra;
using namespace lumetra::programs;

namespace {

// Turns each "S:" into the byte \xA7 so pages and payloads can be written readably, with no hex
// escape in front of letters that are hex digits.
QByteArray S(const char* text)
{
    return QByteArray(text).replace("S:", "\xA7");
}

} // namespace

class TstProgramImage : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    config::SystemLayout layout;

    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Writes p.prg and builds it. Without ok, a failed build fails the test through QVERIFY2
    // inside a lambda, because QVERIFY returns from its function and build returns a QByteArray.
    // Since the lambda's return ends only the lambda, build still returns the image.
    QByteArray build(const QByteArray& program, bool* ok = nullptr)
    {
        write("p.prg", program);
        ProgramImage builder(dir.path(), layout);
        QByteArray image;
        QString error;
        const bool built = builder.BuildProgramImage("p.prg", image, error);
        if (ok)
            *ok = built;
        else
            [&] { QVERIFY2(built, qPrintable(error)); }();
        return image;
    }

private slots:
    // init() runs before every test function and numbers the lines left to right again.
    void init() { layout.AutoNumberLines(config::SystemLayout::LeftToRight); }

    void aTextStepWithoutLinesTakes256Bytes()
    {
        write("empty.txt", "");
        // The header ends in 0x00 0x01, meaning one payload byte, and that byte is zero: an empty
        // page's payload is a single zero, as in the last textRecords row. 8 + 1 + 247 zeros make
        // the 256 bytes.
        const QByteArray image = build("empty.txt/C5/E1/M0/S4\r\n");
        QCOMPARE(image.size(), 256);
        QCOMPARE(image.left(9), QByteArray("A\x00\x05\xFF"
                                           "4"
                                           "1\x00\x01\x00",
                                           9));
        QCOMPARE(image.mid(9), QByteArray(247, '\0'));
    }

    void headerFields_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("header");
        // 300 seconds become 0x01 0x2C, since 300 = 0x012C. The image step's last two bytes, 0x00
        // 0x42, are 66, the bitmap file's size.
        QTest::newRow("300 seconds") << QByteArray("empty.txt/C300/E0/M3/S9")
                                     << QByteArray("A\x01\x2C\xFF"
                                                   "9\xFF\x00\x01",
                                                   8);
        QTest::newRow("image step, effect 2") << QByteArray("dot.bmp/C7/E1/M2/S3")
                                              << QByteArray("B\x00\x07"
                                                            "23"
                                                            "1\x00\x42",
                                                            8); // 62 + one 4-byte row
    }
    void headerFields()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, header);
        write("empty.txt", "");
        // A 2 x 1 one-bit picture. Each row of a BMP file is padded to 4 bytes, so the file holds
        // one 4-byte row after its 62 leading bytes.
        QImage dot(2, 1, QImage::Format_Mono);
        dot.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        dot.fill(1);
        dot.setPixel(0, 0, 0);
        QString error;
        QVERIFY(graphics::saveBitmapFile(dot, dir.filePath("dot.bmp"), error));
        QCOMPARE(build(line + "\r\n").left(8), header);
    }

    void imageStepsCarryTheFlippedInvertedBitmap()
    {
        // Two rows: a black pixel on the top row. Inverted it is white, flipped the file's first
        // row (the bottom row first in a bitmap file) holds it: a set bit in the first data row.
        QImage picture(2, 2, QImage::Format_Mono);
        picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        picture.fill(1);
        picture.setPixel(0, 0, 0);
        QString error;
        QVERIFY(graphics::saveBitmapFile(picture, dir.filePath("pic.bmp"), error));
        const QByteArray image = build("pic.bmp/C1/E0/M0/S1\r\n");
        // 70 bytes cover the 62 before the rows plus two 4-byte rows: the file's first row starts
        // at 62 and its second at 66.
        const QByteArray payload = image.mid(8, 70);
        QCOMPARE(payload.left(2), QByteArray("BM"));
        QCOMPARE(quint8(payload[62]), quint8(0x80)); // first data row: the former top row
        // The other row, white throughout in the picture, reads 0x00.
        QCOMPARE(quint8(payload[66]), quint8(0x00));
    }

    void textRecords_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("payload");
        // Line numbers left to right: display (0,0) shows lines 1..4, display (1,0) lines 5..8.
        QTest::newRow("a plain value, cut to 8") << S("S:L1_0_2=ABCDEFGHIJ\r\n")
                                                 << QByteArray("\x02"
                                                               "70ABCDEFGH\x0A\x0D\x00",
                                                               14);
        QTest::newRow("a time field travels as its code") << S("S:L0_0_0=S:O4\r\n")
                                                          << S("\x02"
                                                               "10S:O4     \x0A\x0D")
                                                                 .append('\0');
        // A counter computed from signs is sent as eight blanks; none of its text travels.
        QTest::newRow("a sign-computed counter travels as blanks") << S("S:L0_0_0=S:OKS:F   mm:ss\r\n")
                                                                   << QByteArray("\x02"
                                                                                 "10        \x0A\x0D\x00",
                                                                                 14);
        QTest::newRow("blinking text between its marks") << S("S:L0_0_1=S:BHELLOS:B\r\n")
                                                         << S("\x02"
                                                              "20S:BHELLO   \x0A\x0D")
                                                                .append('\0');
        QTest::newRow("scroll lines come after the fields") << S("S:S130=S:H2S:TRunning\r\nS:L0_0_0=X\r\n")
                                                            << S("\x02"
                                                                 "10X       \x0A\x0D\x02\x82"
                                                                 "02Running\x0A\x0D")
                                                                   .append('\0');
        // L9_9_0 and L12_0_0 lie outside the grid, L0_0_7 has no line and "S:L=W" names no cell,
        // so only the closing zero is left.
        QTest::newRow("cells without a line or outside the grid are left out")
            << S("S:L9_9_0=X\r\nS:L12_0_0=Y\r\nS:L0_0_7=Z\r\nS:L=W\r\n") << QByteArray(1, '\0');
    }
    void textRecords()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, payload);
        // BuildTextPayload is called on the page's bytes directly, with no program file involved.
        QCOMPARE(ProgramImage(dir.path(), layout).BuildTextPayload(page), payload);
    }

    void stepsThatAreNeitherTextNorImageWriteNothing()
    {
        write("empty.txt", "");
        // Only empty.txt writes a record: notes.doc is another kind of file, the blank line is no
        // step, and EMPTY.TXT is not taken as a page because the extension is compared as written.
        // So the image equals the single-record one of 256 bytes.
        const QByteArray image =
            build("notes.doc/C5/E1/M0/S4\r\n\r\nempty.txt/C5/E1/M0/S4\r\nEMPTY.TXT/C1/E1/M0/S1\r\n");
        QCOMPARE(image[0], 'A');
        QCOMPARE(image.mid(9), QByteArray(247, '\0'));
    }

    void aMissingPageStopsTheBuild()
    {
        bool ok = true;
        // Passing ok keeps build from failing the test, so the refusal itself can be checked.
        build("gone.bmp/C5/E1/M0/S4\r\n", &ok);
        QVERIFY(!ok);
    }

    void stepPaths_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("bare");
        QTest::newRow("a page") << "a.txt" << true;
        QTest::newRow("blanks and dots inside") << "my ..logo.bmp" << true;
        QTest::newRow("parent, Windows separator") << "..\\x.txt" << false;
        QTest::newRow("parent") << "../x.txt" << false;
        QTest::newRow("absolute") << "/etc/passwd.txt" << false;
        QTest::newRow("sub-folder") << "sub/a.bmp" << false;
        QTest::newRow("sub-folder, Windows separator") << "sub\\a.bmp" << false;
        QTest::newRow("drive") << "C:a.bmp" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("empty") << "" << false;
    }
    void stepPaths()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, bare);
        QString error;
        // stepPath joins folder and name for a bare file name, and otherwise gives an empty path
        // with this message. Names with blanks and inner dots still count as bare.
        const QString path = stepPath("/data/Images_192_16", fileName, error);
        QCOMPARE(path, bare ? "/data/Images_192_16/" + fileName : QString());
        QCOMPARE(error, bare ? QString() : "a step names a file of the images folder, not a path");
    }

    // Whether the name holds '\\' or '/' (which also separates a line's fields), the step is
    // refused with its row and name, before any file is read; none is left out unseen.
    void aStepNamingAPathIsNotRead_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("parent, Windows separator") << "..\\x.txt";
        QTest::newRow("sub-folder, Windows separator") << "sub\\a.bmp";
        QTest::newRow("parent") << "../x.txt";
        QTest::newRow("absolute") << "/etc/passwd.txt";
        QTest::newRow("sub-folder") << "sub/a.bmp";
        QTest::newRow("sub-folder, text page") << "sub/hello.txt";
        QTest::newRow("two folders down") << "sub/sub/a.bmp";
        QTest::newRow("the folder itself") << "./x.txt";
        // Not built as a page (the extension is compared as written), but no step of another kind.
        QTest::newRow("an image in capitals") << "sub/A.BMP";
        QTest::newRow("a drive") << "C:a.bmp";
    }
    void aStepNamingAPathIsNotRead()
    {
        QFETCH(QString, fileName);
        // The files are there: only the name's form keeps them out.
        QVERIFY(QDir(dir.path()).mkpath("images/sub/sub"));
        write("x.txt", "\xA7L0_0_0=SECRET\r\n");
        write("images/x.txt", "\xA7L0_0_0=HERE\r\n");
        write("images/sub/hello.txt", "\xA7L0_0_0=SUB\r\n");
        QVERIFY(QImage(8, 8, QImage::Format_Mono).save(dir.filePath("images/sub/a.bmp"), "BMP"));
        QVERIFY(QImage(8, 8, QImage::Format_Mono).save(dir.filePath("images/sub/sub/a.bmp"), "BMP"));
        const QString images = dir.filePath("images");
        QFile program(images + "/p.prg");
        QVERIFY(program.open(QIODevice::WriteOnly));
        // A good step first: the refused one is the second row, after a blank line that is none.
        program.write(("x.txt/C5/E1/M0/S4\r\n\r\n" + fileName + "/C5/E1/M0/S4\r\n").toUtf8());
        program.close();
        ProgramImage builder(images, layout);
        QByteArray image;
        QString error;
        // The build fails with the row counted among steps only, so 2 rather than 3, and with the
        // name exactly as written.
        QVERIFY(!builder.BuildProgramImage("p.prg", image, error));
        QCOMPARE(error, "Step 2 (" + fileName + "): a step names a file of the images folder, not a path");
    }

    void aMissingPageIsNamedWithItsStep()
    {
        write("here.txt", "");
        bool ok = true;
        // The first build only shows the refusal. A second build of the same p.prg gives the
        // message, which names the full path of the missing picture.
        build("here.txt/C5/E1/M0/S4\r\ngone.bmp/C5/E1/M0/S4\r\n", &ok);
        QVERIFY(!ok);
        ProgramImage builder(dir.path(), layout);
        QByteArray image;
        QString error;
        QVERIFY(!builder.BuildProgramImage("p.prg", image, error));
        QCOMPARE(error, "Step 2 (gone.bmp): " + dir.filePath("gone.bmp") + " does not exist");
    }

    // A program of no step would store an empty program over the bank's.
    void aProgramOfNoStepIsRefused_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank lines") << QByteArray("\r\n  \r\n\r\n");
        QTest::newRow("steps of no page") << QByteArray("photo.jpg/C5/E1/M0/S4\r\nnotes/C1\r\n");
        // A linear congruential sequence seeded with 22 gives the same 3000 bytes on each run;
        // bits 16 to 23 of each state become one byte.
        QByteArray random(3000, '\0');
        quint32 seed = 22;
        for (char& c : random) {
            seed = seed * 1103515245 + 12345;
            c = char(seed >> 16);
        }
        QTest::newRow("3000 random bytes") << random;
    }
    // Every row fails with the same message, naming the program's full path; "photo.jpg" and
    // "notes" name no .txt or .bmp page.
    void aProgramOfNoStepIsRefused()
    {
        QFETCH(QByteArray, program);
        write("p.prg", program);
        ProgramImage builder(dir.path(), layout);
        QByteArray image;
        QString error;
        QVERIFY(!builder.BuildProgramImage("p.prg", image, error));
        QCOMPARE(
            error,
            dir.filePath("p.prg") +
                " holds no step of a text page (.txt) or an image page (.bmp): there is nothing to build");
    }

    // A step of another kind of file writes nothing and is no error, beside steps that do.
    void aStepOfAnotherKindBesidePagesIsLeftOut()
    {
        write("empty.txt", "");
        const QByteArray image = build("photo.jpg/C5/E1/M0/S4\r\nempty.txt/C5/E1/M0/S4\r\n");
        // The image must start with a text record, and the step of another kind causes no error.
        QCOMPARE(image.left(1), QByteArray("A"));
    }

    void aPictureCutShortStopsTheBuild_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cut after its header")
            << lumetra::testing::cutBitmap()
            << "the file is cut short: the bitmap's header claims 64 x 40 pixels of 1 bit, 382 bytes in all, "
               "but the file has 100 bytes";
        QTest::newRow("a header that lies")
            << lumetra::testing::lyingBitmap()
            << "the file is cut short: the bitmap's header claims 20000 x 3000 pixels of 1 bit, 7500062 "
               "bytes in all, but the file has 162 bytes";
        QTest::newRow("a JPEG named .bmp, cut short")
            << lumetra::testing::cutJpeg()
            << "the file is cut short: it ends at byte 5000, before the end of the JPEG picture";
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void aPictureCutShortStopsTheBuild()
    {
        QFETCH(QByteArray, picture);
        QFETCH(QString, reason);
        write("pic.bmp", picture);
        write("p.prg", "pic.bmp/C5/E1/M0/S4\r\n");
        ProgramImage builder(dir.path(), layout);
        QByteArray image;
        QString error;
        QVERIFY(!builder.BuildProgramImage("p.prg", image, error));
        const QString path = dir.filePath("pic.bmp");
        // The message is "Step 1 (pic.bmp): " followed by the path and the reason, or, for the
        // empty row, the path and " is empty".
        QCOMPARE(error,
                 "Step 1 (pic.bmp): " + (reason.isEmpty() ? path + " is empty" : path + ": " + reason));
    }

    void theAgeIsTheNewestFile()
    {
        write("empty.txt", "");
        QFile page(dir.filePath("empty.txt"));
        QVERIFY(page.open(QIODevice::ReadWrite));
        // The page's time is set later than the moment p.prg is written below, so the page is the
        // newest file and programAge must equal its packed time.
        const QDateTime later(QDate(2031, 5, 6), QTime(7, 8, 10));
        QVERIFY(page.setFileTime(later, QFileDevice::FileModificationTime));
        page.close();
        write("p.prg", "empty.txt/C5/E1/M0/S4\r\n");
        ProgramImage builder(dir.path(), layout);
        QByteArray image;
        QString error;
        QVERIFY(builder.BuildProgramImage("p.prg", image, error));
        QCOMPARE(builder.programAge(), device::packFileTime(later));
    }

    void longProgramsGrowPast256Bytes()
    {
        // A page of one scroll line with 200 characters. Two steps of it give 430 bytes, and since
        // that passes 256, no zero padding is added.
        write("long.txt", S("S:S128=S:H1S:T") + QByteArray(200, 'x'));
        const QByteArray image = build("long.txt/C5/E1/M0/S4\r\nlong.txt/C5/E1/M0/S4\r\n");
        // Two records of 8 + (205 + 1 + 1) bytes.
        QCOMPARE(image.size(), 2 * (8 + 207));
    }
};

QTEST_GUILESS_MAIN(TstProgramImage)
#include "tst_programimage.moc"
