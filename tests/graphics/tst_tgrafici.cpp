/*
 * Tests TGrafici, which turns a text page of marked keys into a display bitmap, and also its image
 * helpers. The page has one key per line: L keys place a value in a module's field, S keys give a
 * scroll line, and marker codes inside values pick blinking, size or computed samples. Most tests
 * build a fresh renderer with grafici(), render a page with renderTextPageData, and read the
 * characters back by pixel position through the fingerprint font's textAt and glyphAt.
 * EnlargeBigModules works on a bitmap that has already been rendered, and it relies on the
 * ScrollRow left by the last render. So the tests render first and enlarge afterwards.
 */
#include "fingerprintfont.h"
#include "scriptedprompter.h"
#include "systemlayout.h"
#include "tgrafici.h"
#include "virtualclock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumetra;
using namespace lumetra::graphics;
using lumetra::testing::glyphAt;
using lumetra::testing::textAt;

namespace {

// Lit font pixels are drawn in Ink and the rest of the page is Paper; a page drawn with no font
// stays all Paper.
const QRgb Ink = qRgb(0, 0, 0);
const QRgb Paper = qRgb(255, 255, 255);
// Blinking text is drawn in this colour, and the glyph tests also use it as a background that
// differs from Ink.
const QRgb Blink = qRgb(0, 0, 255);

// Each line ends in CR LF, and every "S:" becomes byte 0xA7, the key and code marker, so the test
// data stays ASCII: "S:L0_0_0=A" becomes 0xA7 "L0_0_0=A\r\n". A literal "S:" cannot appear in a
// value written this way.
QByteArray Page(std::initializer_list<const char*> lines)
{
    QByteArray page;
    for (const char* line : lines)
        page += QByteArray(line).replace("S:", "\xA7").append("\r\n");
    return page;
}

} // namespace

class TstTGrafici : public QObject {
    Q_OBJECT

    testing::VirtualClock clock;
    QTemporaryDir dir;

    // The renderer works on the temporary folder and the virtual clock. It uses the fingerprint
    // font so that each drawn character can be identified. The geometry is set after construction,
    // and both ImagesFolder and the bitmap size follow it: the default 2 by 2 gives 192 by 32.
    TGrafici grafici(int across = 2, int down = 2)
    {
        TGrafici g(dir.path(), clock);
        g.setFont(testing::fingerprintFont());
        g.ModulesAcross = across;
        g.ModulesDown = down;
        return g;
    }

private slots:
    void foldersAndSizeFollowTheGeometry()
    {
        TGrafici g = grafici(3, 5);
        // Each module is 96 by 16 pixels, so 3 across and 5 down give 288 by 80, and the folder
        // name carries these numbers. A renderer with no geometry set gives the 192 by 32 size.
        QCOMPARE(g.ImagesFolder(), dir.path() + "/Images_288_80/");
        QImage bitmap;
        g.renderTextPageData(bitmap, Page({"S:L0_0_0=A"}));
        QCOMPARE(bitmap.size(), QSize(288, 80));
        QCOMPARE(TGrafici(dir.path(), clock).ImagesFolder(), dir.path() + "/Images_192_32/");
    }

    // A key reads "L<column>_<row>_<field>". The module sits at column*96, row*16, and fields 0 to
    // 3 run left to right, then top to bottom. Each field is 48 by 8 pixels and holds 8 characters
    // of 6 pixels. Example: L1_0_3 starts at 96 + 48 = 144 across and 8 down.
    void fieldsLandInTheirCells_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("top left of display 0,0")
            << QByteArray("S:L0_0_0=ABC") << QPoint(0, 0) << QByteArray("ABC     ");
        QTest::newRow("field 1 is the right half")
            << QByteArray("S:L0_0_1=X") << QPoint(48, 0) << QByteArray("X       ");
        QTest::newRow("field 2 is the lower row")
            << QByteArray("S:L0_0_2=Y") << QPoint(0, 8) << QByteArray("Y       ");
        QTest::newRow("column first in the key")
            << QByteArray("S:L1_0_3=Z") << QPoint(144, 8) << QByteArray("Z       ");
        QTest::newRow("second display row")
            << QByteArray("S:L0_1_0=Q") << QPoint(0, 16) << QByteArray("Q       ");
        QTest::newRow("exactly 8 fill the field")
            << QByteArray("S:L0_0_0=12345678") << QPoint(0, 0) << QByteArray("12345678");
        // Ten characters fill field 0 and two places of field 1, and the rest of field 1 stays
        // blank, so sixteen places are compared.
        QTest::newRow("longer values run on into the next field")
            << QByteArray("S:L0_0_0=ABCDEFGHIJ") << QPoint(0, 0) << QByteArray("ABCDEFGHIJ      ");
        // The value ends at the second '=', so "CD" is never drawn.
        QTest::newRow("the value ends at a second '='")
            << QByteArray("S:L0_0_0=AB=CD") << QPoint(0, 0) << QByteArray("AB      ");
        QTest::newRow("a temperature sample with the degree glyph")
            << QByteArray("S:L0_0_0=S:OE") << QPoint(0, 0)
            << QByteArray(" +24\xF8"
                          "C  ");
        QTest::newRow("humidity sample")
            << QByteArray("S:L0_0_0=S:OH") << QPoint(0, 0) << QByteArray(" RH99%  ");
        // After 200 dashes the humidity code still takes effect: the expected text is the sample
        // repeated over four fields, 32 characters in all.
        QTest::newRow("a code far into the value counts")
            << ("S:L0_0_0=" + QByteArray(200, '-') + "S:OH") << QPoint(0, 0)
            << QByteArray(" RH99%   RH99%   RH99%   RH99%  ");
        QTest::newRow("other sign-computed codes are blank")
            << QByteArray("S:L0_0_0=S:OZ") << QPoint(0, 0) << QByteArray("        ");
        // A byte with no shape in the font is drawn blank, while another byte is drawn as a
        // different font code, compared here as \x82.
        QTest::newRow("characters without a shape are blank")
            << QByteArray("S:L0_0_0=A\xC0\xE9") << QPoint(0, 0) << QByteArray("A \x82     ");
    }
    void fieldsLandInTheirCells()
    {
        QFETCH(QByteArray, line);
        QFETCH(QPoint, origin);
        QFETCH(QByteArray, shown);
        TGrafici g = grafici();
        QImage bitmap;
        g.renderTextPageData(bitmap, Page({line.constData()}));
        QCOMPARE(textAt(bitmap, origin.x(), origin.y(), int(shown.size())), shown);
        // Nothing beyond the value's fields is drawn.
        const int after = origin.x() + int((shown.size() + 7) / 8) * 48;
        if (after < bitmap.width())
            QCOMPARE(glyphAt(bitmap, after, origin.y()), -1);
    }

    void timeAndDateComeFromTheClock()
    {
        // The clock is fixed before the renderer is built, so both codes read the same instant.
        // The time is shown zero-padded as hours:minutes:seconds, and the date as
        // day/month/two-digit year.
        clock.start = QDateTime(QDate(2026, 12, 13), QTime(7, 5, 9));
        TGrafici g = grafici();
        QImage bitmap;
        g.renderTextPageData(bitmap, Page({"S:L0_0_0=S:O4", "S:L0_0_1=S:B S:OB"}));
        QCOMPARE(textAt(bitmap, 0, 0, 8), QByteArray("07:05:09"));
        QCOMPARE(textAt(bitmap, 48, 0, 8), QByteArray("13/12/26"));
    }

    void radarShowsItsSampleSpeed()
    {
        TGrafici g = grafici();
        QImage bitmap;
        // Decimal Km/h, right aligned, no unit text.
        g.renderTextPageData(bitmap, Page({"S:L0_0_0=S:OR\x88    "}));
        // The speed is right aligned in the field's 8 places, with no unit after it.
        QCOMPARE(textAt(bitmap, 0, 0, 8), QByteArray("    51.6"));
    }

    void blinkingTextIsDrawnInTheBlinkColour()
    {
        TGrafici g = grafici();
        QImage bitmap;
        g.renderTextPageData(bitmap, Page({"S:L0_0_0=S:BHELLO"}));
        QCOMPARE(textAt(bitmap, 0, 0, 8, Blink), QByteArray("HELLO   "));
        // With Ink as the colour, glyphAt finds nothing at the first place: the whole glyph is in
        // Blink and none of it is in Ink.
        QCOMPARE(glyphAt(bitmap, 0, 0, Ink), -1);
    }

    void scrollLineAtItsRowAndSize()
    {
        TGrafici g = grafici();
        QImage bitmap;
        // S130 is 128 + 2: scroll keys count 8-pixel text rows from 128, so row 2 starts at y 16.
        // The H code sets the size and the T code starts the text.
        g.renderTextPageData(bitmap, Page({"S:L0_0_0=A", "S:S130=S:H1S:TRUN"}));
        QCOMPARE(g.ScrollRow, 2);
        QCOMPARE(textAt(bitmap, 0, 16, 3), QByteArray("RUN"));
        g.renderTextPageData(bitmap, Page({"S:S129=S:H2S:TGO"}));
        QCOMPARE(g.ScrollRow, 1);
        // Double size: every font pixel a 2 x 2 square, 12 pixels a character.
        QImage half = bitmap.copy(0, 8, 24, 16).scaled(12, 8);
        QCOMPARE(textAt(half, 0, 0, 2), QByteArray("GO"));
        g.renderTextPageData(bitmap, Page({"S:L0_0_0=A"}));
        // ScrollRow describes only the last page rendered: a page without an S key sets it to -1.
        QCOMPARE(g.ScrollRow, -1);
    }

    void bigModulesAreEnlargedUnlessTheScrollLineRunsThere()
    {
        TGrafici g = grafici();
        // Heights are indexed [column][row] for each module, where 1 is normal and 2 is big. Only
        // module column 1, row 0 is big here.
        ModuleHeights heights{};
        for (auto& column : heights)
            column.fill(1);
        heights[1][0] = 2;
        QImage bitmap;
        g.renderTextPageData(bitmap, Page({"S:L1_0_0=AB", "S:L0_0_0=CD"}));
        g.EnlargeBigModules(bitmap, heights);
        // The module's top-left field, doubled, fills the module: read it back at half size.
        const QImage module = bitmap.copy(96, 0, 96, 16).scaled(48, 8);
        QCOMPARE(textAt(module, 0, 0, 2), QByteArray("AB"));
        // Doubling turns each font pixel into a 2 by 2 square, so (97,1) repeats (96,0).
        QCOMPARE(bitmap.pixel(96, 0), bitmap.pixel(97, 1));
        QCOMPARE(textAt(bitmap, 0, 0, 2), QByteArray("CD"));

        // The scroll line on text row 1 lies in module row 0, so every module of that row, the big
        // one included, keeps its rendered picture.
        g.renderTextPageData(bitmap, Page({"S:L1_0_0=AB", "S:S129=S:H1S:TX"}));
        const QImage before = bitmap;
        g.EnlargeBigModules(bitmap, heights);
        QCOMPARE(bitmap, before);
    }

    // With 2 modules down, the text rows are 128 to 131. Keys outside that range, the extremes of
    // int included, must not wrap into it.
    void scrollKeysOutsideTheTextRowsAreNoScrollLines_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("below the first row") << QByteArray("S:S127");
        QTest::newRow("past the last row") << QByteArray("S:S138");
        QTest::newRow("the smallest number") << QByteArray("S:S-2147483648");
        QTest::newRow("the largest number") << QByteArray("S:S2147483647");
    }
    void scrollKeysOutsideTheTextRowsAreNoScrollLines()
    {
        QFETCH(QByteArray, key);
        TGrafici g = grafici();
        ModuleHeights heights{};
        for (auto& column : heights)
            column.fill(2);
        QImage bitmap;
        // The real scroll line runs on row 1; the stray key after it must not move it elsewhere.
        g.renderTextPageData(bitmap, Page({"S:S129=S:H1S:TX", (key + "=S:H1S:TY").constData()}));
        QCOMPARE(g.ScrollRow, 1);
        const QImage before = bitmap;
        g.EnlargeBigModules(bitmap, heights);
        // Module column 0, row 0 holds the scroll line, so it stays as rendered even though every
        // module is marked big, and "X" is still read at y 8.
        QCOMPARE(bitmap.copy(0, 0, 96, 16), before.copy(0, 0, 96, 16));
        QCOMPARE(textAt(bitmap, 0, 8, 1), QByteArray("X"));
    }

    void theScrollLineKeepsOnlyItsOwnModuleFromEnlarging_data()
    {
        QTest::addColumn<QByteArray>("scroll");
        QTest::addColumn<int>("keptModule");
        // There is one column and two rows. Scroll rows 128 and 129 fall in module 0, and rows 130
        // and 131 fall in module 1.
        QTest::newRow("upper row of the first module") << QByteArray("S:S128=S:TX") << 0;
        QTest::newRow("lower row of the first module") << QByteArray("S:S129=S:TX") << 0;
        QTest::newRow("upper row of the second module") << QByteArray("S:S130=S:TX") << 1;
        QTest::newRow("lower row of the second module") << QByteArray("S:S131=S:TX") << 1;
    }
    void theScrollLineKeepsOnlyItsOwnModuleFromEnlarging()
    {
        QFETCH(QByteArray, scroll);
        QFETCH(int, keptModule);
        TGrafici g = grafici(1, 2);
        ModuleHeights heights{};
        for (auto& column : heights)
            column.fill(2);
        QImage bitmap;
        // Both modules hold text in field 1 only. Enlarging a module's empty field 0 therefore
        // changes its picture, which tells an enlarged module from a kept one.
        g.renderTextPageData(bitmap, Page({"S:L0_0_1=AB", "S:L0_1_1=CD", scroll.constData()}));
        const QImage before = bitmap;
        g.EnlargeBigModules(bitmap, heights);
        for (int module = 0; module < 2; ++module) {
            const QRect area(0, module * 16, 96, 16);
            // Only the module holding the scroll line stays unchanged. The other module is
            // enlarged and so differs.
            QCOMPARE(bitmap.copy(area) == before.copy(area), module == keptModule);
        }
    }

    void missingFontDrawsBlankGlyphs()
    {
        // No font is set and FontPath names a file that does not exist. Rendering still works, and
        // every glyph and the scroll text come out blank.
        TGrafici g(dir.path(), clock);
        g.FontPath = dir.filePath("nowhere.tft");
        QImage bitmap;
        g.renderTextPageData(bitmap, Page({"S:L0_0_0=HELLO", "S:S128=S:H2S:TSCROLL"}));
        QCOMPARE(bitmap.size(), QSize(192, 32));
        QImage blank(192, 32, bitmap.format());
        blank.fill(Paper);
        QCOMPARE(bitmap, blank);
    }

    void aFontAddedLaterIsPickedUp()
    {
        QTemporaryDir empty;
        TGrafici g(empty.path(), clock);
        // The font file is absent when the first page is rendered, so "A" draws blank.
        g.FontPath = empty.filePath(ledfont::LedFont::RelativePath); // not there yet
        QImage bitmap;
        g.renderTextPageData(bitmap, Page({"S:L0_0_0=A"}));
        QCOMPARE(glyphAt(bitmap, 0, 0), -1);
        QDir().mkpath(empty.filePath("Font"));
        QFile font(empty.filePath(ledfont::LedFont::RelativePath));
        QVERIFY(font.open(QIODevice::WriteOnly));
        font.write(testing::fingerprintFont().data());
        font.close();
        // It is looked for once a page, not at every character: the page begun without it stays so.
        g.DrawGlyph(bitmap, 'B', 1, 0, 6, QColor(Paper), QColor(Ink));
        QCOMPARE(glyphAt(bitmap, 6, 0), -1);
        g.renderTextPageData(bitmap, Page({"S:L0_0_0=A"}));
        QCOMPARE(glyphAt(bitmap, 0, 0), int('A'));
    }

    void missingPageRendersNothing()
    {
        TGrafici g = grafici();
        QImage bitmap(5, 5, QImage::Format_RGB32);
        bitmap.fill(Qt::red);
        const QImage before = bitmap;
        // A missing page file leaves the bitmap as it was: it is not even resized to the display
        // size.
        g.RenderTextPage(bitmap, dir.filePath("none.txt"));
        QCOMPARE(bitmap, before);
    }

    void pageFromFileInUtf8()
    {
        TGrafici g = grafici();
        QFile file(dir.filePath("page.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The page file is read as UTF-8. Each character is converted to the font's single-byte
        // code before drawing, and those codes are compared here.
        file.write(QStringLiteral("§L0_0_0=é°\r\n").toUtf8());
        file.close();
        QImage bitmap;
        g.RenderTextPage(bitmap, file.fileName());
        QCOMPARE(textAt(bitmap, 0, 0, 2), QByteArray("\x82\xF8"));
    }

    void badPagesGiveBoundedResults_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("huge numbers")
            << Page({"S:L99999999999_5_7=A", "S:L2147483647_2147483647_3=B", "S:S99999999999=S:TX"});
        QTest::newRow("negative numbers") << Page({"S:L-1_-3_-1=A", "S:S-2147483648=S:H2S:TX"});
        QTest::newRow("scroll row outside") << Page({"S:S2147483647=S:H2S:TX"});
        QTest::newRow("100000 characters")
            << Page({("S:L0_0_0=" + QByteArray(100000, 'W')).constData(),
                     ("S:S128=S:H2S:T" + QByteArray(100000, 'W')).constData()});
        QTest::newRow("keys without numbers")
            << Page({"S:L=A", "S:L__=B", "S:S=C", "S:La_b_c=D", "=", "S:L0_0_0"});
        QTest::newRow("binary") << QByteArray("\0\xA7L\0\xFF=\xA7O4\xA7\r\r\n\xA7", 16);
    }
    void badPagesGiveBoundedResults()
    {
        QFETCH(QByteArray, page);
        TGrafici g = grafici();
        QImage bitmap;
        g.renderTextPageData(bitmap, page);
        // The only requirement is that the bitmap keeps the display size. This holds after
        // rendering and after enlarging every module as big, so nothing may write past it.
        QCOMPARE(bitmap.size(), QSize(192, 32));
        ModuleHeights heights{};
        for (auto& column : heights)
            column.fill(2);
        g.EnlargeBigModules(bitmap, heights);
        QCOMPARE(bitmap.size(), QSize(192, 32));
    }

    void glyphsAreClippedAtTheEdges()
    {
        TGrafici g = grafici();
        QImage bitmap(10, 10, QImage::Format_RGB32);
        bitmap.fill(Paper);
        // The glyph at (5,5) at size 2 runs past the 10 by 10 edge, and the one at (-7,-7) starts
        // above and to the left of it. Both must be clipped.
        g.DrawGlyph(bitmap, 'A', 2, 5, 5, QColor(Paper), QColor(Ink));
        g.DrawGlyph(bitmap, 'A', 2, -7, -7, QColor(Paper), QColor(Ink));
        // Row 2 of every glyph is lit: at size 2 it is image rows 9 and 10 (only 9 exists).
        QCOMPARE(bitmap.pixel(5, 9), Ink);
        QCOMPARE(bitmap.pixel(9, 9), Ink);
    }

    // Glyphs are painted a row span at a time in 32-bit bitmaps and pixel by pixel in the others:
    // either way exactly the pixels of the font's squares change, clipped at the edges.
    void glyphsMatchAPixelByPixelDrawing_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("size");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("transparent");
        const struct {
            const char* name;
            QImage::Format format;
        } formats[] = {{"32-bit", QImage::Format_RGB32},
                       {"premultiplied", QImage::Format_ARGB32_Premultiplied},
                       {"24-bit", QImage::Format_RGB888}};
        for (const auto& f : formats) {
            QTest::addRow("%s, inside", f.name) << int(f.format) << 1 << QPoint(3, 2) << false;
            QTest::addRow("%s, double and transparent", f.name) << int(f.format) << 2 << QPoint(1, 1) << true;
            QTest::addRow("%s, cut at the top left", f.name) << int(f.format) << 3 << QPoint(-4, -5) << false;
            QTest::addRow("%s, cut at the bottom right", f.name)
                << int(f.format) << 2 << QPoint(10, 9) << true;
        }
    }
    void glyphsMatchAPixelByPixelDrawing()
    {
        QFETCH(int, format);
        QFETCH(int, size);
        QFETCH(QPoint, at);
        QFETCH(bool, transparent);
        const ledfont::LedFont font = testing::fingerprintFont();
        // With Translate off, the code is drawn as given, with no mapping through the font's
        // table.
        const quint8 glyph = 0x2A; // row 0 alternates lit and unlit, row 1 is unlit, row 2 lit
        QImage expected(16, 14, QImage::Format(format));
        // The canvas is filled with a colour that is neither Ink nor Blink, so a pixel touched by
        // mistake shows up.
        expected.fill(QColor(10, 200, 30));
        QImage drawn = expected.copy();
        for (int row = 0; row < ledfont::LedFont::GlyphHeight; ++row) {
            for (int column = 0; column < ledfont::LedFont::GlyphWidth; ++column) {
                const bool lit = font.pixel(glyph, column, row);
                if (!lit && transparent)
                    continue;
                // Each font pixel becomes a size by size square at `at` + (column, row) * size.
                // Squares outside the canvas are skipped, lit pixels are Ink and unlit ones are
                // Blink, and with transparency unlit pixels are not painted at all.
                for (int y = at.y() + row * size; y < at.y() + (row + 1) * size; ++y)
                    for (int x = at.x() + column * size; x < at.x() + (column + 1) * size; ++x)
                        if (expected.rect().contains(x, y))
                            expected.setPixel(x, y, lit ? Ink : Blink);
            }
        }
        TGrafici g = grafici();
        g.Translate = false;
        g.Transparent = transparent;
        // DrawGlyph takes y before x.
        g.DrawGlyph(drawn, glyph, size, at.y(), at.x(), QColor(Blink), QColor(Ink));
        QCOMPARE(drawn, expected);
    }

    void prepareImageFlipsAndInverts_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("1-bit") << int(QImage::Format_Mono);
        QTest::newRow("24-bit") << int(QImage::Format_RGB888);
    }
    void prepareImageFlipsAndInverts()
    {
        QFETCH(int, format);
        // The black top row goes to the bottom and comes back white; the white row comes back black.
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Paper);
        image.setPixel(0, 0, Ink);
        image.setPixel(1, 0, Ink);
        image = image.convertToFormat(QImage::Format(format));
        // With true, PrepareImage flips the image upside down and inverts it, and it keeps the
        // image's format.
        TGrafici::PrepareImage(image, true);
        QCOMPARE(image.format(), QImage::Format(format));
        for (int x = 0; x < 2; ++x) {
            QCOMPARE(image.pixel(x, 0), Ink);
            QCOMPARE(image.pixel(x, 1), Paper);
        }
        // Only pure black turns white; every other colour turns black.
        QImage colours(3, 1, QImage::Format(format == QImage::Format_Mono ? QImage::Format_RGB888 : format));
        colours.setPixel(0, 0, Ink);
        colours.setPixel(1, 0, qRgb(1, 0, 0));
        colours.setPixel(2, 0, Paper);
        TGrafici::PrepareImage(colours, true);
        QCOMPARE(colours.pixel(0, 0), Paper);
        QCOMPARE(colours.pixel(1, 0), Ink);
        QCOMPARE(colours.pixel(2, 0), Ink);

        QImage plain(1, 2, QImage::Format_RGB32);
        plain.setPixel(0, 0, Ink);
        plain.setPixel(0, 1, qRgb(1, 2, 3));
        // With false, the image is only flipped: the colours stay as they were.
        TGrafici::PrepareImage(plain, false);
        QCOMPARE(plain.pixel(0, 0), qRgb(1, 2, 3));
        QCOMPARE(plain.pixel(0, 1), Ink);
    }

    void saveImageAsAsksANameInTheImagesFolder()
    {
        TGrafici g = grafici();
        QImage image(4, 2, QImage::Format_Mono);
        image.fill(1);
        testing::ScriptedPrompter prompter;
        prompter.expectInput("File", "Write a name", QStringLiteral("logo"));
        // The name offered is "Image_1", and ".bmp" is added to the typed name unless it is
        // already there.
        const QString path = g.SaveImageAs(image, prompter);
        QCOMPARE(path, g.ImagesFolder() + "logo.bmp");
        QCOMPARE(prompter.inputInitials, QStringList{"Image_1"});
        QVERIFY(QFile::exists(path));

        prompter.expectInput("File", "Write a name", QStringLiteral("logo.bmp"));
        prompter.expectQuestion("Write in the existing file?", device::Prompter::Answer::No);
        // An existing file brings the question. Answering No, or cancelling the name (nullopt),
        // gives an empty path and writes nothing, while Yes gives the same path again.
        QCOMPARE(g.SaveImageAs(image, prompter), QString());
        prompter.expectInput("File", "Write a name", QStringLiteral("logo"));
        prompter.expectQuestion("Write in the existing file?", device::Prompter::Answer::Yes);
        QCOMPARE(g.SaveImageAs(image, prompter), path);
        prompter.expectInput("File", "Write a name", std::nullopt);
        QCOMPARE(g.SaveImageAs(image, prompter), QString());
    }

    void newProgramFileTakesTheNextFreeName()
    {
        TGrafici g = grafici();
        QDir().mkpath(g.ImagesFolder());
        for (const char* name : {"Program_1.prg", "Program_2.prg"}) {
            QFile file(g.ImagesFolder() + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        testing::ScriptedPrompter prompter;
        prompter.expectInput("File", "Write a name", QStringLiteral("Program_3"));
        // Numbers already taken in the images folder are skipped, so Program_3 is offered. The
        // chosen file is created empty.
        const QString path = g.NewProgramFile(prompter);
        QCOMPARE(prompter.inputInitials, QStringList{"Program_3"});
        QCOMPARE(path, g.ImagesFolder() + "Program_3.prg");
        QCOMPARE(QFileInfo(path).size(), 0);
    }
};

// Runs the tests with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstTGrafici)
#include "tst_tgrafici.moc"
