/*
 * Checks how SignFace turns a SignState into a 192 by 16 bitmap. It covers which cell shows which
 * line, double-height enlargement, blinking and scrolling over time, image memory drawn over text,
 * and a face built from unreadable input. Each test builds its state from twoDisplays, sets lines,
 * styles or memory, renders at a chosen time in milliseconds and reads glyphs or pixels back.
 */
#include "configurationrecord.h"
#include "fingerprintfont.h"
#include "signface.h"

#include <QTest>

using namespace lumetra;
using namespace lumetra::sim;
using lumetra::testing::glyphAt;
using lumetra::testing::textAt;

namespace {

// Two displays side by side; the first shows lines 1..4, the second (double height) line 5.
SignState twoDisplays()
{
    device::ConfigurationRecord layout;
    layout.Columns = 2;
    layout.Rows = 1;
    for (int cell = 0; cell < 4; ++cell)
        layout.SlotLine[cell][0] = 1 + cell;
    layout.SlotDim[1] = 2;
    layout.SlotLine[0][1] = 5;
    SignState state;
    state.configuration = device::EncodeConfiguration(layout);
    return state;
}

} // namespace

class TstSignFace : public QObject {
    Q_OBJECT
    const SignFace face{testing::fingerprintFont()};

private slots:
    void cellsShowTheirLines()
    {
        SignState state = twoDisplays();
        state.lines[1] = "HELLO";
        state.lines[4] = "\xA7OE";
        state.temperature = -3;
        const QImage bitmap = face.render(state, 0);
        QCOMPARE(bitmap.size(), QSize(192, 16));
        QCOMPARE(textAt(bitmap, 0, 0, 8), QByteArray("HELLO   "));
        QCOMPARE(glyphAt(bitmap, 48, 0), -1); // line 2 was never sent
        // The temperature field becomes a space, -3, the 0xF8 degree glyph and C, padded to the
        // six characters read here.
        QCOMPARE(textAt(bitmap, 48, 8, 6), QByteArray(" -3\xF8"
                                                      "C "));
        QVERIFY(!face.animated(state));
    }

    void doubleHeightDisplaysAreEnlarged()
    {
        SignState state = twoDisplays();
        state.lines[5] = "BIG";
        // Halving the second display to 48 by 8 turns double-size text back into normal glyphs
        // that textAt can read.
        const QImage module = face.render(state, 0).copy(96, 0, 96, 16).scaled(48, 8);
        QCOMPARE(textAt(module, 0, 0, 3), QByteArray("BIG"));
    }

    void blinkingLinesGoDarkEveryOtherHalfSecond()
    {
        SignState state = twoDisplays();
        state.lines[2] = "ON";
        state.lineStyles[2] = {true, 1};
        QVERIFY(face.animated(state));
        QCOMPARE(textAt(face.render(state, 0), 48, 0, 2), QByteArray("ON"));
        // Half a blink period in, the line is dark; after a whole period it shows again.
        QCOMPARE(glyphAt(face.render(state, SignFace::BlinkHalfMs), 48, 0), -1);
        QCOMPARE(textAt(face.render(state, 2 * SignFace::BlinkHalfMs), 48, 0, 2), QByteArray("ON"));
    }

    void scrollingRowsRunFromTheRightEdge()
    {
        SignState state = twoDisplays();
        state.lines[1] = "UNDER";
        state.lines[128] = "RUN";
        QVERIFY(face.animated(state));
        // 60 pixels in, the text starts 60 pixels from the right edge and hides the cell below.
        const QImage bitmap = face.render(state, 60 * SignFace::ScrollStepMs);
        // Each ScrollStepMs moves the text one pixel left, so after 60 steps it begins at x 192 -
        // 60 = 132.
        QCOMPARE(textAt(bitmap, 192 - 60, 0, 3), QByteArray("RUN"));
        QCOMPARE(glyphAt(bitmap, 0, 0), -1);
    }

    void imageMemoryIsDrawnOnTop()
    {
        SignState state = twoDisplays();
        // Rows of 192 pixels are 24 bytes: the first pixel of the top row and the last of the second.
        QByteArray memory(2 * 24, '\0');
        // 0x80 is the leftmost pixel of a byte and 0x01 the rightmost; a set bit draws black.
        memory[0] = char(0x80);
        memory[24 + 23] = char(0x01);
        state.memoryAreas[0] = memory;
        const QImage bitmap = face.render(state, 0);
        QCOMPARE(bitmap.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(bitmap.pixel(1, 0), qRgb(255, 255, 255));
        QCOMPARE(bitmap.pixel(191, 1), qRgb(0, 0, 0));
        QCOMPARE(bitmap.pixel(191, 2), qRgb(255, 255, 255));
    }

    void anUnreadableConfigurationStillGivesAFace()
    {
        SignState state;
        // Three 0xFF bytes give no usable layout, yet 5000-character lines and a double-height row
        // rendered at a late time must still give an image.
        state.configuration = QByteArray(3, '\xFF');
        state.lines[1] = QByteArray(5000, 'X');
        state.lines[137] = QByteArray(5000, 'Y');
        state.lineStyles[137] = {false, 2};
        const QImage bitmap = face.render(state, 123456);
        QVERIFY(!bitmap.isNull());
        // picture draws the same face four times as wide.
        QCOMPARE(face.picture(state, 0).width(), bitmap.width() * 4);
    }
};

QTEST_GUILESS_MAIN(TstSignFace)
#include "tst_signface.moc"
