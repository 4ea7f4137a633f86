/*
 * Tests how pictures are written and read. bitmapFileData and saveBitmapFile turn a mono QImage
 * into the bytes of a 1-bit BMP; readPicture and readPictureFile decode bytes into a QImage or
 * return an error; pictureCutShort reports a file that ends before its format says it should. The
 * helpers in the anonymous namespace build BMP, PNG, icon and GIF bytes by hand, so headers can be
 * made to lie about sizes and offsets; brokenpictures.h supplies the JPEGs and the truncated
 * bitmaps. Some tests watch the process's peak memory or check the results against ImageMagick
 * when it is installed.
 */
#include "bitmapfile.h"
#include "brokenpictures.h"
#include "picturecheck.h"
#include "tgrafici.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <limits>

#include <sys/resource.h>

using namespace lumetra::graphics;
using namespace lumetra::testing;

namespace {

// Opaque black and white, compared with what image.pixel() returns.
const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);

// A 1-bit BMP written by hand: `rows` top to bottom, '#' for palette index 1, with the palette
// in the given order.
QByteArray handMadeBmp(const QStringList& rows, QRgb index0, QRgb index1)
{
    // The width is taken from the first row, so every row has to be just as long.
    const int width = int(rows.first().size());
    const int height = int(rows.size());
    // Rows are padded to whole 4-byte words: 4 pixels take (4+31)/32*4 = 4 bytes, and 33 pixels
    // take 8.
    const int stride = ((width + 31) / 32) * 4;
    // 62 bytes come before the pixels: a 14-byte file header, a 40-byte info header and two 4-byte
    // palette entries.
    QByteArray file(62 + stride * height, '\0');
    uchar* p = reinterpret_cast<uchar*>(file.data());
    p[0] = 'B';
    p[1] = 'M';
    // The file size goes at offset 2 and the pixel offset (62) at offset 10.
    qToLittleEndian<quint32>(quint32(file.size()), p + 2);
    qToLittleEndian<quint32>(62, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(width, p + 18);
    // A positive height means the rows are stored bottom to top.
    qToLittleEndian<qint32>(height, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(1, p + 28);
    qToLittleEndian<quint32>(quint32(stride * height), p + 34);
    // Two palette entries are in use.
    qToLittleEndian<quint32>(2, p + 46);
    const QRgb palette[2] = {index0, index1};
    // Each palette entry is stored as blue, green, red and a zero byte, starting at 54 and 58.
    for (int i = 0; i < 2; ++i) {
        p[54 + i * 4] = uchar(qBlue(palette[i]));
        p[55 + i * 4] = uchar(qGreen(palette[i]));
        p[56 + i * 4] = uchar(qRed(palette[i]));
    }
    for (int y = 0; y < height; ++y) {
        // Row y = 0, the top row, is the last row stored in the file.
        uchar* row = p + 62 + (height - 1 - y) * stride; // bottom-up
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == QLatin1Char('#'))
                row[x / 8] |= uchar(0x80 >> (x % 8));
    }
    return file;
}

// The most memory the process has held so far, in bytes.
qint64 peakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is given in kilobytes, hence the 1024. It is a high-water mark, so it
    // never falls.
    return qint64(usage.ru_maxrss) * 1024;
}

// A 2 x 2 white PNG.
QByteArray smallPng()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray png;
    // The PNG is written into memory through a QBuffer; no file is made.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The PNG with a text chunk after its header that claims 1.5 GB but holds a few bytes.
QByteArray withLyingChunk(QByteArray png)
{
    QByteArray chunk(4, '\0');
    // The chunk's length is big-endian: 0x60000000 is 1610612736 bytes. Only "Comment" follows the
    // type, and there is no CRC.
    qToBigEndian<quint32>(0x60000000, chunk.data());
    chunk += "tEXtComment";
    // The chunk goes in at byte 33: the 8-byte signature, then the IHDR chunk's 4-byte length,
    // 4-byte type, 13 bytes of data and 4-byte CRC.
    return png.insert(8 + 25, chunk); // after the signature and the header chunk
}

// An icon whose only image is the PNG `png`.
QByteArray iconHolding(const QByteArray& png)
{
    // A 6-byte directory header and one 16-byte entry, followed by the PNG.
    QByteArray icon(6 + 16, '\0');
    uchar* p = reinterpret_cast<uchar*>(icon.data());
    qToLittleEndian<quint16>(1, p + 2); // an icon
    qToLittleEndian<quint16>(1, p + 4); // of one image
    // The entry's width and height are 2, matching the PNG's 2 x 2.
    p[6] = 2;
    p[7] = 2;
    qToLittleEndian<quint16>(1, p + 10);
    qToLittleEndian<quint16>(32, p + 12);
    qToLittleEndian<quint32>(quint32(png.size()), p + 14);
    // The image data starts at byte 22, right after the entry.
    qToLittleEndian<quint32>(6 + 16, p + 18);
    return icon + png;
}

QImage patternImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x * 7 + y * 3) % 5 == 0 ? Black : White);
    return image;
}

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 20 seconds and returns only standard output; the exit status is not checked.
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The smallest GIF: one pixel, a two-colour table, 35 bytes.
QByteArray tinyGif()
{
    // The length of 35 is given so that the zero bytes inside are kept; without it the array would
    // end at the first zero.
    return QByteArray(
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00"
        "\x02\x02\x44\x01\x00\x3b",
        35);
}

} // namespace

class TstBitmapFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void monoFilesKeepBlackAsIndexZero()
    {
        // The 2 x 2 image with a black top row, flipped and inverted as a program step is prepared.
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(White);
        image.setPixel(0, 0, Black);
        image.setPixel(1, 0, Black);
        QImage mono = toMonoBitmap(image);
        TGrafici::PrepareImage(mono, true);
        const QByteArray file = bitmapFileData(mono);
        // 62 header bytes plus two rows of 4 bytes each, as 2 pixels pad to one word.
        QCOMPARE(file.size(), 62 + 2 * 4);
        QCOMPARE(qFromLittleEndian<quint32>(file.constData() + 10), quint32(62));
        QCOMPARE(qFromLittleEndian<quint16>(file.constData() + 28), quint16(1));
        // Palette: black first, then white.
        QCOMPARE(file.mid(54, 8), QByteArray("\0\0\0\0\xFF\xFF\xFF\0", 8));
        // The file's first row is the image's bottom row: the former top row, now white (set bits).
        QCOMPARE(quint8(file[62]), quint8(0xC0));
        // The second stored row is the former white bottom row. After inverting it is black:
        // palette index 0, no bits set.
        QCOMPARE(quint8(file[66]), quint8(0x00));
    }

    void aReversedPaletteIsWrittenInOrder()
    {
        QImage mono(9, 1, QImage::Format_Mono);
        mono.setColorTable({White, Black});
        // Index 0 is white here, so the row is white except for pixel 8, which is black.
        mono.fill(0);
        mono.setPixel(8, 0, 1);
        const QByteArray file = bitmapFileData(mono);
        QCOMPARE(file.mid(54, 8), QByteArray("\0\0\0\0\xFF\xFF\xFF\0", 8));
        // Written with black first, the eight white pixels become set bits (0xFF), and the black
        // ninth pixel is a clear top bit in the next byte.
        QCOMPARE(quint8(file[62]), quint8(0xFF));
        QCOMPARE(quint8(file[63]), quint8(0x00));
    }

    void bothPaletteOrdersReadTheSameColours_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QStringList rows{"#..#", ".##.", "#..."};
        QTest::newRow("black first") << handMadeBmp(rows, White, Black);
        QTest::newRow("white first") << handMadeBmp(rows, Black, White);
    }
    void bothPaletteOrdersReadTheSameColours()
    {
        QFETCH(QByteArray, file);
        QImage image;
        QString error;
        QVERIFY2(readPicture(file, image, error), qPrintable(error));
        const QStringList rows{"#..#", ".##.", "#..."};
        // '#' is index 1: black in the first file, white in the second.
        const bool indexOneIsBlack = file[58] == '\0';
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                QCOMPARE(image.pixel(x, y) == Black, (rows[y][x] == QLatin1Char('#')) == indexOneIsBlack);
    }

    void badPicturesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray good = handMadeBmp({"#.", ".#"}, Black, White);
        QByteArray huge = good;
        // The header claims 100000 x 100000 while the file holds only 2 x 2 of pixels.
        qToLittleEndian<qint32>(100000, huge.data() + 18);
        qToLittleEndian<qint32>(100000, huge.data() + 22);
        QByteArray empty = good;
        qToLittleEndian<qint32>(0, empty.data() + 18);
        qToLittleEndian<qint32>(0, empty.data() + 22);
        QTest::newRow("100000 x 100000") << huge;
        QByteArray widest = good;
        qToLittleEndian<qint32>(std::numeric_limits<qint32>::max(), widest.data() + 18);
        // A negative height means top-down, so INT_MIN is the tallest side a header can claim.
        // Together with 32 bits per pixel it is the largest size the fields can hold.
        qToLittleEndian<qint32>(std::numeric_limits<qint32>::min(), widest.data() + 22);
        qToLittleEndian<quint16>(32, widest.data() + 28);
        QTest::newRow("the widest and tallest sides a header holds") << widest;
        QTest::newRow("0 x 0") << empty;
        // 30 bytes end inside the 40-byte info header.
        QTest::newRow("truncated header") << good.left(30);
        QTest::newRow("not a picture") << QByteArray("hello");
        QTest::newRow("nothing") << QByteArray();
    }
    void badPicturesAreRefused()
    {
        QFETCH(QByteArray, file);
        QImage image;
        QString error;
        // A refused picture gives an error and leaves the image null, with no part-decoded result.
        QVERIFY(!readPicture(file, image, error));
        QVERIFY(!error.isEmpty());
        QVERIFY(image.isNull());
    }

    void wholePicturesAreWhole_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("a 1-bit bitmap") << monoBitmap382() << QSize(64, 40);
        QTest::newRow("a 24-bit bitmap") << bitmapFileData(patternImage(5, 3)) << QSize(5, 3);
        QTest::newRow("a JPEG") << jpeg() << QSize(300, 200);
        QTest::newRow("a PNG") << smallPng() << QSize(2, 2);
        QTest::newRow("a GIF") << tinyGif() << QSize(1, 1);
        QByteArray topDown = handMadeBmp({"#.", ".#"}, Black, White);
        // A negative height stores the rows top to bottom; it must be read and not refused.
        qToLittleEndian<qint32>(-2, topDown.data() + 22);
        QTest::newRow("a bitmap laid top to bottom") << topDown << QSize(2, 2);
        // Bytes after the picture (a signature, a thumbnail's leftovers) are no harm.
        QTest::newRow("a JPEG with bytes after its end") << jpeg() + QByteArray(100, 'x') << QSize(300, 200);
    }
    void wholePicturesAreWhole()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        // An empty string from pictureCutShort means the file is whole.
        QCOMPARE(pictureCutShort(file), QString());
        QImage image;
        QString error;
        QVERIFY2(readPicture(file, image, error), qPrintable(error));
        QCOMPARE(image.size(), size);
    }

    // Qt's readers take each of these for a picture: the bitmap's missing rows as memory left
    // them, the JPEG whole with its lower part grey.
    void picturesCutShortAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        // 64 x 40 at 1 bit is (64+31)/32*4 = 8 bytes a row, 8 * 40 = 320, plus the 62-byte header:
        // 382.
        QTest::newRow("a 1-bit bitmap cut after 100 of 382 bytes")
            << cutBitmap()
            << "the file is cut short: the bitmap's header claims 64 x 40 pixels of 1 bit, 382 bytes in all, "
               "but the file has 100 bytes";
        // 20000 pixels pad to 625 words, 2500 bytes a row; 2500 * 3000 + 62 = 7500062.
        QTest::newRow("a header that claims 20000 x 3000 in 162 bytes")
            << lyingBitmap()
            << "the file is cut short: the bitmap's header claims 20000 x 3000 pixels of 1 bit, 7500062 "
               "bytes in all, but the file has 162 bytes";
        QTest::newRow("a bitmap one byte short")
            << monoBitmap382().left(381)
            << "the file is cut short: the bitmap's header claims 64 x 40 pixels of 1 bit, 382 bytes in all, "
               "but the file has 381 bytes";
        // 40 bytes end inside the 14-byte file header plus 40-byte info header: 54 in all.
        QTest::newRow("a bitmap cut inside its header")
            << monoBitmap382().left(40)
            << "the file is cut short: it ends at byte 40, inside the bitmap's header of 54 bytes";
        // With only the 14-byte file header, the message cannot give the info header's size.
        QTest::newRow("a bitmap of its file header only")
            << monoBitmap382().left(14)
            << "the file is cut short: it ends at byte 14, inside the bitmap's header";
        QByteArray farPixels = handMadeBmp({"#.", ".#"}, Black, White);
        qToLittleEndian<quint32>(0x7FFFFFF0, farPixels.data() + 10);
        // The offset 0x7FFFFFF0 is 2147483632; two rows of 4 bytes make 2147483640. The file has
        // 70 bytes: 62 plus 8.
        QTest::newRow("pixels said to lie 2 GB on")
            << farPixels
            << "the file is cut short: the bitmap's header claims 2 x 2 pixels of 1 bit, 2147483640 bytes in "
               "all, but the file has 70 bytes";
        QTest::newRow("a JPEG cut to 5000 bytes")
            << cutJpeg() << "the file is cut short: it ends at byte 5000, before the end of the JPEG picture";
        // Without the JPEG's two-byte end marker, the reported end is the new length.
        QTest::newRow("a JPEG without its end marker")
            << jpeg().chopped(2)
            << QStringLiteral("the file is cut short: it ends at byte %1, before the end of the JPEG picture")
                   .arg(jpeg().size() - 2);
        QTest::newRow("a JPEG cut inside a segment")
            << jpeg().left(10)
            << "the file is cut short: it ends at byte 10, before the end of the JPEG picture";
        const QByteArray png = smallPng();
        // The last 12 bytes are the IEND chunk: a zero length, its type and its CRC.
        QTest::newRow("a PNG without its end")
            << png.chopped(12)
            << QStringLiteral(
                   "the file is cut short: it ends at byte %1, before the end of the PNG picture (IEND)")
                   .arg(png.size() - 12);
        // The header chunk's 13 bytes of data begin at byte 8 and reach past byte 20.
        QTest::newRow("a PNG cut inside a part") << png.left(20)
                                                 << "the file is cut short: a part of the PNG picture, 13 "
                                                    "bytes from byte 8, goes past its end at byte 20";
        QTest::newRow("a GIF cut inside its picture")
            << tinyGif().left(30)
            << "the file is cut short: it ends at byte 30, before the end of the GIF picture";
    }
    void picturesCutShortAreRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        // The cut check and the reader report the same message, and the image stays null.
        QCOMPARE(pictureCutShort(file), error);
        QImage image;
        QString refused;
        QVERIFY(!readPicture(file, image, refused));
        QCOMPARE(refused, error);
        QVERIFY(image.isNull());
    }

    void aFileCutShortIsNamed()
    {
        QFile cut(dir.filePath("cut.jpg"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(cutJpeg());
        cut.close();
        QImage image;
        QString error;
        // readPictureFile puts the path and ": " in front of the reader's message.
        QVERIFY(!readPictureFile(cut.fileName(), image, error));
        QCOMPARE(error,
                 cut.fileName() +
                     ": the file is cut short: it ends at byte 5000, before the end of the JPEG picture");
        QFile empty(dir.filePath("empty.png"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QVERIFY(!readPictureFile(empty.fileName(), image, error));
        // An empty file gets "is empty" right after the name, with no colon.
        QCOMPARE(error, empty.fileName() + " is empty");
    }

    void lyingChunkLengthsAreRefusedBeforeTheyCostMemory_data()
    {
        QTest::addColumn<QByteArray>("honest");
        QTest::addColumn<QByteArray>("lying");
        QTest::newRow("a PNG") << smallPng() << withLyingChunk(smallPng());
        QTest::newRow("a PNG inside an icon")
            << iconHolding(smallPng()) << iconHolding(withLyingChunk(smallPng()));
    }
    void lyingChunkLengthsAreRefusedBeforeTheyCostMemory()
    {
        QFETCH(QByteArray, honest);
        QFETCH(QByteArray, lying);
        QImage image;
        QString error;
        // The honest PNG, bare or inside the icon, is read first, so the later refusal comes from
        // the lying length alone.
        QVERIFY2(readPicture(honest, image, error), qPrintable(error));
        QCOMPARE(image.size(), QSize(2, 2));
        // Measured after the honest read: since the peak only rises, any growth past this point
        // comes from reading the lying file.
        const qint64 before = peakMemory();
        image = QImage();
        QVERIFY(!readPicture(lying, image, error));
        QVERIFY(!error.isEmpty());
        QVERIFY(image.isNull());
        // The chunk claims 1.5 GB; reading the file must not have taken anything like it.
        QVERIFY2(peakMemory() - before < 256 * 1024 * 1024,
                 qPrintable(QString::number(peakMemory() - before)));
    }

    void lyingPixelOffsetGivesAtMostItsOwnSize()
    {
        QByteArray file = handMadeBmp({"#.", ".#"}, Black, White);
        qToLittleEndian<quint32>(0x7FFFFFF0, file.data() + 10);
        QImage image;
        QString error;
        // The offset points past the file. Either outcome passes: a refusal with an error, or an
        // image of the header's 2 x 2.
        if (readPicture(file, image, error))
            QCOMPARE(image.size(), QSize(2, 2));
        else
            QVERIFY(!error.isEmpty());
    }

    void savedFilesAreAtomicAndReported()
    {
        QString error;
        // The 5 x 3 pattern takes 5 bits a row, padded to one 4-byte word.
        QVERIFY(saveBitmapFile(toMonoBitmap(patternImage(5, 3)), dir.filePath("a.bmp"), error));
        // What is saved is what a program image carries: each 4-byte row used in its first byte
        // only, the rest zeros.
        QFile saved(dir.filePath("a.bmp"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QCOMPARE(bytes, bitmapFileData(toMonoBitmap(patternImage(5, 3))));
        // Row r's bytes 1 to 3 start at 62 + 4r + 1 and must be zeros.
        for (int row = 0; row < 3; ++row)
            QCOMPARE(bytes.mid(62 + row * 4 + 1, 3), QByteArray(3, '\0'));
        QVERIFY(
            !saveBitmapFile(toMonoBitmap(patternImage(5, 3)), dir.filePath("no/such/folder/a.bmp"), error));
        // On failure the error names the file.
        QVERIFY(error.contains("a.bmp"));
        QImage read;
        QVERIFY(!readPictureFile(dir.filePath("missing.bmp"), read, error));
        QVERIFY(error.contains("missing.bmp"));
    }

    void imageMagickAgreesWithOurFiles()
    {
        const QString identify = QStandardPaths::findExecutable("identify");
        const QString convert = QStandardPaths::findExecutable("convert");
        if (identify.isEmpty() || convert.isEmpty())
            QSKIP("ImageMagick is not installed");
        const QImage pattern = patternImage(21, 5);
        const QString ours = dir.filePath("ours.bmp");
        QString error;
        QVERIFY(saveBitmapFile(toMonoBitmap(pattern), ours, error));
        // identify's %w %h %z print width, height and bit depth: ImageMagick must see 21 x 5 at 1
        // bit.
        QCOMPARE(Run(identify, {"-format", "%w %h %z", ours}).trimmed(), QString("21 5 1"));
        // The same pixels, as ImageMagick lists them.
        const QStringList listed =
            Run(convert, {ours, "-depth", "8", "txt:"}).split('\n', Qt::SkipEmptyParts);
        int checked = 0;
        for (const QString& line : listed) {
            const QRegularExpressionMatch m =
                QRegularExpression("^(\\d+),(\\d+): .*#([0-9A-F]{6})").match(line);
            if (!m.hasMatch())
                continue;
            const QRgb expected = pattern.pixel(m.captured(1).toInt(), m.captured(2).toInt());
            QCOMPARE(m.captured(3) == "000000", expected == Black);
            ++checked;
        }
        // 21 * 5 = 105: every pixel must have been listed and checked.
        QCOMPARE(checked, 21 * 5);

        // ImageMagick's own 1-bit files, with either palette order, read with the right colours.
        const QString pgm = dir.filePath("pattern.png");
        QVERIFY(pattern.save(pgm));
        // Negating twice keeps the pixels as they are, while negating once inverts them; the two
        // runs let ImageMagick write its own 1-bit BMP3 files.
        for (const QStringList& palette : {QStringList{"-negate", "-negate"}, QStringList{"-negate"}}) {
            const QString theirs = dir.filePath("theirs.bmp");
            QStringList arguments{pgm};
            arguments << palette << "-type"
                      << "bilevel"
                      << "BMP3:" + theirs;
            Run(convert, arguments);
            QImage read;
            QVERIFY2(readPictureFile(theirs, read, error), qPrintable(error));
            const bool negated = palette.size() == 1;
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 21; ++x)
                    QCOMPARE(read.pixel(x, y) == Black, (pattern.pixel(x, y) == Black) != negated);
        }
    }
};

QTEST_GUILESS_MAIN(TstBitmapFile)
#include "tst_bitmapfile.moc"
