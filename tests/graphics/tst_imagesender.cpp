/*
 * Tests the image sender and the picture conversions it relies on. FromEditor turns editor
 * pictures into one-bit bitmaps, ToEditor turns them back, bitmap files are saved, read, centred
 * and checked, and pictures are sent over a simulated serial link into the peer's image memory.
 * Each test builds its own Bench, whose sender shares the bench's guard and prompter. The prompter
 * is given the message a failing send must show before the send, and the bench's serial records
 * its writes so a test can check that nothing went out. Files go into a temporary directory owned
 * by the test object.
 */
#include "bitmapfile.h"
#include "brokenpictures.h"
#include "editorpicture.h"
#include "imagesender.h"
#include "serialbench.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lumetra;
using namespace lumetra::graphics;
using namespace lumetra::testing;

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);

// A serial bench with a sender wired to its guard and prompter; imageMemory reads what the
// simulated peer holds in the sender's image area.
struct Bench : SerialBench {
    ImageSender sender{guard, prompter};

    QByteArray imageMemory() const { return peer.state.memoryAreas.value(ImageSender::ImageArea); }
};

// An editor picture of the given size with every pixel unlit, in the 24-bit format that editor
// results are compared against.
QImage surface(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(QColor::fromRgb(UnlitColor));
    return picture;
}

// Reads pixel x of row y from packed one-bit rows, with the leftmost pixel in the top bit: x = 9
// with a stride of 24 is byte y * 24 + 1 with mask 0x80 >> 1 = 0x40.
bool rowBit(const QByteArray& rows, int stride, int x, int y)
{
    return quint8(rows[y * stride + x / 8]) & (0x80 >> (x % 8));
}

} // namespace

class TstImageSender : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // An all-unlit picture saves as an all-white one-bit file, and reading it back whole and not
    // reversed gives the same picture, so unlit and white map to each other both ways.
    void darkGreyPicturesAreSavedWhiteAndComeBackDarkGrey()
    {
        const QImage grey = surface(192, 32);
        const QString path = dir.filePath("grey.bmp");
        QString error;
        QVERIFY(saveBitmapFile(FromEditor(grey, false), path, error));
        QImage file;
        QVERIFY(readPictureFile(path, file, error));
        QCOMPARE(file.depth(), 1);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 192; ++x)
                QCOMPARE(file.pixel(x, y), White);
        QCOMPARE(ToEditor(file, {}, {192, 32}, true, false), grey);
    }

    // Only the exact LitColor becomes black in a file; a channel one off either way counts as
    // unlit. With the second argument true the two colours swap, and a null picture stays null.
    void onlyExactlyTheLitColourIsLit()
    {
        QImage picture = surface(3, 1);
        picture.setPixel(0, 0, LitColor);
        picture.setPixel(1, 0, qRgb(254, 0, 0));
        picture.setPixel(2, 0, qRgb(255, 0, 1));
        const QImage file = FromEditor(picture, false);
        QCOMPARE(file.pixel(0, 0), Black);
        QCOMPARE(file.pixel(1, 0), White);
        QCOMPARE(file.pixel(2, 0), White);
        const QImage toDisplay = FromEditor(picture, true);
        QCOMPARE(toDisplay.pixel(0, 0), White);
        QCOMPARE(toDisplay.pixel(1, 0), Black);
        QVERIFY(FromEditor(QImage(), true).isNull());
    }

    // With whole false, a white source pixel leaves the surface pixel as it was, lit here, so only
    // black source pixels change the result.
    void toEditorOverlaysOnlyLitPixels_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QList<QRgb>>("expected"); // for source black, white over a lit surface pixel
        QTest::newRow("whole") << true << false << QList<QRgb>{LitColor, UnlitColor};
        QTest::newRow("whole reversed") << true << true << QList<QRgb>{UnlitColor, LitColor};
        QTest::newRow("lit only") << false << false << QList<QRgb>{LitColor, LitColor};
    }
    void toEditorOverlaysOnlyLitPixels()
    {
        QFETCH(bool, whole);
        QFETCH(bool, reverse);
        QFETCH(QList<QRgb>, expected);
        QImage source(2, 1, QImage::Format_RGB32);
        source.setPixel(0, 0, Black);
        source.setPixel(1, 0, White);
        QImage current = surface(3, 1);
        current.fill(QColor::fromRgb(LitColor));
        // The source is 2 pixels wide but the target is 3, so column 2 has no source pixel under
        // it.
        const QImage result = ToEditor(source, current, {3, 1}, whole, reverse);
        QCOMPARE(result.format(), QImage::Format_RGB888);
        QCOMPARE(result.pixel(0, 0), expected[0]);
        QCOMPARE(result.pixel(1, 0), expected[1]);
        // Beyond the source the picture is as over a white source pixel.
        QCOMPARE(result.pixel(2, 0), whole ? expected[1] : LitColor);
        // A null source over a null current picture still gives a picture of the size asked for,
        // unlit at (1, 1).
        QCOMPARE(ToEditor({}, {}, {2, 2}, true, false).pixel(1, 1), UnlitColor);
    }

    // A 192 x 32 picture packs into 32 rows of 24 bytes, top row first, and only the two lit
    // corners set bits.
    void aPictureGoesTopRowFirstToTheImageMemory()
    {
        Bench b;
        QImage picture = surface(192, 32);
        picture.setPixel(0, 0, LitColor);    // top left
        picture.setPixel(191, 31, LitColor); // bottom right
        QVERIFY(b.sender.sendPicture(picture));
        const QByteArray rows = b.imageMemory();
        QCOMPARE(rows.size(), 32 * 24);
        QVERIFY(rowBit(rows, 24, 0, 0));
        QVERIFY(!rowBit(rows, 24, 1, 0));
        QVERIFY(rowBit(rows, 24, 191, 31));
        // The two corner bits lie in different bytes, so exactly two bytes are nonzero and the
        // other 766 are zero.
        QCOMPARE(rows.count('\0'), 32 * 24 - 2);
        // Every unit takes it.
        const device::DecodedFrame first = device::decodeFrame(b.serial.writes.first().bytes);
        QCOMPARE(first.address, -1);
    }

    // A 100 x 20 file on a 192 x 32 display is placed at ((192 - 100) / 2, (32 - 20) / 2) = (46,
    // 6), so its corners land at (46, 6) and (145, 25).
    void aMonochromeFileIsCentred()
    {
        QImage file(100, 20, QImage::Format_Mono);
        file.setColorTable({Black, White});
        // fill(1) sets every pixel to index 1, which is white, before the two corners are set to
        // index 0.
        file.fill(1);
        file.setPixel(0, 0, 0); // black, the lit ink of a file
        file.setPixel(99, 19, 0);
        const QString path = dir.filePath("small.bmp");
        QString error;
        QVERIFY(saveBitmapFile(file, path, error));
        Bench b;
        QVERIFY(b.sender.sendBitmapFile(path, {192, 32}, false));
        const QByteArray rows = b.imageMemory();
        QCOMPARE(rows.size(), 768);
        // Flip only: the file's black stays a clear bit, its white a set bit, top row first.
        QVERIFY(!rowBit(rows, 24, 46, 6));
        QVERIFY(rowBit(rows, 24, 45, 6));
        QVERIFY(rowBit(rows, 24, 47, 6));
        QVERIFY(!rowBit(rows, 24, 145, 25));
        // Reversed: ink and paper swap.
        Bench r;
        QVERIFY(r.sender.sendBitmapFile(path, {192, 32}, true));
        QVERIFY(rowBit(r.imageMemory(), 24, 46, 6));
        QVERIFY(!rowBit(r.imageMemory(), 24, 45, 6));
    }

    void centringRoundsTowardZero()
    {
        // The picture is three columns wider than the display. With left at -1 it covers every
        // display column, and its three rows fill rows 14 to 16; everything outside shows white.
        QImage wide(195, 3, QImage::Format_RGB32);
        wide.fill(Qt::black);
        const QImage centred = ImageSender::centredOnDisplay(wide, {192, 32});
        // left = (192 - 195) / 2 = -1, top = (32 - 3) / 2 = 14
        QCOMPARE(centred.pixel(0, 14), Black);
        QCOMPARE(centred.pixel(191, 16), Black);
        QCOMPARE(centred.pixel(0, 13), White);
        QCOMPARE(centred.pixel(0, 17), White);
    }

    void picturesThatAreNotMonochromeAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // after the file's path and ": "
        QImage colour(10, 10, QImage::Format_RGB888);
        colour.fill(Qt::black);
        // A readable colour bitmap gets no message naming its path, only the request for a
        // monochrome file.
        QTest::newRow("24-bit bitmap") << "colour.bmp" << bitmapFileData(colour) << QString();
        // A file that is no whole picture is named, with what is wrong with it.
        QTest::newRow("not a picture") << "text.bmp" << QByteArray("hello") << "not a picture";
        QTest::newRow("truncated header")
            << "cut.bmp" << bitmapFileData(toMonoBitmap(colour)).left(20)
            << "the file is cut short: it ends at byte 20, inside the bitmap's header of 54 bytes";
        QTest::newRow("cut after its header")
            << "short.bmp" << cutBitmap()
            << "the file is cut short: the bitmap's header claims 64 x 40 pixels of 1 bit, 382 bytes in all, "
               "but the file has 100 bytes";
        QTest::newRow("a header that lies")
            << "lying.bmp" << lyingBitmap()
            << "the file is cut short: the bitmap's header claims 20000 x 3000 pixels of 1 bit, 7500062 "
               "bytes in all, but the file has 162 bytes";
    }
    // Every refusal happens before anything is written to the serial link, and each is recorded as
    // a picture failure.
    void picturesThatAreNotMonochromeAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        Bench b;
        // The expected message is set before the send that must show it.
        b.prompter.expectMessage(message.isEmpty() ? "Select a monochrome file"
                                                   : file.fileName() + ": " + message);
        QVERIFY(!b.sender.sendBitmapFile(file.fileName(), {192, 32}, false));
        QVERIFY(b.serial.writes.isEmpty());
        QCOMPARE(b.sender.failure(), ImageSender::Failure::Picture);
    }

    // A zero-length file gets its own message, its path followed by " is empty", and nothing is
    // sent.
    void anEmptyFileIsRefused()
    {
        QFile file(dir.filePath("empty.bmp"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Bench b;
        b.prompter.expectMessage(file.fileName() + " is empty");
        QVERIFY(!b.sender.sendBitmapFile(file.fileName(), {192, 32}, false));
        QVERIFY(b.serial.writes.isEmpty());
    }

    void theWholeFileIsSent()
    {
        // The fixture the cut ones come from is a whole picture, sent as any other.
        QFile file(dir.filePath("whole.bmp"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 382 bytes is the size the cut fixture's header claims, so this copy is complete.
        QCOMPARE(file.write(monoBitmap382()), 382);
        file.close();
        Bench b;
        QVERIFY(b.sender.sendBitmapFile(file.fileName(), {192, 32}, false));
        QCOMPARE(b.imageMemory().size(), 768);
    }

    void failuresAreNamed()
    {
        Bench silent;
        // With no responder the peer never answers, so the send fails for lack of a reply, and the
        // guard must be left not busy afterwards.
        silent.serial.responder = nullptr;
        silent.prompter.expectMessage("Communication error");
        QVERIFY(!silent.sender.sendPicture(surface(192, 32)));
        QVERIFY(!silent.guard.Busy());
        QCOMPARE(silent.sender.failure(), ImageSender::Failure::Reply);

        Bench empty;
        empty.prompter.expectMessage("Load an image");
        // A null picture is refused before any write.
        QVERIFY(!empty.sender.sendPicture(QImage()));
        QVERIFY(empty.serial.writes.isEmpty());
        QCOMPARE(empty.sender.failure(), ImageSender::Failure::Picture);

        Bench closed;
        // With an open result of 5 the send fails as a link failure, and the message starts with
        // "Check serial port".
        closed.serial.openResult = 5;
        closed.prompter.expectMessageStartingWith("Check serial port");
        QVERIFY(!closed.sender.sendPicture(surface(192, 32)));
        QCOMPARE(closed.sender.failure(), ImageSender::Failure::Link);
    }
};

QTEST_GUILESS_MAIN(TstImageSender)
#include "tst_imagesender.moc"
