// lumetra-cli render and the simulated sign's face, as real processes.

#include "bitmapfile.h"
#include "brokenpictures.h"
#include "connectionsettings.h"
#include "editorpicture.h"
#include "eventloopclock.h"
#include "faceprobe.h"
#include "imagesender.h"
#include "ledlookimage.h"
#include "operationguard.h"
#include "prompter.h"
#include "signprocess.h"
#include "systemlayout.h"
#include "tglmod.h"
#include "tgrafici.h"
#include "tncomm32.h"
#include "tsa.h"
#include "virtualclock.h"
#include "visfile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::testing;

namespace {

// A 3 x 2 sign whose middle display of the top row is double height.
config::SystemLayout threeByTwo()
{
    // The layout's size fixes every size the render tests expect: three displays of 96 dots across
    // make 288, two rows of 16 make 32, so a render of this layout is 288 x 32.
    config::SystemLayout layout;
    layout.SetColumnCount(3);
    layout.SetRowCount(2);
    layout.AutoNumberLines(config::SystemLayout::LeftToRight);
    // Set after AutoNumberLines, so the numbering runs on the plain 3 x 2 grid; the render and
    // import tests then expect the page to keep its 288 x 32 size with this display enlarged
    // inside it.
    layout.slot(1, 0).Dim = 2;
    return layout;
}

// The literal is split after the second-row "\xA7" because a hex escape goes on through every hex
// digit, so "\xA7BBLINK" would swallow the B letters into the escape; the other escapes are
// followed by letters that are not hex digits.
const QByteArray Page = "\xA7L0_0_0=LUMETRA\r\n\xA7L1_0_0=BIG\r\n\xA7L2_0_1=\xA7O4\r\n\xA7L0_1_2=\xA7"
                        "BBLINK 1\r\n"
                        "\xA7L2_1_3=\xA7OB\r\n\xA7S131=\xA7H1\xA7TScroll";

// Prompts fail the test: nothing here should have to tell the user anything.
class NoPrompts : public device::Prompter {
public:
    // QFAIL records the failure and then does a plain return, which compiles here only because
    // message returns void.
    void message(const QString& text) override { QFAIL(qPrintable("unexpected message: " + text)); }
    // This one must hand back an Answer, so QFAIL's bare return cannot be used; the question is
    // logged and answered No, and the test goes on.
    Answer question(const QString& text, bool) override
    {
        qWarning("unexpected question: %s", qPrintable(text));
        return Answer::No;
    }
    // File choices and text input get no answer: an empty path, and std::nullopt from input.
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&) override { return {}; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
};

// The program's engines on the serial line of a simulated sign (the LAN's pauses would make the
// test slow).
struct SerialProgram {
    // Members are built in declaration order, so clock and serial must stay above sa and glmod,
    // whose initialisers take them, and sa and glmod above guard, and guard and prompter above
    // sender; reordering would hand an object a member not yet constructed.
    device::EventLoopClock clock;
    device::TNComm32 serial;
    device::TSA sa{clock, &serial, nullptr};
    device::TGLMOD glmod{clock, &serial, nullptr};
    device::OperationGuard guard{sa, glmod};
    NoPrompts prompter;
    graphics::ImageSender sender{guard, prompter};

    // Only the port device is set, to the sign's pseudo-terminal path; every other setting keeps
    // its default, and the link is opened here, before any sender call.
    explicit SerialProgram(const QString& device)
    {
        device::ConnectionSettings settings;
        settings.PortDevice = device;
        guard.connectLink(settings);
    }
};

} // namespace

// Each slot starts its own sign process or works on files in its own temporary folder, so the
// slots share no state and can run in any order.
class TstE2eGraphics : public QObject {
    Q_OBJECT

private slots:
    // The row test's steps light one LED row of every display on the face: row 5, then from 16 on
    // round to row 1.
    void rowTestStepsShowOnTheFace()
    {
        QTemporaryDir dir;
        const QString face = dir.filePath("face.png");
        SignProcess sign({"--pty", "--face", face});
        QVERIFY(sign.started());
        // The face before any command; each later face is read by nextFace against the one before
        // it.
        const QImage blank(face);
        const CliRun five = runCli(
            {"--serial", sign.serial(), "test", "rows", "--from", "5", "--steps", "1", "--speed", "100"});
        QCOMPARE(five.out, QStringLiteral("row 5\n"));
        const QImage row5 = nextFace(face, blank);
        // Row 5 is image row 4 since rows count from 1 and pixels from 0; x 0 and x 191 are the
        // first and last columns of the 192 dot face, so the row must cross both displays.
        for (int y = 0; y < 16; ++y)
            QVERIFY(Lit(row5, 0, y) == (y == 4) && Lit(row5, 191, y) == (y == 4));
        const CliRun round = runCli(
            {"--serial", sign.serial(), "test", "rows", "--from", "16", "--steps", "2", "--speed", "100"});
        // From row 16 two steps give row 16 then row 1: after the last of 16 rows the test starts
        // again at the top.
        QCOMPARE(round.out, QStringLiteral("row 16\nrow 1\n"));
        const QImage row1 = nextFace(face, row5);
        // Row 1 lit at y 0, and neither row 16 (y 15) from the step before nor row 5 (y 4) left
        // lit.
        QVERIFY(Lit(row1, 50, 0) && !Lit(row1, 50, 15) && !Lit(row1, 50, 4));
    }

    void renderDrawsWhatThePreviewDraws()
    {
        QTemporaryDir dir;
        const QString page = WriteFile(dir.filePath("page.txt"), Page);
        const QString vis = dir.filePath("sign.vis");
        QVERIFY(config::VisFile::save(vis, threeByTwo()));
        const QString out = dir.filePath("page.bmp");
        // The fixed --at moment is the one the virtual clock below is given, so anything on the
        // page drawn from the time comes out the same in both pictures.
        const CliRun run = runCli({"--data-dir", dir.path(), "render", page, "--config", vis, "--out", out,
                                   "--at", "2026-12-13 21:07:45"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QImage written;
        QString error;
        QVERIFY2(graphics::readPictureFile(out, written, error), qPrintable(error));
        // Depth 1: the render writes a one-bit picture, so a dot is either black or white.
        QCOMPARE(written.depth(), 1);

        // The same page drawn here, as the program preview draws it.
        VirtualClock clock;
        clock.start = QDateTime(QDate(2026, 12, 13), QTime(21, 7, 45));
        // The data folder passed here is where the LED font is looked for; the next line stops the
        // test with a clear message if it is not found.
        graphics::TGrafici grafici(dir.path(), clock);
        QVERIFY2(!grafici.font().isEmpty(), "the LED font is not beside the programs");
        grafici.setGeometry(threeByTwo());
        QImage expected;
        grafici.RenderTextPage(expected, page);
        // Enlarging comes after rendering, as the preview does it, with the heights taken from the
        // same layout.
        grafici.EnlargeBigModules(expected, graphics::heightsOf(threeByTwo()));
        QCOMPARE(written.size(), QSize(288, 32));
        int lit = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 288; ++x) {
                // The preview marks a lit dot with any colour but white, the written file with
                // black, so the two are compared through this one bool.
                const bool shouldBeLit = expected.pixel(x, y) != qRgb(255, 255, 255);
                QCOMPARE(written.pixel(x, y) == qRgb(0, 0, 0), shouldBeLit);
                lit += shouldBeLit;
            }
        }
        // More than 200 lit dots, so two blank pictures cannot pass the comparison by matching
        // each other.
        QVERIFY(lit > 200);

        const QString png = dir.filePath("page.png");
        QCOMPARE(runCli({"--data-dir", dir.path(), "render", page, "--config", vis, "--out", png}).exitCode,
                 0);
        // A PNG output is drawn four times larger each way: 288 x 32 becomes 1152 x 128.
        QCOMPARE(QImage(png).size(), QSize(288 * 4, 32 * 4));
    }

    void renderRefusesBadInput_data()
    {
        // PAGE, VIS and OUT are placeholders the test swaps for real paths in its temporary
        // folder.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        QTest::newRow("a time that is no time")
            << QStringList{"PAGE", "--config", "VIS", "--out", "OUT", "--at", "2026-13-45 10:00:00"}
            << "--at takes";
        QTest::newRow("no configuration") << QStringList{"PAGE", "--out", "OUT"} << "--config is missing";
        // The configuration file given where the page should be.
        QTest::newRow("not a text page")
            << QStringList{"VIS", "--config", "VIS", "--out", "OUT"} << "is not a text page";
        QTest::newRow("not a configuration")
            << QStringList{"PAGE", "--config", "PAGE", "--out", "OUT"} << "not a configuration file";
        // An absolute path with no OUT in it, so the swap leaves it as it is and the write must
        // fail.
        QTest::newRow("a folder that does not exist")
            << QStringList{"PAGE", "--config", "VIS", "--out", "/nonexistent/x.bmp"} << "Cannot write";
    }
    void renderRefusesBadInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString vis = dir.filePath("sign.vis");
        QVERIFY(config::VisFile::save(vis, threeByTwo()));
        // replaceInStrings swaps substrings within each argument, so a placeholder inside a longer
        // argument would be swapped too.
        arguments.replaceInStrings("PAGE", WriteFile(dir.filePath("page.txt"), Page));
        arguments.replaceInStrings("VIS", vis);
        arguments.replaceInStrings("OUT", dir.filePath("out.bmp"));
        const CliRun run = runCli(QStringList{"--data-dir", dir.path(), "render"} + arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        // Every refusal exits 2 and leaves no output file behind.
        QVERIFY(!QFileInfo::exists(dir.filePath("out.bmp")));
    }

    void picturesSentShowOnTheFace()
    {
        QTemporaryDir dir;
        const QString face = dir.filePath("face.png");
        SignProcess sign({"--pty", "--face", face});
        QVERIFY(sign.started());
        const QImage blank(face);
        SerialProgram program(sign.serial());

        // A picture drawn on the surface: a lit 3 x 2 block at (10, 4) of the 192 x 16 display.
        QImage surface(192, 16, QImage::Format_RGB888);
        // 192 x 16 is the simulated sign's face of two displays of 96 x 16; the block covers x 10
        // to 12 and y 4 to 5.
        surface.fill(QColor::fromRgb(graphics::UnlitColor));
        for (int y = 4; y < 6; ++y)
            for (int x = 10; x < 13; ++x)
                surface.setPixel(x, y, graphics::LitColor);
        QVERIFY(program.sender.sendPicture(surface));
        const QImage drawn = nextFace(face, blank);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 192; ++x)
                QCOMPARE(Lit(drawn, x, y), x >= 10 && x < 13 && y >= 4 && y < 6);

        // A 1-bit file of 4 x 2, reversed so that its black ink is lit, centred at (94, 7).
        QImage file(4, 2, QImage::Format_Mono);
        // Index 0 is black and index 1 white, so fill(1) makes white paper and the two setPixel
        // calls put black ink at (0, 0) and (3, 1).
        file.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        file.fill(1);
        file.setPixel(0, 0, 0);
        file.setPixel(3, 1, 0);
        QString error;
        QVERIFY(graphics::saveBitmapFile(file, dir.filePath("small.bmp"), error));
        // Centring 4 x 2 on 192 x 16 puts the corner at ((192 - 4) / 2, (16 - 2) / 2) = (94, 7),
        // so the ink lands at (94, 7) and (97, 8).
        QVERIFY(program.sender.sendBitmapFile(dir.filePath("small.bmp"), {192, 16}, true));
        // Read against the previous face, so a face still showing the block does not count as the
        // new one.
        const QImage centred = nextFace(face, drawn);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 192; ++x)
                QCOMPARE(Lit(centred, x, y), (x == 94 && y == 7) || (x == 97 && y == 8));
    }

    void importMakesAPictureAnImagePage_data()
    {
        QTest::addColumn<bool>("reverse");
        QTest::newRow("plain") << false;
        QTest::newRow("reversed") << true;
    }
    void importMakesAPictureAnImagePage()
    {
        QFETCH(bool, reverse);
        QTemporaryDir dir;
        const QString vis = dir.filePath("sign.vis");
        QVERIFY(config::VisFile::save(vis, threeByTwo()));
        // 48 x 10, the left half black: doubled once to 96 x 20 on the 288 x 32 display, centred at 96, 6.
        QImage picture(48, 10, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 24; ++x)
                picture.setPixel(x, y, qRgb(0, 0, 0));
        const QString png = dir.filePath("picture.png");
        QVERIFY(picture.save(png));
        const QString out = dir.filePath("page.bmp");
        QStringList arguments{"image", "import", png, "--config", vis, "--out", out};
        if (reverse)
            arguments << "--reverse";
        const CliRun run = runCli(arguments);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));

        QImage written;
        QString error;
        QVERIFY2(graphics::readPictureFile(out, written, error), qPrintable(error));
        QCOMPARE(written.depth(), 1);
        QCOMPARE(written.size(), QSize(288, 32));
        const QRect placed(96, 6, 96, 20);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 288; ++x) {
                const bool black = written.pixel(x, y) == qRgb(0, 0, 0);
                // Outside the placed picture the page stays unlit in both cases; reversing touches
                // only the picture itself.
                if (!placed.contains(x, y))
                    QVERIFY2(!black, qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
                else if (x < 96 + 46) // clear of the blended edge between the halves
                    QCOMPARE(black, !reverse);
                else if (x > 96 + 49)
                    QCOMPARE(black, reverse);
            }
        }
    }

    void importRefusesWhatIsNoPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("says");
        QTest::newRow("a video") << "clip.avi" << QByteArray("RIFF") << "Formato non supportato";
        // Only the eight-byte PNG signature with nothing after it; the refusal need only name the
        // file.
        QTest::newRow("a damaged picture") << "bad.png" << QByteArray("\x89PNG\r\n\x1A\n", 8) << "bad.png";
        // Qt's readers make these up into pictures; the refusal names the file and the cut.
        QTest::newRow("a bitmap cut after its header")
            << "cut.bmp" << cutBitmap()
            << "cut.bmp: the file is cut short: the bitmap's header claims 64 x 40 pixels of 1 bit, 382 "
               "bytes in "
               "all, but the file has 100 bytes";
        QTest::newRow("a JPEG cut to 5000 bytes")
            << "cut.jpg" << cutJpeg()
            << "cut.jpg: the file is cut short: it ends at byte 5000, before the end of the JPEG picture";
    }
    void importRefusesWhatIsNoPicture()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString vis = dir.filePath("sign.vis");
        QVERIFY(config::VisFile::save(vis, threeByTwo()));
        const QString out = dir.filePath("page.bmp");
        const CliRun run = runCli(
            {"image", "import", WriteFile(dir.filePath(name), content), "--config", vis, "--out", out});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(out));
    }

    // The page is written in the kind of picture its name's extension names, or not at all.
    void importWritesTheKindItsNameNames_data()
    {
        QTest::addColumn<QString>("name");
        // A test row with an empty start is one the program must refuse.
        QTest::addColumn<QByteArray>("start"); // of the file written; empty when refused
        QTest::addColumn<QString>("says");
        // Each written file must begin with its kind's signature: BM for a bitmap, the PNG
        // signature, and the JPEG start of image bytes.
        QTest::newRow("a bitmap") << "page.bmp" << QByteArray("BM") << QString();
        QTest::newRow("a PNG") << "page.png" << QByteArray("\x89PNG", 4) << QString();
        QTest::newRow("a JPEG") << "page.jpeg" << QByteArray("\xFF\xD8\xFF", 3) << QString();
        QTest::newRow("a kind no picture is written as")
            << "page.xyz" << QByteArray()
            << "Cannot write DIR/page.xyz: no picture is written as .xyz (.bmp, .png, .jpg ... are)";
        QTest::newRow("no extension") << "page" << QByteArray()
                                      << "Cannot write DIR/page: the name has no extension to tell the kind "
                                         "of picture (.bmp, .png, .jpg ...)";
    }
    void importWritesTheKindItsNameNames()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString vis = dir.filePath("sign.vis");
        QVERIFY(config::VisFile::save(vis, threeByTwo()));
        QImage picture(48, 10, QImage::Format_RGB32);
        picture.fill(Qt::black);
        const QString png = dir.filePath("picture.png");
        QVERIFY(picture.save(png));
        const QString out = dir.filePath(name);
        const CliRun run = runCli({"image", "import", png, "--config", vis, "--out", out});
        if (start.isEmpty()) {
            QCOMPARE(run.exitCode, 2);
            // The whole error output is compared, with DIR swapped for the temporary folder, so
            // the message must be exact and end in one newline.
            QCOMPARE(run.err, "lumetra-cli: " + QString(says).replace("DIR", dir.path()) + "\n");
            QVERIFY(!QFileInfo::exists(out));
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QFile written(out);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Checking the first bytes shows the kind follows the extension and not one default format
        // for all names.
        QVERIFY(written.readAll().startsWith(start));
        QImage page;
        QString error;
        QVERIFY2(graphics::readPictureFile(out, page, error), qPrintable(error));
        // Whatever the kind, the page read back is the 288 x 32 of the layout.
        QCOMPARE(page.size(), QSize(288, 32));
    }

    void imageSendShowsAFileOnTheSign()
    {
        QTemporaryDir dir;
        const QString face = dir.filePath("face.png");
        SignProcess sign({"--pty", "--face", face});
        QVERIFY(sign.started());
        const QImage blank(face);
        config::SystemLayout layout; // 2 x 1 displays, as the simulated sign
        layout.SetRowCount(1);
        const QString vis = dir.filePath("sign.vis");
        QVERIFY(config::VisFile::save(vis, layout));

        QImage colour(4, 2, QImage::Format_RGB888);
        colour.fill(Qt::white);
        const QString colourFile = dir.filePath("colour.bmp");
        QVERIFY(colour.save(colourFile));
        // A colour bitmap is refused with exit 2.
        const CliRun refused =
            runCli(sign.link() + QStringList{"image", "send", colourFile, "--config", vis});
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.contains("Select a monochrome file"), qPrintable(refused.err));

        // A black 2 x 2 file, centred at (95, 7) on white paper. As it stands white is lit, so the
        // paper lights up; with --reverse only the black ink does.
        QImage file(2, 2, QImage::Format_Mono);
        file.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        // With index 0 black this makes the whole 2 x 2 file black ink; centred it sits at ((192 -
        // 2) / 2, (16 - 2) / 2) = (95, 7).
        file.fill(0);
        QString error;
        QVERIFY(graphics::saveBitmapFile(file, dir.filePath("ink.bmp"), error));
        QImage before = blank;
        // The face carries over between the two runs, so the second is read against the first and
        // must differ from it.
        for (const bool reverse : {false, true}) {
            QStringList arguments =
                sign.link() + QStringList{"image", "send", dir.filePath("ink.bmp"), "--config", vis};
            if (reverse)
                arguments << "--reverse";
            const CliRun sent = runCli(arguments);
            QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
            const QImage shown = nextFace(face, before);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 192; ++x)
                    QCOMPARE(Lit(shown, x, y), (x >= 95 && x < 97 && y >= 7 && y < 9) == reverse);
            before = shown;
        }
    }

    void theFaceShowsWhatWasSent()
    {
        QTemporaryDir dir;
        const QString face = dir.filePath("face.png");
        // Over the LAN with the sign's default installation, unlike the other sign tests, which
        // use the pseudo-terminal.
        SignProcess sign({"--lan", "0", "--face", face});
        QVERIFY(sign.started());
        QVERIFY(QFileInfo::exists(face));
        const QImage blank(face);
        // The default installation: two displays side by side, lines 1..4 on the first.
        QCOMPARE(blank.size(), QSize(192 * 4, 16 * 4));
        QCOMPARE(runCli(sign.link() + QStringList{"text", "--line", "1", "HI"}).exitCode, 0);
        QImage shown;
        // Polls every 50 ms for up to five seconds until the face file reads as an image different
        // from the blank one; a null image, as from a file not readable yet, keeps the loop going.
        for (QDeadlineTimer deadline(5000); !deadline.hasExpired() && (shown.isNull() || shown == blank);) {
            QTest::qWait(50);
            shown = QImage(face);
        }
        QVERIFY(shown != blank);
        // Cells are in dots; each one is judged by the pixel at the centre of its 4 x 4 block, x *
        // 4 + 2 and y * 4 + 2, compared with the LED look's lit colour.
        const auto litDots = [&shown](QRect cells) {
            int lit = 0;
            for (int y = cells.top(); y <= cells.bottom(); ++y)
                for (int x = cells.left(); x <= cells.right(); ++x)
                    lit += shown.pixel(x * 4 + 2, y * 4 + 2) == graphics::LedLook{}.lit.rgb();
            return lit;
        };
        QVERIFY(litDots(QRect(0, 0, 12, 8)) > 10);   // "HI" in the first cell
        // From dot column 12 to 191 over all 16 rows; only the top left 12 x 8 cells may be lit.
        QCOMPARE(litDots(QRect(12, 0, 180, 16)), 0); // nothing anywhere else
    }
};

QTEST_GUILESS_MAIN(TstE2eGraphics)
#include "tst_e2e_graphics.moc"
