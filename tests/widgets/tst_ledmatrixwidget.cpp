// The LED widget lights the dots of the sign's font: each character through the Windows-1252
// character map to its glyph, placed in its 6 x 8 cell.

#include "ledfont.h"
#include "ledmatrixwidget.h"

#include <QtTest>

using namespace lumetra;
using widgets::LedMatrixWidget;

namespace {

// A font in which every glyph has its own shape (glyph 32 excepted, which is blank), with the
// cell's eighth byte set so that a widget drawing it would show.
ledfont::LedFont syntheticFont()
{
    QByteArray data(ledfont::LedFont::FileSize, '\0');
    for (int glyph = 0; glyph < ledfont::LedFont::GlyphCount; ++glyph) {
        if (glyph == 32)
            continue;
        for (int row = 0; row < ledfont::LedFont::GlyphBytes; ++row)
            data[glyph * ledfont::LedFont::GlyphBytes + row] =
                char(row == 7 ? 0xFF : (glyph * 7 + row * 13 + 5) & 0x3F);
    }
    return ledfont::LedFont(data);
}

// True when the widget lights exactly the dots of `glyph` in character cell (column, row) and
// nothing else; says where it differs.
bool lightsOnly(const LedMatrixWidget& widget, const ledfont::LedFont& font, int glyph, int column, int row)
{
    for (int y = 0; y < widget.rows() * LedMatrixWidget::DotsDown; ++y) {
        for (int x = 0; x < widget.columns() * LedMatrixWidget::DotsAcross; ++x) {
            const int cx = x - column * LedMatrixWidget::DotsAcross;
            const int cy = y - row * LedMatrixWidget::DotsDown;
            const bool inCell =
                cx >= 0 && cx < LedMatrixWidget::DotsAcross && cy >= 0 && cy < LedMatrixWidget::DotsDown;
            const bool expected =
                glyph >= 0 && inCell && cy < ledfont::LedFont::GlyphHeight && font.pixel(glyph, cx, cy);
            if (widget.isLit(x, y) != expected) {
                qWarning("dot (%d, %d) is %s", x, y, expected ? "dark" : "lit");
                return false;
            }
        }
    }
    return true;
}

} // namespace

class TestLedMatrixWidget : public QObject {
    Q_OBJECT

private slots:
    void characterLightsItsGlyph_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("glyph"); // -1: nothing lit
        QTest::newRow("digit 8") << "8" << int('8');
        QTest::newRow("capital A") << "A" << int('A');
        QTest::newRow("e acute") << QStringLiteral("\u00E9") << 130;
        QTest::newRow("degree") << QStringLiteral("\u00B0") << 248;
        QTest::newRow("euro (Windows-1252 only)") << QStringLiteral("\u20AC") << 238;
        QTest::newRow("field marker: blank") << QStringLiteral("\u00A7") << -1;
        QTest::newRow("delete: blank") << QStringLiteral("\u007F") << -1;
        QTest::newRow("space") << " " << -1;
    }
    void characterLightsItsGlyph()
    {
        QFETCH(QString, character);
        QFETCH(int, glyph);
        const ledfont::LedFont font = syntheticFont();
        QVERIFY(!font.isBlank('8'));
        LedMatrixWidget widget(font);
        widget.setShape(3, 2);
        // The second row's second cell; the first row is empty.
        widget.setLines({QString(), QStringLiteral(" ") + character});
        QVERIFY(lightsOnly(widget, font, glyph, 1, 1));
    }

    void textIsCutAtTheWidth()
    {
        const ledfont::LedFont font = syntheticFont();
        LedMatrixWidget widget(font);
        widget.setShape(1, 1);
        widget.setLines({QStringLiteral("8A")});
        QVERIFY(lightsOnly(widget, font, '8', 0, 0));
    }

    void withoutAFontNothingLights()
    {
        LedMatrixWidget widget;
        widget.setShape(2, 1);
        widget.setLines({QStringLiteral("88")});
        QVERIFY(lightsOnly(widget, ledfont::LedFont(), -1, 0, 0));

        // A font given later redraws the text already shown.
        const ledfont::LedFont font = syntheticFont();
        widget.setLedFont(font);
        widget.setShape(1, 1);
        QVERIFY(lightsOnly(widget, font, '8', 0, 0));
    }

    void paintsRoundDotsCentred_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("origin"); // the top left of the dots, 10 pixels apart
        // One cell of 6 x 8 dots inside a one-pixel frame.
        QTest::newRow("exact") << QSize(62, 82) << QPoint(1, 1);
        QTest::newRow("wider") << QSize(262, 82) << QPoint(101, 1);
        QTest::newRow("taller") << QSize(62, 182) << QPoint(1, 51);
    }
    void paintsRoundDotsCentred()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, origin);
        const ledfont::LedFont font = syntheticFont();
        LedMatrixWidget widget(font);
        widget.setShape(1, 1);
        widget.setLines({QStringLiteral("8")});
        const QColor low(0x20, 0x00, 0x00);
        const QColor high(0xF0, 0x40, 0x10);
        widget.setColors(low, high);
        widget.resize(size);
        QCOMPARE(widget.sizeForPitch(10), QSize(62, 82));
        const QImage shot = widget.grab().toImage();
        for (int y = 0; y < LedMatrixWidget::DotsDown; ++y)
            for (int x = 0; x < LedMatrixWidget::DotsAcross; ++x)
                QCOMPARE(shot.pixelColor(origin.x() + x * 10 + 5, origin.y() + y * 10 + 5),
                         widget.isLit(x, y) ? high : low);
        // Between the dots lies the panel.
        QVERIFY(shot.pixelColor(origin.x() + 10, origin.y() + 10) != high);
    }
};

QTEST_MAIN(TestLedMatrixWidget)
#include "tst_ledmatrixwidget.moc"
