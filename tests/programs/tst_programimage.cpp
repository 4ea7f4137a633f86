#include "bankheader.h"
#include "bitmapfile.h"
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
    void init() { layout.AutoNumberLines(config::SystemLayout::LeftToRight); }

    void aTextStepWithoutLinesTakes256Bytes()
    {
        write("empty.txt", "");
        const QByteArray image = build("empty.txt/C5/E1/M0/S4\r\n");
        QCOMPARE(image.size(), 256);
        QCOMPARE(image.left(9), QByteArray("A\x00\x05\xFF" "4" "1\x00\x01\x00", 9));
        QCOMPARE(image.mid(9), QByteArray(247, '\0'));
    }

    void headerFields_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("300 seconds") << QByteArray("empty.txt/C300/E0/M3/S9") << QByteArray("A\x01\x2C\xFF" "9\xFF\x00\x01", 8);
        QTest::newRow("image step, effect 2") << QByteArray("dot.bmp/C7/E1/M2/S3") << QByteArray("B\x00\x07" "23" "1\x00\x42", 8); // 62 + one 4-byte row
    }
    void headerFields()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, header);
        write("empty.txt", "");
        QImage dot(2, 1, QImage::Format_Mono);
        dot.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        dot.fill(1);
        dot.setPixel(0, 0, 0);
        QString error;
        QVERIFY(graphics::SaveBitmapFile(dot, dir.filePath("dot.bmp"), error));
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
        QVERIFY(graphics::SaveBitmapFile(picture, dir.filePath("pic.bmp"), error));
        const QByteArray image = build("pic.bmp/C1/E0/M0/S1\r\n");
        const QByteArray payload = image.mid(8, 70);
        QCOMPARE(payload.left(2), QByteArray("BM"));
        QCOMPARE(quint8(payload[62]), quint8(0x80)); // first data row: the former top row
        QCOMPARE(quint8(payload[66]), quint8(0x00));
    }

    void textRecords_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("payload");
        // Line numbers left to right: display (0,0) shows lines 1..4, display (1,0) lines 5..8.
        QTest::newRow("a plain value, cut to 8") << S("S:L1_0_2=ABCDEFGHIJ\r\n") << QByteArray("\x02" "70ABCDEFGH\x0A\x0D\x00", 14);
        QTest::newRow("a time field travels as its code")
            << S("S:L0_0_0=S:O4\r\n") << S("\x02" "10S:O4     \x0A\x0D").append('\0');
        QTest::newRow("a sign-computed counter travels as blanks")
            << S("S:L0_0_0=S:OKS:F   mm:ss\r\n") << QByteArray("\x02" "10        \x0A\x0D\x00", 14);
        QTest::newRow("blinking text between its marks")
            << S("S:L0_0_1=S:BHELLOS:B\r\n") << S("\x02" "20S:BHELLO   \x0A\x0D").append('\0');
        QTest::newRow("scroll lines come after the fields")
            << S("S:S130=S:H2S:TRunning\r\nS:L0_0_0=X\r\n")
            << S("\x02" "10X       \x0A\x0D\x02\x82" "02Running\x0A\x0D").append('\0');
        QTest::newRow("cells without a line or outside the grid are left out")
            << S("S:L9_9_0=X\r\nS:L12_0_0=Y\r\nS:L0_0_7=Z\r\nS:L=W\r\n") << QByteArray(1, '\0');
    }
    void textRecords()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, payload);
        QCOMPARE(ProgramImage(dir.path(), layout).BuildTextPayload(page), payload);
    }

    void stepsThatAreNeitherTextNorImageWriteNothing()
    {
        write("empty.txt", "");
        const QByteArray image = build("notes.doc/C5/E1/M0/S4\r\n\r\nempty.txt/C5/E1/M0/S4\r\nEMPTY.TXT/C1/E1/M0/S1\r\n");
        QCOMPARE(image[0], 'A');
        QCOMPARE(image.mid(9), QByteArray(247, '\0'));
    }

    void aMissingPageStopsTheBuild()
    {
        bool ok = true;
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
        const QString path = StepPath("/data/Images_192_16", fileName, error);
        QCOMPARE(path, bare ? "/data/Images_192_16/" + fileName : QString());
        QCOMPARE(error, bare ? QString() : "Step " + fileName + ": a step names a file of the images folder, not a path");
    }

    void aStepNamingAPathIsNotRead_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("refused");
        QTest::newRow("parent, Windows separator") << "..\\x.txt" << true;
        QTest::newRow("sub-folder, Windows separator") << "sub\\a.bmp" << true;
        // A '/' ends the name field: the step names ".." or "sub", which are no pages.
        QTest::newRow("parent") << "../x.txt" << false;
        QTest::newRow("absolute") << "/etc/passwd.txt" << false;
        QTest::newRow("sub-folder") << "sub/a.bmp" << false;
    }
    void aStepNamingAPathIsNotRead()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, refused);
        // The files are there: only the name's form keeps them out.
        QVERIFY(QDir(dir.path()).mkpath("images/sub"));
        write("x.txt", "\xA7L0_0_0=SECRET\r\n");
        QVERIFY(QImage(8, 8, QImage::Format_Mono).save(dir.filePath("images/sub/a.bmp"), "BMP"));
        const QString images = dir.filePath("images");
        QFile program(images + "/p.prg");
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write((fileName + "/C5/E1/M0/S4\r\n").toUtf8());
        program.close();
        ProgramImage builder(images, layout);
        QByteArray image;
        QString error;
        QCOMPARE(builder.BuildProgramImage("p.prg", image, error), !refused);
        if (refused)
            QCOMPARE(error, "Step " + fileName + ": a step names a file of the images folder, not a path");
        else
            QCOMPARE(image, QByteArray(256, '\0'));
    }

    void theAgeIsTheNewestFile()
    {
        write("empty.txt", "");
        QFile page(dir.filePath("empty.txt"));
        QVERIFY(page.open(QIODevice::ReadWrite));
        const QDateTime later(QDate(2031, 5, 6), QTime(7, 8, 10));
        QVERIFY(page.setFileTime(later, QFileDevice::FileModificationTime));
        page.close();
        write("p.prg", "empty.txt/C5/E1/M0/S4\r\n");
        ProgramImage builder(dir.path(), layout);
        QByteArray image;
        QString error;
        QVERIFY(builder.BuildProgramImage("p.prg", image, error));
        QCOMPARE(builder.ProgramAge(), device::PackFileTime(later));
    }

    void longProgramsGrowPast256Bytes()
    {
        write("long.txt", S("S:S128=S:H1S:T") + QByteArray(200, 'x'));
        const QByteArray image = build("long.txt/C5/E1/M0/S4\r\nlong.txt/C5/E1/M0/S4\r\n");
        // Two records of 8 + (205 + 1 + 1) bytes.
        QCOMPARE(image.size(), 2 * (8 + 207));
    }
};

QTEST_GUILESS_MAIN(TstProgramImage)
#include "tst_programimage.moc"
