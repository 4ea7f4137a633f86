// "Send file": one program step shown on the display at once, against the simulated installation
// on virtual time.

#include "brokenpictures.h"
#include "programstep.h"
#include "serialbench.h"
#include "stepshow.h"
#include "systemlayout.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace lumetra;
using namespace lumetra::programs;
using namespace lumetra::testing;

namespace {

// Bench pairs the serial bench with a temporary folder and a 2 x 1 layout; write returns the
// file's full path, or an empty string if it could not be written, so callers can check it.
struct Bench : SerialBench {
    QTemporaryDir dir;
    config::SystemLayout layout;
    StepShow show{guard, clock, layout, prompter};

    Bench()
    {
        layout.SetColumnCount(2);
        layout.SetRowCount(1);
        layout.AutoNumberLines(config::SystemLayout::LeftToRight);
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return file.fileName();
    }
};

// 16 x 2: the top row's left half black, everything else white.
QImage halfBlackTopRow()
{
    // Format_RGB32 gives plain black and white pixels; only x 0 to 7 of row 0 are set black.
    QImage picture(16, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 0; x < 8; ++x)
        picture.setPixel(x, 0, qRgb(0, 0, 0));
    return picture;
}

} // namespace

class TstStepShow : public QObject {
    Q_OBJECT

private slots:
    void theImageStepStream_data()
    {
        QTest::addColumn<ProgramStep>("step");
        QTest::addColumn<QByteArray>("header");
        // The literals are split so that the hex escape does not take in the digits that follow,
        // and the length 8 is given so the embedded zero bytes are kept.
        QTest::newRow("immediate, cancel") << ProgramStep{"a.bmp", 5, 0, true, 3}
                                           << QByteArray("B\x00\x05"
                                                         "031\x00\x10",
                                                         8);
        QTest::newRow("300 s, to top, speed 9, keep") << ProgramStep{"a.bmp", 300, 3, false, 9}
                                                      << QByteArray("B\x01\x2C"
                                                                    "39\xFF\x00\x10",
                                                                    8);
    }
    void theImageStepStream()
    {
        QFETCH(ProgramStep, step);
        QFETCH(QByteArray, header);
        // The picture's top row comes first, a set bit for each black (lit) pixel, each row padded
        // to four bytes; the count covers the header and the rows.
        const QByteArray rows("\xFF\x00\x00\x00"
                              "\x00\x00\x00\x00",
                              8);
        QCOMPARE(StepShow::imageStepStream(halfBlackTopRow(), step), header + rows);
    }

    void anImageStepGoesToTheStepMemory()
    {
        Bench b;
        QVERIFY(halfBlackTopRow().save(b.dir.filePath("logo.bmp"), "BMP"));
        const ProgramStep step{"logo.bmp", 7, 2, true, 4};
        // An image step goes into memory area 2 alone; nothing is written to area 0, and the guard
        // is free afterwards.
        QVERIFY(b.show.Show(b.dir.filePath("logo.bmp"), step));
        QCOMPARE(b.show.failure(), StepShow::Failure::None);
        QCOMPARE(b.peer.state.memoryAreas.value(2), StepShow::imageStepStream(halfBlackTopRow(), step));
        QVERIFY(!b.peer.state.memoryAreas.contains(0));
        QCOMPARE(b.sa.Address, -1);
        QVERIFY(!b.guard.Busy());
    }

    void aTextStepGoesOutCellByCell()
    {
        Bench b;
        // The page's lines are looked up through the layout's slots; each cell line arrives padded
        // with spaces to 8 characters.
        const QString page = b.write("hello.txt", "\xA7L0_0_0=HELLO\r\n\xA7L1_0_1=WORLD\r\n");
        QVERIFY(b.show.Show(page, ProgramStep{"hello.txt"}));
        QCOMPARE(b.show.failure(), StepShow::Failure::None);
        const QMap<int, QByteArray>& lines = b.peer.state.lines;
        QCOMPARE(lines.value(b.layout.slot(0, 0).CellLine[0]), QByteArray("HELLO   "));
        QCOMPARE(lines.value(b.layout.slot(1, 0).CellLine[1]), QByteArray("WORLD   "));
        // Every cell of the page goes, the empty ones blank.
        QCOMPARE(lines.value(b.layout.slot(1, 0).CellLine[3]), QByteArray("        "));
        // A text step uses no memory area.
        QVERIFY(b.peer.state.memoryAreas.isEmpty());
    }

    void nothingIsSentForNoPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        QTest::newRow("missing text page") << "gone.txt" << QByteArray();
        QTest::newRow("missing image page") << "gone.bmp" << QByteArray();
        // A file that is neither .txt nor .bmp, and a .TXT in capitals, are not taken as pages.
        QTest::newRow("another kind of file") << "photo.jpg" << QByteArray("\xFF\xD8\xFF");
        QTest::newRow("extension in capitals") << "PAGE.TXT" << QByteArray("\xA7L0_0_0=X\r\n");
        QTest::newRow("no text page inside") << "junk.txt" << QByteArray("\x01\x02 not a page\r\n");
    }
    void nothingIsSentForNoPage()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        Bench b;
        // For the missing cases no file is written at all.
        if (!bytes.isEmpty())
            QVERIFY(!b.write(name, bytes).isEmpty());
        // Only the unreadable text page gets a message; the other cases fail without one.
        if (name == QLatin1String("junk.txt"))
            b.prompter.expectMessage(QStringLiteral("junk.txt is not a text page"));
        QVERIFY(!b.show.Show(b.dir.filePath(name), ProgramStep{name}));
        QCOMPARE(b.show.failure(), StepShow::Failure::File);
        // Nothing goes to the serial line and the port is never opened when the file is refused.
        QVERIFY(b.serial.writes.isEmpty());
        QCOMPARE(b.serial.openCalls, 0);
    }

    void aBrokenPictureIsReported()
    {
        Bench b;
        const QString path = b.write("broken.bmp", "BM this is no bitmap");
        // The message begins with the file's full path.
        b.prompter.expectMessageStartingWith(path);
        QVERIFY(!b.show.Show(path, ProgramStep{"broken.bmp"}));
        QCOMPARE(b.show.failure(), StepShow::Failure::Picture);
        QVERIFY(b.serial.writes.isEmpty());
    }

    // Qt's reader would make these up into pictures and the display would show invented rows.
    void aPictureCutShortIsNotShown_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // The expected reason gives the size the bitmap's header claims, in pixels and bytes,
        // beside the file's real length.
        QTest::newRow("cut after 100 of 382 bytes") << cutBitmap()
                                                    << "the file is cut short: the bitmap's header claims 64 "
                                                       "x 40 pixels of 1 bit, 382 bytes in all, but the "
                                                       "file has 100 bytes";
        QTest::newRow("a header that claims 20000 x 3000 in 162 bytes")
            << lyingBitmap()
            << "the file is cut short: the bitmap's header claims 20000 x 3000 pixels of 1 bit, 7500062 "
               "bytes in all, "
               "but the file has 162 bytes";
    }
    void aPictureCutShortIsNotShown()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        Bench b;
        const QString path = b.write("cut.bmp", bytes);
        b.prompter.expectMessage(path + ": " + reason);
        QVERIFY(!b.show.Show(path, ProgramStep{"cut.bmp"}));
        QCOMPARE(b.show.failure(), StepShow::Failure::Picture);
        QVERIFY(b.serial.writes.isEmpty());
    }

    void aStepWithoutLinkIsReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("text") << "a.txt";
        QTest::newRow("image") << "a.bmp";
    }
    void aStepWithoutLinkIsReported()
    {
        QFETCH(QString, name);
        Bench b;
        // Both files are written, so the step reaches the link and the failure is Link rather than
        // File.
        QVERIFY(!b.write("a.txt", "\xA7L0_0_0=X\r\n").isEmpty());
        QVERIFY(halfBlackTopRow().save(b.dir.filePath("a.bmp"), "BMP"));
        b.serial.openResult = 5;
        b.prompter.expectMessageStartingWith(QStringLiteral("Check serial port"));
        QVERIFY(!b.show.Show(b.dir.filePath(name), ProgramStep{name}));
        QCOMPARE(b.show.failure(), StepShow::Failure::Link);
        QVERIFY(!b.guard.Busy());
    }
};

QTEST_GUILESS_MAIN(TstStepShow)
#include "tst_stepshow.moc"
