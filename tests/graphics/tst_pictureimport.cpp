// The picture import: fitting, placing, colour reduction and the files it refuses.

#include "bitmapfile.h"
#include "brokenpictures.h"
#include "pictureimport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstring>

using namespace lumetra::graphics;

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Yellow = qRgb(255, 255, 0);

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A row of the given colours, one pixel each.
QImage rowOf(const QList<QRgb>& colours)
{
    QImage image(int(colours.size()), 1, QImage::Format_RGB32);
    for (int x = 0; x < colours.size(); ++x)
        image.setPixel(x, 0, colours[x]);
    return image;
}

// Returns the path whether or not the write happened, so the result can be passed straight to
// Open.
QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// The display size is set before the picture is loaded, because the fitting and centring are
// worked out against the display.
PictureImport importOn(QSize display, const QImage& picture)
{
    PictureImport import;
    import.setDisplay(display);
    import.load(picture);
    return import;
}

} // namespace

class TstPictureImport : public QObject {
    Q_OBJECT

private slots:
    void openedPicturesAreFittedAndCentred_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("fitted");
        QTest::addColumn<QPoint>("offset");
        // Doubled twice; a third doubling (320 x 64) no longer fits.
        QTest::newRow("40 x 8 is enlarged") << QSize(40, 8) << QSize(160, 32) << QPoint(16, 0);
        // Halved four times: 500 x 250, 250 x 125, 125 x 62, 62 x 31.
        QTest::newRow("1000 x 500 is reduced") << QSize(1000, 500) << QSize(62, 31) << QPoint(65, 0);
        QTest::newRow("the display's size stays") << QSize(192, 32) << QSize(192, 32) << QPoint(0, 0);
        // 10 x 10 doubles to 20 x 20 but not to 40 x 40, which is taller than 32. It is centred at
        // ((192 - 20) / 2, (32 - 20) / 2) = (86, 6).
        QTest::newRow("a square doubles while both sides fit")
            << QSize(10, 10) << QSize(20, 20) << QPoint(86, 6);
        // 300 is wider than 192, so the picture halves to 150 x 5 and sits at ((192 - 150) / 2,
        // (32 - 5) / 2) = (21, 13), rounded down.
        QTest::newRow("too wide: halved though its height fits")
            << QSize(300, 10) << QSize(150, 5) << QPoint(21, 13);
        QTest::newRow("a centre with odd margins rounds down")
            << QSize(191, 31) << QSize(191, 31) << QPoint(0, 0);
    }
    void openedPicturesAreFittedAndCentred()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, fitted);
        QFETCH(QPoint, offset);
        QTemporaryDir dir;
        const QString path = dir.filePath("picture.png");
        QVERIFY(filled(source, Black).save(path));
        PictureImport import;
        import.setDisplay({192, 32});
        QString error;
        QVERIFY2(import.Open(path, error), qPrintable(error));
        QCOMPARE(import.pictureSize(), fitted);
        // The size delta is the change in width from the source in pixels: 40 enlarged to 160
        // gives 120, and a reduction gives a negative delta.
        QCOMPARE(import.sizeDelta(), fitted.width() - source.width());
        QCOMPARE(import.offset(), offset);

        // The composed picture: black where the picture landed, white around it.
        const QImage composed = import.Redraw();
        QCOMPARE(composed.size(), QSize(192, 32));
        // One bit a pixel, whatever the source's format.
        QCOMPARE(composed.depth(), 1);
        const QRect placed(offset, fitted);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 192; ++x)
                QCOMPARE(composed.pixel(x, y), placed.contains(x, y) ? Black : White);
    }

    // Thresholds redraw the picture last resampled; a new picture of the same size is the new one.
    void aNewPictureOfTheSameSizeReplacesTheOneBefore()
    {
        PictureImport import = importOn({192, 32}, filled({40, 8}, Black));
        QCOMPARE(import.Redraw().pixel(20, 10), Black);
        import.setRedThreshold(0);
        QCOMPARE(import.Redraw().pixel(20, 10), White);
        import.setRedThreshold(PictureImport::DefaultThreshold);
        QCOMPARE(import.Redraw().pixel(20, 10), Black);
        import.load(filled({40, 8}, White));
        QCOMPARE(import.pictureSize(), QSize(160, 32));
        QCOMPARE(import.Redraw().pixel(20, 10), White);
    }

    // The extension is refused in lower and upper case alike.
    void videosAreRefusedAndThePictureStays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("clip.avi") << "clip.avi";
        QTest::newRow("upper case") << "CLIP.AVI";
    }
    void videosAreRefusedAndThePictureStays()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        PictureImport import = importOn({192, 32}, filled({40, 8}, Black));
        import.Move(PictureImport::Right, 7);
        QString error;
        QVERIFY(!import.Open(WriteFile(dir.filePath(name), "RIFF....AVI LIST"), error));
        // This refusal gives the message alone, with no path before it.
        QCOMPARE(error, QStringLiteral("Formato non supportato"));
        QCOMPARE(import.source().size(), QSize(40, 8));
        QCOMPARE(import.pictureSize(), QSize(160, 32));
        QCOMPARE(import.offset(), QPoint(23, 0));
    }

    void badPicturesGiveAMessageAndLoadNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray good = bitmapFileData(filled({4, 2}, Black));
        QByteArray empty = good;
        // Bytes 18 and 22 of a bitmap file hold its width and height as little-endian 32-bit
        // numbers. Zero gives a 0 x 0 picture and 200000 a giant one.
        qToLittleEndian<qint32>(0, empty.data() + 18);
        qToLittleEndian<qint32>(0, empty.data() + 22);
        QByteArray giant = good;
        qToLittleEndian<qint32>(200000, giant.data() + 18);
        qToLittleEndian<qint32>(200000, giant.data() + 22);
        QTest::newRow("0 x 0") << empty;
        QTest::newRow("truncated") << good.left(30);
        QTest::newRow("a giant header") << giant;
        QTest::newRow("not a picture") << QByteArray("hello, world");
        // Qt's readers take these for pictures, made up of what memory held or grey.
        QTest::newRow("a 1-bit bitmap cut after its header") << lumetra::testing::cutBitmap();
        QTest::newRow("a header that claims 20000 x 3000") << lumetra::testing::lyingBitmap();
        QTest::newRow("a JPEG cut to 5000 bytes") << lumetra::testing::cutJpeg();
        QTest::newRow("empty") << QByteArray();
    }
    // A failed open leaves a fresh import unloaded with a null redraw, and an import that already
    // holds a picture keeps it. In either case the message names the file.
    void badPicturesGiveAMessageAndLoadNothing()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = WriteFile(dir.filePath("bad.bmp"), file);
        PictureImport fresh;
        fresh.setDisplay({192, 32});
        QString error;
        QVERIFY(!fresh.Open(path, error));
        QVERIFY(error.contains(QStringLiteral("bad.bmp")));
        QVERIFY(!fresh.loaded());
        QVERIFY(fresh.Redraw().isNull());

        PictureImport used = importOn({192, 32}, filled({40, 8}, Black));
        QVERIFY(!used.Open(path, error));
        QCOMPARE(used.source().size(), QSize(40, 8));
    }

    // A large picture is decoded reduced, but fitted and placed by the size its file gives it:
    // 6000 x 3000 is halved seven times to 46 x 23, as when it was decoded whole.
    void largePicturesAreDecodedReducedAndFittedAsWhole_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("colour: reduced while decoded") << int(QImage::Format_RGB888);
        QTest::newRow("grey: decoded whole, then reduced") << int(QImage::Format_Grayscale8);
    }
    void largePicturesAreDecodedReducedAndFittedAsWhole()
    {
        QFETCH(int, format);
        QTemporaryDir dir;
        const QString path = dir.filePath("large.png");
        {
            // White with its left half black (zero bytes in either format): a file of a few kilobytes.
            QImage picture(6000, 3000, QImage::Format(format));
            picture.fill(Qt::white);
            for (int y = 0; y < picture.height(); ++y)
                std::memset(picture.scanLine(y), 0, size_t(3000 * picture.depth() / 8));
            QVERIFY(picture.save(path));
        }
        PictureImport import;
        import.setDisplay({192, 32});
        QString error;
        QVERIFY2(import.Open(path, error), qPrintable(error));
        // sourceSize gives the size in the file, while source() is the reduced decoded picture,
        // within ImportDecodeSide on each side.
        QCOMPARE(import.sourceSize(), QSize(6000, 3000));
        QVERIFY(import.source().width() <= ImportDecodeSide && import.source().height() <= ImportDecodeSide);
        QCOMPARE(import.pictureSize(), QSize(46, 23));
        QCOMPARE(import.sizeDelta(), 46 - 6000);
        // ((192 - 46) / 2, (32 - 23) / 2) = (73, 4).
        QCOMPARE(import.offset(), QPoint(73, 4));

        // Black on the left half of the placed picture, white on its right half and around it.
        const QImage composed = import.Redraw();
        QCOMPARE(composed.size(), QSize(192, 32));
        const QRect placed(QPoint(73, 4), QSize(46, 23));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 192; ++x) {
                const bool black = composed.pixel(x, y) == Black;
                if (!placed.contains(x, y))
                    QVERIFY2(!black, qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
                else if (x < 73 + 22) // clear of the blended edge between the halves
                    QVERIFY2(black, qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
                else if (x > 73 + 24)
                    QVERIFY2(!black, qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
            }
        }
    }

    // A picture over a limit is refused before it is decoded, or when its reader would need more
    // memory than it may take, with the limit it is over; the picture loaded before stays.
    void picturesOverTheLimitsAreRefusedNamingThem_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("says");
        const QString over =
            QStringLiteral("the picture is too large to import: at most 64 megapixels and 20000 "
                           "pixels a side (it is %1)");
        // Each side is under 20000 here, so only the pixel count is over the limit.
        QTest::newRow("over 64 megapixels")
            << QSize(8001, 8000) << int(QImage::Format_Mono) << over.arg(QStringLiteral("8001 x 8000"));
        // Only 40002 pixels, but one side is over 20000.
        QTest::newRow("over 20000 pixels a side")
            << QSize(20001, 2) << int(QImage::Format_RGB32) << over.arg(QStringLiteral("20001 x 2"));
        // 16 bits a channel come out in 8 bytes a pixel and are decoded whole: 112 MB.
        QTest::newRow("decoded whole, over the memory it may take")
            << QSize(4000, 3500) << int(QImage::Format_RGBX64)
            << QStringLiteral(
                   "the picture is too large to import: at most 12 megapixels for a picture of this "
                   "kind (it is 4000 x 3500)");
    }
    void picturesOverTheLimitsAreRefusedNamingThem()
    {
        QFETCH(QSize, size);
        QFETCH(int, format);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath("huge.png");
        {
            QImage picture(size, QImage::Format(format));
            // A mono image is given a colour table before it is filled with white and saved.
            if (picture.format() == QImage::Format_Mono)
                picture.setColorTable({Black, White});
            picture.fill(Qt::white);
            QVERIFY(picture.save(path));
        }
        PictureImport import = importOn({192, 32}, filled({40, 8}, Black));
        QString error;
        QVERIFY(!import.Open(path, error));
        // The message is the path, ": ", then the limit and the picture's size. The 40 x 8 picture
        // loaded before keeps its 160 x 32 fitting.
        QCOMPARE(error, path + QStringLiteral(": ") + says);
        QCOMPARE(import.source().size(), QSize(40, 8));
        QCOMPARE(import.pictureSize(), QSize(160, 32));
    }

    void centreRestoresThePlaceAfterMoves()
    {
        PictureImport import = importOn({192, 32}, filled({40, 8}, Black));
        import.Move(PictureImport::Right, 5);
        QCOMPARE(import.offset(), QPoint(21, 0));
        import.Move(PictureImport::Down, 3);
        QCOMPARE(import.offset(), QPoint(21, 3));
        import.Move(PictureImport::Left, 30);
        // Left 30 goes past the display's edge to a negative offset; moves are not held inside the
        // display.
        QCOMPARE(import.offset(), QPoint(-9, 3));
        import.Move(PictureImport::Up, 10);
        QCOMPARE(import.offset(), QPoint(-9, -7));
        // Moved off the edge: only the part left on the display shows.
        const QImage moved = import.Redraw();
        // The 160 x 32 picture at (-9, -7) covers display columns 0 to 150 and rows 0 to 24; the
        // pixels beyond those are white.
        QCOMPARE(moved.pixel(0, 0), Black);
        QCOMPARE(moved.pixel(150, 24), Black);
        QCOMPARE(moved.pixel(151, 0), White);
        QCOMPARE(moved.pixel(0, 25), White);
        import.Move(PictureImport::Centre, 50);
        // Centre ignores the step and puts the picture back at (16, 0).
        QCOMPARE(import.offset(), QPoint(16, 0));
    }

    void theStepIsTheTrackBarsValueBelowItsMaximum_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("step");
        // Values 1 to 98 are used as steps as they are. The maximum 99, anything above it and
        // anything below 1 give a step of 1.
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("7") << 7 << 7;
        QTest::newRow("98") << 98 << 98;
        QTest::newRow("99, the maximum") << 99 << 1;
        QTest::newRow("beyond") << 150 << 1;
        QTest::newRow("negative") << -4 << 1;
    }
    void theStepIsTheTrackBarsValueBelowItsMaximum()
    {
        QFETCH(int, value);
        QFETCH(int, step);
        QCOMPARE(PictureImport::Step(value), step);
        PictureImport import = importOn({192, 32}, filled({40, 8}, Black));
        import.Move(PictureImport::Right, value);
        import.Move(PictureImport::Up, value);
        // Right and then up by the same step from the centred (16, 0).
        QCOMPARE(import.offset(), QPoint(16 + step, -step));
    }

    void sizeChangesKeepTheProportionAndOnePixel()
    {
        PictureImport import = importOn({192, 32}, filled({40, 8}, Black));
        import.changeSize(+1);
        QCOMPARE(import.sizeDelta(), 121);
        QCOMPARE(import.pictureSize(), QSize(161, 32));
        for (int k = 0; k < 6; ++k)
            import.changeSize(-1);
        // Six steps down from 161 give 155 wide and 155 / 5 = 31 high.
        QCOMPARE(import.pictureSize(), QSize(155, 31));
        // The offset stays until the picture is centred again.
        QCOMPARE(import.offset(), QPoint(16, 0));
        import.Move(PictureImport::Centre);
        // ((192 - 155) / 2, (32 - 31) / 2) = (18, 0).
        QCOMPARE(import.offset(), QPoint(18, 0));
        for (int k = 0; k < 400; ++k)
            import.changeSize(-1);
        // However many steps down, the picture stops at 1 x 1 and never vanishes.
        QCOMPARE(import.pictureSize(), QSize(1, 1));
        // That single pixel is drawn at the offset, black like its source.
        QCOMPARE(import.Redraw().pixel(import.offset()), Black);
    }

    void monochromeCutsAtTheThreshold_data()
    {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QString>(
            "expected"); // '#' black, '.' white, for grey levels 0, 100, 126, 127, 200, 255
        // A grey strictly below the threshold is black, so at 127 the levels 0, 100 and 126 are
        // black and 127 is not.
        QTest::newRow("127") << 127 << false << "###...";
        QTest::newRow("127 reversed") << 127 << true << "...###";
        QTest::newRow("0: nothing is darker") << 0 << false << "......";
        QTest::newRow("255: all but white") << 255 << false << "#####.";
        QTest::newRow("101") << 101 << false << "##....";
        QTest::newRow("101 reversed") << 101 << true << "..####";
    }
    void monochromeCutsAtTheThreshold()
    {
        QFETCH(int, threshold);
        QFETCH(bool, reverse);
        QFETCH(QString, expected);
        QList<QRgb> greys;
        for (int level : {0, 100, 126, 127, 200, 255})
            greys.append(qRgb(level, level, level));
        // A 6 x 1 picture cannot double on a 6 x 1 display, so each grey keeps a pixel of its own.
        PictureImport import = importOn({6, 1}, rowOf(greys));
        import.setRedThreshold(threshold);
        import.setReverse(reverse);
        const QImage composed = import.Redraw();
        QCOMPARE(composed.format(), QImage::Format_Mono);
        for (int x = 0; x < 6; ++x)
            QCOMPARE(composed.pixel(x, 0) == Black, expected[x] == QLatin1Char('#'));
    }

    void redGreenTakesEachChannelAtItsThreshold_data()
    {
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QList<QRgb>>("expected");
        // Sources: dark, red only, green only, both, red just below, green just below.
        QTest::newRow("plain") << false << QList<QRgb>{Black, Red, Green, Yellow, Black, Red};
        QTest::newRow("reversed") << true << QList<QRgb>{Yellow, Green, Red, Black, Yellow, Green};
    }
    void redGreenTakesEachChannelAtItsThreshold()
    {
        QFETCH(bool, reverse);
        QFETCH(QList<QRgb>, expected);
        // With red at 100 and green at 150, a channel at or above its threshold is lit in that
        // colour, so 99 and 149 fall just short. Blue plays no part.
        const QList<QRgb> sources{qRgb(10, 10, 200),   qRgb(100, 10, 0), qRgb(10, 150, 0),
                                  qRgb(100, 150, 255), qRgb(99, 10, 0),  qRgb(100, 149, 0)};
        PictureImport import = importOn({6, 1}, rowOf(sources));
        import.setColourMode(PictureImport::RedGreen);
        import.setRedThreshold(100);
        import.setGreenThreshold(150);
        import.setReverse(reverse);
        const QImage composed = import.Redraw();
        // In this mode the redraw has 24 bits a pixel rather than one.
        QCOMPARE(composed.depth(), 24);
        for (int x = 0; x < 6; ++x)
            QCOMPARE(composed.pixel(x, 0), expected[x]);
    }

    void fullColourKeepsTheColours()
    {
        PictureImport import = importOn({4, 2}, rowOf({qRgb(12, 34, 56), qRgb(200, 100, 0)}));
        import.setColourMode(PictureImport::FullColour);
        import.setReverse(true);
        // 2 x 1 doubles once to 4 x 2; the nearest colours stay exact at the corners' centres.
        QCOMPARE(import.pictureSize(), QSize(4, 2));
        const QImage composed = import.Redraw();
        QCOMPARE(composed.pixel(0, 0), qRgb(12, 34, 56));
        QCOMPARE(composed.pixel(3, 1), qRgb(200, 100, 0));
    }

    void transparentPartsAreWhite()
    {
        // Pixel 0 is fully transparent and pixel 1 opaque, though both have black colour channels;
        // the transparent one must come out white.
        QImage picture(2, 1, QImage::Format_ARGB32);
        picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
        picture.setPixel(1, 0, qRgba(0, 0, 0, 255));
        PictureImport import = importOn({2, 1}, picture);
        const QImage composed = import.Redraw();
        QCOMPARE(composed.pixel(0, 0), White);
        QCOMPARE(composed.pixel(1, 0), Black);
    }
};

QTEST_GUILESS_MAIN(TstPictureImport)
#include "tst_pictureimport.moc"
