// Text cells, their stored forms, the text page file and the field formats.

#include "fieldformat.h"
#include "systemlayout.h"
#include "textpage.h"

#include <QtTest>

using namespace lumetra::text;
using lumetra::config::SystemLayout;

namespace {

// Tests write stored forms readably with "$" and turn each one into the section byte here.
QByteArray S(const char* text)
{
    return QByteArray(text).replace('$', Section); // "$" stands for the section byte 0xA7
}

// Builds a counter cell; align goes into CountParam, the field the stored form writes after $A.
TextCell Counter(int type, const QString& format, int align, qint64 start, qint64 stop, bool stopEnabled)
{
    TextCell c;
    c.Type = type;
    c.CountFormat = format;
    c.CountParam = align;
    c.CountStart = start;
    c.CountStop = stop;
    c.StopEnabled = stopEnabled;
    return c;
}

} // namespace

Q_DECLARE_METATYPE(lumetra::text::TextCell)

class TestTextPage : public QObject {
    Q_OBJECT

private slots:
    // Counters store their format padded on the left to eight characters, then align, start and
    // stop as hh:mm:ss whatever the format, and the stop flag: 300000 ms gives 00:05:00 and
    // 3723000 ms gives 01:02:03. A lap stores only format, align and its raw start number;
    // blinking puts $B first; an empty plain cell stores nothing.
    void storedForms_data()
    {
        QTest::addColumn<TextCell>("cell");
        QTest::addColumn<QByteArray>("stored");
        TextCell time;
        time.Type = FieldKind::Time;
        time.Blink = true;
        QTest::newRow("blinking time") << time << S("$B$O4");
        QTest::newRow("count down") << Counter(FieldKind::CountDown, "mm:ss", 2, 300000, 0, true)
                                    << S("$OL$F   mm:ss$A02$S00:05:00$T00:00:00$E1");
        QTest::newRow("count up with tenths")
            << Counter(FieldKind::CountUpTenths, "hh:mm:ss", 0, 0, 3723000, false)
            << S("$OM$Fhh:mm:ss$A00$S00:00:00$T01:02:03$E0");
        QTest::newRow("lap") << Counter(FieldKind::Lap, "hh:mm:ss", 1, 42, 0, false)
                             << S("$ON$Fhh:mm:ss$A01$S42");
        TextCell plain;
        plain.Text = QStringLiteral("AB");
        plain.Blink = true;
        QTest::newRow("blinking AB") << plain << S("$BAB");
        QTest::newRow("empty plain cell") << TextCell{} << QByteArray();
        TextCell radar;
        radar.Type = FieldKind::Radar;
        radar.RadarDecimal = 1;
        radar.RadarSpeedUnit = 2;
        radar.RadarAll = 1;
        radar.RadarText = QStringLiteral("km");
        QTest::newRow("radar") << radar << QByteArray("\xA7OR\x8Ekm  ");
        TextCell date;
        date.Type = FieldKind::Date;
        QTest::newRow("date") << date << S("$OB");
    }
    // Nonempty forms must also parse back to a cell whose stored form, type and blink are the
    // same; an empty form has nothing to parse.
    void storedForms()
    {
        QFETCH(TextCell, cell);
        QFETCH(QByteArray, stored);
        QCOMPARE(TextPage::StoredForm(cell), stored);
        if (stored.isEmpty())
            return;
        const TextCell back = TextPage::fromStoredForm(stored);
        QCOMPARE(TextPage::StoredForm(back), stored);
        QCOMPARE(back.Type, cell.Type);
        QCOMPARE(back.Blink, cell.Blink);
    }

    // Builds a page with text, fields, counters, a lap, a radar cell, blink and an active
    // scrolling row, writes it, and checks that reading the file into another page gives the same
    // bytes.
    void pageRoundTripsThroughItsFile()
    {
        SystemLayout layout;
        layout.SetColumnCount(3);
        layout.SetRowCount(2);
        TextPage page;
        page.cell({0, 0, 0}).Text = QStringLiteral("Grüße");
        page.ToggleField({1, 0, 1}, FieldKind::Time);
        page.ToggleField({2, 0, 2}, FieldKind::Date);
        page.ToggleField({0, 1, 3}, FieldKind::Temperature);
        page.ToggleField({1, 1, 0}, FieldKind::Humidity);
        page.cell({2, 1, 0}) = Counter(FieldKind::CountUp, "mm:ss", 1, 5000, 60000, true);
        page.cell({2, 1, 1}) = Counter(FieldKind::Lap, "hh:mm:ss", 2, 7, 0, false);
        page.cell({2, 1, 2}).Type = FieldKind::Radar;
        page.cell({2, 1, 2}).RadarText = QStringLiteral("GO");
        page.cell({2, 1, 3}) = Counter(FieldKind::CountUpTenths, "hh:mm:ss", 0, 0, 0, false);
        page.cell({1, 1, 1}).Blink = true;
        page.scroll() = ScrollRow{QStringLiteral("Welcome §"), true, 3, 2};
        const QByteArray file = page.toFileData(layout);
        // Each cell is a line keyed by its three coordinates and ended by CRLF, with text in
        // Windows-1252, so ü and ß are single bytes.
        QVERIFY(file.startsWith(S("$L0_0_0=Gr\xfc\xdf"
                                  "e\r\n$L1_0_1=$O4\r\n")));
        QVERIFY(file.endsWith(S("$S131=$H2$TWelcome \xa7")));

        TextPage back;
        // A stale cell absent from the file must come back empty, which shows that loading clears
        // the page first.
        back.cell({0, 0, 1}).Text = QStringLiteral("stale");
        back.loadFileData(file);
        QVERIFY(back.cell({0, 0, 1}).Text.isEmpty());
        QCOMPARE(back.toFileData(layout), file);
        QCOMPARE(back.scroll(), page.scroll());
        QCOMPARE(back.cell({2, 1, 0}).CountStart, 5000);
        QCOMPARE(back.cell({2, 1, 1}).CountStart, 7);
        // Counters and laps come back showing their values, ready to be sent.
        QCOMPARE(back.cell({2, 1, 0}).Text, QStringLiteral(" 00:05  "));
        QCOMPARE(back.cell({2, 1, 1}).Text, QStringLiteral("       7"));
    }

    // The section sign is recognised both as the UTF-8 pair C2 A7 and as the single byte A7; bytes
    // that are not valid UTF-8, as in the last row, are read as Windows-1252.
    void pagesWrittenAsUtf8ByOtherEditors_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("type");
        QTest::newRow("UTF-8 text") << QByteArray("\xc2\xa7L0_0_0=Gr\xc3\xbc\xc3\x9f"
                                                  "e\r\n")
                                    << "Grüße" << int(FieldKind::Plain);
        QTest::newRow("UTF-8 field") << QByteArray("\xc2\xa7L0_0_0=\xc2\xa7O4\r\n") << ""
                                     << int(FieldKind::Time);
        QTest::newRow("Windows-1252 text") << QByteArray("\xa7L0_0_0=Gr\xfc\xdf"
                                                         "e\r\n")
                                           << "Grüße" << int(FieldKind::Plain);
        QTest::newRow("Windows-1252 that is not UTF-8")
            << QByteArray("\xa7L0_0_0=\xe9t\xe9\r\n") << "été" << int(FieldKind::Plain);
    }
    void pagesWrittenAsUtf8ByOtherEditors()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, cell);
        QFETCH(int, type);
        TextPage page;
        QVERIFY(page.loadFileData(file));
        QCOMPARE(page.cell({0, 0, 0}).Text, cell);
        QCOMPARE(page.cell({0, 0, 0}).Type, type);
        // Written back in Windows-1252.
        SystemLayout layout;
        // Writing back in the single-byte encoding leaves no C2 lead byte.
        QVERIFY(!page.toFileData(layout).contains("\xc2"));
    }

    void charactersTheSignCannotShowAreReported()
    {
        TextPage page;
        bool replaced = false;
        // Each character the sign cannot show becomes one "?" and sets the flag; the later clean
        // load sets it back to false.
        QVERIFY(page.loadFileData("\xc2\xa7L0_0_0=\xd0\x97\xd0\xb0\xd0\xbb\r\n", &replaced)); // Cyrillic
        QVERIFY(replaced);
        QCOMPARE(page.cell({0, 0, 0}).Text, QStringLiteral("???"));
        QVERIFY(page.loadFileData("\xc2\xa7L0_0_0=Gr\xc3\xbc\xc3\x9f"
                                  "e\r\n",
                                  &replaced));
        QVERIFY(!replaced);
    }

    // Refused data leaves the page as it was, while empty data is accepted and clears it.
    void bytesThatAreNotATextPageAreRefused()
    {
        TextPage page;
        page.cell({0, 0, 0}).Text = QStringLiteral("kept");
        QVERIFY(!page.loadFileData("Shopping list\nbread\nmilk\n"));
        QVERIFY(!page.loadFileData(QByteArray(300, '\x01')));
        QCOMPARE(page.cell({0, 0, 0}).Text, QStringLiteral("kept"));
        QVERIFY(page.loadFileData(QByteArray())); // an empty page is a page
        QVERIFY(page.cell({0, 0, 0}).Text.isEmpty());
    }

    // Scrolling text is written even when the row is not active; only empty text writes no scroll
    // line.
    void inactiveScrollingTextIsKept()
    {
        SystemLayout layout;
        TextPage page;
        page.scroll().Text = QStringLiteral("later");
        QCOMPARE(page.toFileData(layout), S("$T128=$H1$Tlater"));
        page.scroll().Text.clear();
        QCOMPARE(page.toFileData(layout), QByteArray());
    }

    // Each bad line is skipped on its own: a column out of range, a key with two numbers, a key
    // without "=", and a line without the marker. The scroll key 140 is dropped, while 129 is kept
    // with its 5000 characters cut to MaxScrollText.
    void filesFromElsewhereLoadWhatIsValid()
    {
        TextPage page;
        page.loadFileData(S("$L0_0_0=ok\r\n"
                            "$L9_0_0=column out of range\r\n"
                            "$L0_0=short key\r\n"
                            "$L0_0_1\r\n"
                            "garbage line\r\n"
                            "$L1_1_1=$OZ\r\n"
                            "$L1_1_2=$B$O\r\n"
                            "$L2_4_3=$OL$Fxx$A99$S99:99:99$Tzz$E\r\n"
                            "$L0_1_0=\xff\xfe\x80 long text beyond eight\r\n") +
                          S("$S140=$H1$Tout of range\r\n") + S("$S129=$H2$T") + QByteArray(5000, 'x'));
        QCOMPARE(page.cell({0, 0, 0}).Text, QStringLiteral("ok"));
        QCOMPARE(page.cell({1, 1, 1}).Type, FieldKind::Plain);     // unknown code Z
        QCOMPARE(page.cell({1, 1, 2}).Text, QStringLiteral("§O")); // a cut field code is text
        QVERIFY(page.cell({1, 1, 2}).Blink);
        // Even with malformed counter values the O L code makes a count-down, and the align of 99
        // ends as 2.
        QCOMPARE(page.cell({2, 4, 3}).Type, FieldKind::CountDown);
        QCOMPARE(page.cell({2, 4, 3}).CountParam, 2);
        // Text longer than a cell is cut to its eight characters.
        QCOMPARE(page.cell({0, 1, 0}).Text.size(), 8);
        QCOMPARE(page.scroll().RowIndex, 1);
        QCOMPARE(page.scroll().Text.size(), TextPage::MaxScrollText);
    }

    // A second toggle of the same field makes the cell plain with empty text, so the "x" held
    // before the first toggle is not restored.
    void toggles()
    {
        TextPage page;
        const CellRef at{0, 0, 0};
        page.cell(at).Text = QStringLiteral("x");
        page.ToggleField(at, FieldKind::Time);
        QCOMPARE(page.cell(at).Type, FieldKind::Time);
        page.ToggleField(at, FieldKind::Date);
        QCOMPARE(page.cell(at).Type, FieldKind::Date);
        page.ToggleField(at, FieldKind::Date);
        QCOMPARE(page.cell(at).Type, FieldKind::Plain);
        QVERIFY(page.cell(at).Text.isEmpty());
        page.SetBlinkAll(true);
        QVERIFY(page.cell({2, 4, 3}).Blink);
    }

    // The row's two cells hold sixteen characters here, and "  ABC" is trimmed to ABC first.
    // Centre pads (16 − 3) / 2 = 6 spaces, so the first cell gets "      AB" and the second "C";
    // right pads 13, so the first cell is all spaces and ends empty.
    void alignment_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("centre") << 1 << "      AB"
                                << "C";
        QTest::newRow("left") << 0 << "ABC"
                              << "";
        QTest::newRow("right") << 2 << ""
                               << "     ABC";
    }
    void alignment()
    {
        QFETCH(int, mode);
        QFETCH(QString, left);
        QFETCH(QString, right);
        SystemLayout layout;
        layout.SetColumnCount(1);
        TextPage page;
        page.cell({0, 0, 1}).Text = QStringLiteral("  ABC");
        QVERIFY(page.AlignRow(layout, 0, mode));
        QCOMPARE(page.cell({0, 0, 0}).Text, left);
        QCOMPARE(page.cell({0, 0, 1}).Text, right);
    }

    // A row holding a counter is refused and its plain cells keep their text.
    void alignmentRefusesFields()
    {
        SystemLayout layout;
        TextPage page;
        page.cell({1, 0, 3}) = Counter(FieldKind::CountUp, "ss", 0, 0, 0, false);
        page.cell({0, 0, 2}).Text = QStringLiteral("AB");
        QVERIFY(!page.AlignRow(layout, 1, 1));
        QCOMPARE(page.cell({0, 0, 2}).Text, QStringLiteral("AB"));
        QVERIFY(page.AlignRow(layout, 0, 1)); // the upper row has no field
    }

    // 307000 ms is 05:07, placed left by align 0 and right by align 2 in eight characters; with
    // tenths on, 65400 ms gives 01:05.4 although the format is "hh". A lap of 7 with align 1 is
    // centred.
    void formats()
    {
        QCOMPARE(FormatCounter(307000, QStringLiteral("mm:ss"), 0, false), QStringLiteral("05:07   "));
        QCOMPARE(FormatCounter(307000, QStringLiteral("mm:ss"), 2, false), QStringLiteral("   05:07"));
        QCOMPARE(FormatCounter(3723000, QStringLiteral("hh:mm:ss"), 1, false), QStringLiteral("01:02:03"));
        QCOMPARE(FormatCounter(65400, QStringLiteral("hh"), 0, true), QStringLiteral("01:05.4 "));
        QCOMPARE(FormatLap(99999999, 1), QStringLiteral("99999999"));
        QCOMPARE(FormatLap(7, 1), QStringLiteral("   7    "));
        QCOMPARE(FormatRadarPreview({false, 0, 0, QStringLiteral("km/h")}), QStringLiteral("  51km/h"));
        QCOMPARE(FormatRadarPreview({false, 1, 1, QStringLiteral("mph")}), QStringLiteral(" 32 mph "));
        QCOMPARE(FormatRadarPreview({true, 2, 0, QStringLiteral("m/s")}), QStringLiteral(" 14.3m/s"));
        QCOMPARE(FormatRadarPreview({true, 0, 1, QStringLiteral("km")}), QStringLiteral(" 51.6km "));
        RadarSettings radar{true, 1, 1, QStringLiteral("ab")};
        RadarSettings back;
        // A radar code decodes back to the settings it was built from; a code cut short is
        // refused, and a unit too long is cut so the code stays eight bytes.
        QVERIFY(DecodeRadarCode(BuildRadarCode(radar), back));
        QCOMPARE(back, radar);
        QVERIFY(!DecodeRadarCode("\xA7OR", back));
        QVERIFY(!DecodeRadarCode("\xA7OR\x10", back));
        QCOMPARE(BuildRadarCode({false, 0, 0, QStringLiteral("toolong")}).size(), 8);
    }
};

QTEST_APPLESS_MAIN(TestTextPage)
#include "tst_textpage.moc"
