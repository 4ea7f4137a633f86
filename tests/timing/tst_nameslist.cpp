// The names list from a sheet, its 16-byte records, and what the display could not show.

#include "cp1252.h"
#include "ledfont.h"
#include "namescheck.h"
#include "nameslist.h"
#include "namesrecord.h"

#include <QTest>

using namespace lumetra::timing;
using namespace lumetra::testing;
using lumetra::ledfont::LedFont;

namespace {

// A cell as a sheet gives it from text, with no stored number.
SheetCell Text(const QString& text)
{
    return SheetCell{text, std::nullopt};
}

// A numeric cell holds its value plus the text QString::number makes of it; for example, 7.5 gives
// "7.5".
SheetCell Number(double value)
{
    return SheetCell{QString::number(value), value};
}

// Sets the column indexes, counted from 0, for number, name and last name. All other settings keep
// the defaults of NamesSettings.
NamesSettings Columns(int number, int name, int lastName)
{
    NamesSettings s;
    s.numberColumn = number;
    s.nameColumn = name;
    s.lastNameColumn = lastName;
    return s;
}

// The sign's own font, as committed and installed.
const lumetra::ledfont::LedFont& signFont()
{
    // The font is loaded once on first use and shared by every test. qFatal stops the whole run if
    // the file is absent, because the glyph checks below mean nothing without it.
    static const lumetra::ledfont::LedFont font = [] {
        lumetra::ledfont::LedFont loaded;
        if (!loaded.load(QStringLiteral(LUMETRA_SOURCE_DATA_DIR "/Font/Internaz.tft")))
            qFatal("the LED font is missing");
        return loaded;
    }();
    return font;
}

// The characters the check lists, in their order, from lines "row R, column C: "X" (U+....) ...".
QString listedCharacters(const QStringList& lines)
{
    // section(u'"', 1, 1) takes the text between the first and second double quote of each line.
    // The lines therefore join into one string of the listed characters, in the check's order.
    QString listed;
    for (const QString& line : lines)
        listed += line.section(u'"', 1, 1);
    return listed;
}

} // namespace

class TstNamesList : public QObject {
    Q_OBJECT

private slots:
    // Only the number cell varies, and a count of 0 means the row gives no entry. The data rows
    // refuse 0, 1000, fractions, negatives, words and empty text. They keep 999 and whole numbers,
    // whether stored as a number or written as text.
    void numberCellsDecideWhichRowsCount_data()
    {
        QTest::addColumn<SheetCell>("number");
        QTest::addColumn<int>("taken");
        QTest::newRow("0") << Text("0") << 0;
        QTest::newRow("1000") << Text("1000") << 0;
        QTest::newRow("abc") << Text("abc") << 0;
        QTest::newRow("a fraction") << Number(7.5) << 0;
        QTest::newRow("negative") << Number(-3) << 0;
        QTest::newRow("empty") << Text("") << 0;
        QTest::newRow("an integer cell") << Number(7) << 7;
        QTest::newRow("a double cell holding a whole number") << SheetCell{"7.0", 7.0} << 7;
        QTest::newRow("text holding a number") << Text(" 12 ") << 12;
        QTest::newRow("999") << Text("999") << 999;
    }
    void numberCellsDecideWhichRowsCount()
    {
        QFETCH(SheetCell, number);
        QFETCH(int, taken);
        // One row holding number, name and last name in columns 0, 1 and 2.
        const Sheet sheet{{{number, Text("Anna"), Text("Rossi")}}};
        const QList<NameEntry> entries = NamesList::BuildNamesList(sheet, Columns(0, 1, 2));
        if (taken == 0) {
            QVERIFY(entries.isEmpty());
        } else {
            QCOMPARE(entries.size(), 1);
            QCOMPARE(entries[0].number, taken);
            // By default the name comes first and is centred. "Anna Rossi" is 10 characters, which
            // leaves 6 spaces of the 16: 3 go before and 3 after.
            QCOMPARE(entries[0].text, QStringLiteral("   Anna Rossi   "));
        }
    }

    void textIsJoinedCutAndAligned_data()
    {
        QTest::addColumn<bool>("nameFirst");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("text");
        // The name " Anna " carries spaces that must be trimmed before joining, or the centring
        // would shift.
        QTest::newRow("name first, centred") << true << int(NamesSettings::Centre) << " Anna "
                                             << "Rossi"
                                             << "   Anna Rossi   ";
        QTest::newRow("last name first, left") << false << int(NamesSettings::Left) << "Anna"
                                               << "Rossi"
                                               << "Rossi Anna      ";
        QTest::newRow("right") << true << int(NamesSettings::Right) << "Anna"
                               << "Rossi"
                               << "      Anna Rossi";
        // "Ugo Ner" is 7 characters, which leaves 9 spaces: 4 go before and 5 after.
        QTest::newRow("odd room: the extra space after") << true << int(NamesSettings::Centre) << "Ugo"
                                                         << "Ner"
                                                         << "    Ugo Ner     ";
        QTest::newRow("no last name: no stray space") << true << int(NamesSettings::Left) << "Anna"
                                                      << ""
                                                      << "Anna            ";
        // The joined text is 23 characters and is cut to its first 16 before aligning, so right
        // alignment has no room to move it.
        QTest::newRow("too long: cut to 16") << true << int(NamesSettings::Right) << "Maximiliano"
                                             << "Bonaventura"
                                             << "Maximiliano Bona";
        QTest::newRow("both empty: spaces") << true << int(NamesSettings::Centre) << ""
                                            << ""
                                            << "                ";
    }
    void textIsJoinedCutAndAligned()
    {
        QFETCH(bool, nameFirst);
        QFETCH(int, alignment);
        QFETCH(QString, name);
        QFETCH(QString, lastName);
        QFETCH(QString, text);
        NamesSettings s;
        s.nameFirst = nameFirst;
        s.alignment = static_cast<NamesSettings::Alignment>(alignment);
        QCOMPARE(NamesList::displayText(name, lastName, s), text);
    }

    // Without a number column, entries are numbered 1, 2, 3… in order over the rows kept.
    void rowsWithoutANumberColumnAreNumberedInOrder()
    {
        Sheet sheet;
        for (const char* name : {"Header", "Anna", "", "Luca", "Ugo"})
            sheet.rows.append({Text(name)});
        NamesSettings s = Columns(NamesSettings::NoColumn, 0, NamesSettings::NoColumn);
        s.alignment = NamesSettings::Left;
        // fromRow and toRow count sheet rows from 1 and include both ends. Rows 2 to 4 skip the
        // header and keep three rows, including the empty one.
        s.fromRow = 2;
        s.toRow = 4;
        const QList<NameEntry> entries = NamesList::BuildNamesList(sheet, s);
        // Each entry is {number, 16-character text, sheet row}. The empty name still takes number
        // 2, with a text of spaces.
        QCOMPARE(entries,
                 (QList<NameEntry>{
                     {1, "Anna            ", 2}, {2, "                ", 3}, {3, "Luca            ", 4}}));
        // The last row the sheet has ends the list, whatever "to" says.
        s.toRow = 999;
        // With toRow past the sheet, rows 2 to 5 give 4 entries.
        QCOMPARE(NamesList::BuildNamesList(sheet, s).size(), 4);
    }

    void noNameColumnGivesNoList()
    {
        // A number column alone, with no name column, gives an empty list.
        const Sheet sheet{{{Number(1), Text("Anna")}}};
        QVERIFY(NamesList::BuildNamesList(sheet, Columns(0, NamesSettings::NoColumn, NamesSettings::NoColumn))
                    .isEmpty());
    }

    void imageHoldsRecordsAtTheirNumbers()
    {
        // Competitors 3 and 5 only: records 1, 2 and 4 are spaces.
        const Sheet sheet{{{Number(5), Text("Luca")}, {Number(3), Text("Anna")}}};
        NamesSettings s = Columns(0, 1, NamesSettings::NoColumn);
        s.alignment = NamesSettings::Left;
        // The image has one record per number, from 1 up to the highest number present, in number
        // order. Numbers that nobody holds get blank records.
        QCOMPARE(NamesList::BuildNamesImage(NamesList::BuildNamesList(sheet, s)),
                 Record("") + Record("") + Record("Anna") + Record("") + Record("Luca"));
        // A competitor without a name still has his record, of spaces.
        const Sheet unnamed{{{Number(1), Text("Anna")}, {Number(3), Text("")}}};
        // The highest number is 3, so there are three records. Record 2 is blank, just like the
        // record of the unnamed competitor 3.
        QCOMPARE(NamesList::BuildNamesImage(NamesList::BuildNamesList(unnamed, s)),
                 Record("Anna") + Record("") + Record(""));
    }

    void aNumberMetTwiceKeepsTheLaterRowAndIsTold()
    {
        // Number 2 appears in rows 3 and 9; the image keeps the text from row 9.
        const QList<NameEntry> entries{{2, "first           ", 3}, {2, "second          ", 9}};
        QCOMPARE(NamesList::BuildNamesImage(entries), Record("") + Record("second"));
        // duplicates() reports each repeated number with all its rows and the row that is kept.
        QCOMPARE(NamesList::duplicates(entries), QStringList{"competitor 2 is in rows 3, 9; row 9 is kept"});
    }

    void imageTextGoesOutInWindows1252AndReadsBack()
    {
        // The texts are already 16 characters long, as BuildNamesList would make them.
        const QList<NameEntry> entries{{1, QStringLiteral("José Müller     "), 1},
                                       {3, QStringLiteral("   Zoë          "), 2}};
        const QByteArray image = NamesList::BuildNamesImage(entries);
        // The first 16 bytes must equal Record of the same text written as Windows-1252 bytes.
        QCOMPARE(image.left(16), Record("Jos\xE9 M\xFCller"));
        // The highest number is 3, so the image holds three 16-byte records, 48 bytes in all.
        QCOMPARE(image.size(), 48);
        // fromImage recovers the numbers and texts but not the sheet rows, which read back as 0.
        // The blank record 2 gives no entry.
        QCOMPARE(NamesList::fromImage(image),
                 (QList<NameEntry>{{1, entries[0].text, 0}, {3, entries[1].text, 0}}));
    }

    void charactersTheDisplayCannotShowAreListed()
    {
        const Sheet sheet{{{Number(1), Text(QStringLiteral("Łukasz")), Text(QStringLiteral("Nowak"))},
                           {Number(2), Text(QStringLiteral("Søren")), Text(QStringLiteral("Ørsted"))},
                           {Number(3), Text(QStringLiteral("Zoë")), Text(QStringLiteral("Bianchi €"))}}};
        const NamesSettings s = Columns(0, 1, 2);
        const QList<NameEntry> entries = NamesList::BuildNamesList(sheet, s);
        // "ø" and "Ø" are Windows-1252 characters the sign draws blank ("S ren  rsted"); "ë" and
        // "€" it draws. Spaces are never listed.
        const NamesCheck check(sheet, s, entries, signFont());
        // Reports are ordered by row, then by column. Column letters start at B for index 1, so
        // index 0 is A.
        QCOMPARE(
            check.unshowable(),
            (QStringList{QStringLiteral("row 1, column B: \"Ł\" (U+0141) is not a Windows-1252 character"),
                         QStringLiteral("row 2, column B: \"ø\" (U+00F8) has no glyph in the LED font"),
                         QStringLiteral("row 2, column C: \"Ø\" (U+00D8) has no glyph in the LED font")}));
        // No notices are expected, because every joined text fits in 16 characters and holds no
        // control character.
        QCOMPARE(check.notices(), QStringList{});
        // Without a font only Windows-1252 is checked.
        QCOMPARE(NamesCheck(sheet, s, entries, lumetra::ledfont::LedFont()).unshowable().size(), 1);
    }

    // Every character of Windows-1252 goes through the display's character map, as the pages'
    // text does: these are all it draws blank.
    void everyWindows1252CharacterTheSignDrawsBlankIsListed()
    {
        Sheet sheet;
        // Every byte from 0x21 up is decoded through fromCp1252. Each character that is not a
        // control character becomes a row numbered by its byte, so all numbers stay within 33 to
        // 255.
        for (int code = 0x21; code <= 0xFF; ++code) {
            const QString character = lumetra::device::fromCp1252(QByteArray(1, char(code)));
            // Control characters are skipped because they are removed and reported as notices,
            // never listed as unshowable.
            if (!NamesList::isControl(character.front().unicode()))
                sheet.rows.append({Number(code), Text(character)});
        }
        const NamesSettings s = Columns(0, 1, NamesSettings::NoColumn);
        const NamesCheck check(sheet, s, NamesList::BuildNamesList(sheet, s), signFont());
        // The expected string is the full set the font draws blank, in byte order. Any change to
        // the font or to the character map shows up here.
        QCOMPARE(listedCharacters(check.unshowable()),
                 QStringLiteral("‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ¡¤§¨©®¯²³´¶¸¹¾ÀÃÆÈÊËÌÍÏÒÕ×ØÙÛÞãðõøþ"));
        // Every character here comes from Windows-1252, so each line must blame the LED font.
        for (const QString& line : check.unshowable())
            QVERIFY2(line.endsWith(QStringLiteral(" has no glyph in the LED font")), qPrintable(line));
    }

    // A line break of a quoted CSV field or of Alt+Enter in a cell, a tab, an escape: the display
    // would draw a glyph for each. They are removed, a break between words standing as a space.
    void controlCharactersAreRemovedAndTold()
    {
        // Control characters appear between words, at the ends of cells and inside a word.
        // "\x1Bri" is an escape byte followed by "ri", since 'r' is not a hex digit.
        const Sheet sheet{{{Number(1), Text(QStringLiteral("Anna\nMaria")), Text(QStringLiteral("Rossi"))},
                           {Number(2), Text(QStringLiteral("Ugo\r\n")), Text(QStringLiteral("Ne\x1Bri\t"))},
                           {Number(3), Text(QStringLiteral("Luca\tPio")), Text(QString())}}};
        NamesSettings s = Columns(0, 1, 2);
        s.alignment = NamesSettings::Left;
        const QList<NameEntry> entries = NamesList::BuildNamesList(sheet, s);
        // A break between words becomes a space ("Anna Maria"). Trailing breaks and tabs leave
        // nothing, and the escape inside "Ne…ri" closes up to "Neri".
        QCOMPARE(NamesList::BuildNamesImage(entries),
                 Record("Anna Maria Rossi") + Record("Ugo Neri") + Record("Luca Pio"));
        const NamesCheck check(sheet, s, entries, signFont());
        QCOMPARE(check.unshowable(), QStringList{});
        // Each cell reports one notice, for its first control character: row 2 column C names
        // U+001B but not its tab. A break only at the end of row 2's name is not reported.
        QCOMPARE(check.notices(),
                 (QStringList{QStringLiteral("row 1, column B: a line break (U+000A) is removed"),
                              QStringLiteral("row 2, column C: a control character (U+001B) is removed"),
                              QStringLiteral("row 3, column B: a tab (U+0009) is removed")}));
    }

    // "José" typed with a combining accent, as some systems save it, is the "é" the display has.
    void decomposedNamesAreComposed()
    {
        // Combining marks follow the plain "e" and "u", so each accented letter is two code
        // points.
        const Sheet sheet{
            {{Number(1), Text(QStringLiteral("Jose\u0301")), Text(QStringLiteral("Mu\u0308ller"))}}};
        NamesSettings s = Columns(0, 1, 2);
        s.alignment = NamesSettings::Left;
        const QList<NameEntry> entries = NamesList::BuildNamesList(sheet, s);
        // The letters are composed before encoding, so the image equals the record of the
        // precomposed spelling.
        QCOMPARE(NamesList::BuildNamesImage(entries), Record("Jos\xE9 M\xFCller"));
        const NamesCheck check(sheet, s, entries, signFont());
        QCOMPARE(check.unshowable(), QStringList{});
        // Composing leaves nothing to report, neither unshowable characters nor notices.
        QCOMPARE(check.notices(), QStringList{});
    }

    void longNamesAreTold()
    {
        // The joined text "Maximiliano Bonaventura" is 23 characters long.
        const Sheet sheet{{{Number(4), Text("Maximiliano"), Text("Bonaventura")}}};
        const NamesSettings s = Columns(0, 1, 2);
        // Without a font, only the length notice can appear.
        const NamesCheck check(sheet, s, NamesList::BuildNamesList(sheet, s), lumetra::ledfont::LedFont());
        QCOMPARE(check.notices(), QStringList{"row 1: \"Maximiliano Bonaventura\" is longer than 16 "
                                              "characters and is cut to \"Maximiliano Bona\""});
        // A 200-character name is cut and told the same way.
        const Sheet huge{{{Number(5), Text(QString(200, u'x')), Text(QString())}}};
        // With an empty last name, the 200 x's alone are the joined text, and the notice quotes
        // them in full.
        const NamesCheck cut(huge, s, NamesList::BuildNamesList(huge, s), lumetra::ledfont::LedFont());
        QCOMPARE(cut.notices(),
                 QStringList{QStringLiteral("row 1: \"%1\" is longer than 16 characters and is cut to \"%2\"")
                                 .arg(QString(200, u'x'), QString(16, u'x'))});
    }
};

QTEST_GUILESS_MAIN(TstNamesList)
#include "tst_nameslist.moc"
