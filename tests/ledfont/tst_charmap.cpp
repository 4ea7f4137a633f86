/*
 * Checks, with no application object, the table BuildCharMap makes from Windows-1252 codes to
 * glyph numbers and how LedFont answers for glyphs its data does not reach. The mapping is checked
 * row by row from the data table; codes with no shape of their own, and the section sign, go to
 * glyph 32, the blank.
 */
#include "charmap.h"
#include "ledfont.h"

#include <QTest>

using namespace lumetra::ledfont;

class TstCharMap : public QObject {
    Q_OBJECT
private slots:
    void mapsCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("glyph");
        QTest::newRow("control codes are their own glyph") << 1 << 1;
        QTest::newRow("ASCII") << int('A') << int('A');
        QTest::newRow("tilde") << 126 << 126;
        QTest::newRow("DEL is blank") << 127 << 32;
        QTest::newRow("euro") << 128 << 238;
        QTest::newRow("e acute") << 233 << 130;
        QTest::newRow("degree") << 176 << 248;
        QTest::newRow("cent") << 162 << 155;
        QTest::newRow("y diaeresis") << 255 << 152;
        QTest::newRow("section sign, the field marker, is blank") << 167 << 32;
        QTest::newRow("without a shape: A grave") << 192 << 32;
        QTest::newRow("without a shape: o stroke") << 248 << 32;
    }
    void mapsCodes()
    {
        QFETCH(int, code);
        QFETCH(int, glyph);
        // A fresh map for each row; int on both sides so that QCOMPARE compares one type.
        QCOMPARE(int(BuildCharMap()[code]), glyph);
    }

    void shortFontHasBlankGlyphsBeyondItsData()
    {
        // Glyph 1 holds two rows of data, everything after it is missing.
        const LedFont font(QByteArray("\0\0\0\0\0\0\0\0\x3F\x21", 10));
        QCOMPARE(font.glyphRow(1, 0), quint8(0x3F));
        QCOMPARE(font.glyphRow(1, 1), quint8(0x21));
        // Row 2 of glyph 1 and everything past the ten bytes read as 0, as do glyph numbers
        // outside 0..255 and rows of a font with no data.
        QCOMPARE(font.glyphRow(1, 2), quint8(0));
        QVERIFY(font.isBlank(2));
        QVERIFY(font.isBlank(255));
        QCOMPARE(font.glyphRow(-1, 0), quint8(0));
        QCOMPARE(font.glyphRow(256, 0), quint8(0));
        QVERIFY(LedFont().isBlank(65));
    }
};

QTEST_APPLESS_MAIN(TstCharMap)
#include "tst_charmap.moc"
