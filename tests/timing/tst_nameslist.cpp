// The names list from a sheet, its 16-byte records, and what the display could not show.

#include "namesrecord.h"
#include "ledfont.h"
#include "namescheck.h"
#include "nameslist.h"

#include <QTest>

using namespace lumetra::timing;
using namespace lumetra::testing;
using lumetra::graphics::LedFont;

namespace {

SheetCell Text(const QString& text)
{
    return SheetCell{text, std::nullopt};
}

SheetCell Number(double value)
{
    return SheetCell{QString::number(value), value};
}

NamesSettings Columns(int number, int name, int lastName)
{
    NamesSettings s;
    s.numberColumn = number;
    s.nameColumn = name;
    s.lastNameColumn = lastName;
    return s;
}

// A font whose every glyph lights one pixel, but for those named.
LedFont FontWithBlanks(std::initializer_list<int> blanks)
{
    QByteArray data(LedFont::FileSize, '\x01');
    for (int glyph : blanks)
        data.replace(glyph * LedFont::GlyphBytes, LedFont::GlyphBytes, QByteArray(LedFont::GlyphBytes, '\0'));
    return LedFont(data);
}

} // namespace

class TstNamesList : public QObject {
    Q_OBJECT

private slots:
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
        const Sheet sheet{{{number, Text("Anna"), Text("Rossi")}}};
        const QList<NameEntry> entries = NamesList::BuildNamesList(sheet, Columns(0, 1, 2));
        if (taken == 0) {
            QVERIFY(entries.isEmpty());
        } else {
            QCOMPARE(entries.size(), 1);
            QCOMPARE(entries[0].number, taken);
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
        QTest::newRow("name first, centred") << true << int(NamesSettings::Centre) << " Anna " << "Rossi" << "   Anna Rossi   ";
        QTest::newRow("last name first, left") << false << int(NamesSettings::Left) << "Anna" << "Rossi" << "Rossi Anna      ";
        QTest::newRow("right") << true << int(NamesSettings::Right) << "Anna" << "Rossi" << "      Anna Rossi";
        QTest::newRow("odd room: the extra space after") << true << int(NamesSettings::Centre) << "Ugo" << "Ner" << "    Ugo Ner     ";
        QTest::newRow("no last name: no stray space") << true << int(NamesSettings::Left) << "Anna" << "" << "Anna            ";
        QTest::newRow("too long: cut to 16") << true << int(NamesSettings::Right) << "Maximiliano" << "Bonaventura"
                                             << "Maximiliano Bona";
        QTest::newRow("both empty: spaces") << true << int(NamesSettings::Centre) << "" << "" << "                ";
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
        QCOMPARE(NamesList::DisplayText(name, lastName, s), text);
    }

    void rowsWithoutANumberColumnAreNumberedInOrder()
    {
        Sheet sheet;
        for (const char* name : {"Header", "Anna", "", "Luca", "Ugo"})
            sheet.rows.append({Text(name)});
        NamesSettings s = Columns(NamesSettings::NoColumn, 0, NamesSettings::NoColumn);
        s.alignment = NamesSettings::Left;
        s.fromRow = 2;
        s.toRow = 4;
        const QList<NameEntry> entries = NamesList::BuildNamesList(sheet, s);
        QCOMPARE(entries, (QList<NameEntry>{{1, "Anna            ", 2}, {2, "                ", 3}, {3, "Luca            ", 4}}));
        // The last row the sheet has ends the list, whatever "to" says.
        s.toRow = 999;
        QCOMPARE(NamesList::BuildNamesList(sheet, s).size(), 4);
    }

    void noNameColumnGivesNoList()
    {
        const Sheet sheet{{{Number(1), Text("Anna")}}};
        QVERIFY(NamesList::BuildNamesList(sheet, Columns(0, NamesSettings::NoColumn, NamesSettings::NoColumn)).isEmpty());
    }

    void imageHoldsRecordsAtTheirNumbers()
    {
        // Competitors 3 and 5 only: records 1, 2 and 4 are spaces.
        const Sheet sheet{{{Number(5), Text("Luca")}, {Number(3), Text("Anna")}}};
        NamesSettings s = Columns(0, 1, NamesSettings::NoColumn);
        s.alignment = NamesSettings::Left;
        QCOMPARE(NamesList::BuildNamesImage(NamesList::BuildNamesList(sheet, s)),
                 Record("") + Record("") + Record("Anna") + Record("") + Record("Luca"));
        // A competitor without a name still has his record, of spaces.
        const Sheet unnamed{{{Number(1), Text("Anna")}, {Number(3), Text("")}}};
        QCOMPARE(NamesList::BuildNamesImage(NamesList::BuildNamesList(unnamed, s)), Record("Anna") + Record("") + Record(""));
    }

    void aNumberMetTwiceKeepsTheLaterRowAndIsTold()
    {
        const QList<NameEntry> entries{{2, "first           ", 3}, {2, "second          ", 9}};
        QCOMPARE(NamesList::BuildNamesImage(entries), Record("") + Record("second"));
        QCOMPARE(NamesList::Duplicates(entries), QStringList{"competitor 2 is in rows 3, 9; row 9 is kept"});
    }

    void imageTextGoesOutInWindows1252AndReadsBack()
    {
        const QList<NameEntry> entries{{1, QStringLiteral("José Müller     "), 1}, {3, QStringLiteral("   Zoë          "), 2}};
        const QByteArray image = NamesList::BuildNamesImage(entries);
        QCOMPARE(image.left(16), Record("Jos\xE9 M\xFCller"));
        QCOMPARE(image.size(), 48);
        QCOMPARE(NamesList::FromImage(image), (QList<NameEntry>{{1, entries[0].text, 0}, {3, entries[1].text, 0}}));
    }

    void charactersTheDisplayCannotShowAreListed()
    {
        const Sheet sheet{{{Number(1), Text(QStringLiteral("Łukasz")), Text(QStringLiteral("Nowak"))},
                           {Number(2), Text(QStringLiteral("Anna")), Text(QStringLiteral("Rossi€"))},
                           {Number(3), Text(QStringLiteral("Zoë")), Text(QStringLiteral("Bianchi"))}}};
        const NamesSettings s = Columns(0, 1, 2);
        const QList<NameEntry> entries = NamesList::BuildNamesList(sheet, s);
        // "€" is in Windows-1252 but this font draws nothing for it; spaces are never listed.
        const LedFont font = FontWithBlanks({0x20, 0x80});
        const NamesCheck check(sheet, s, entries, font);
        QCOMPARE(check.unshowable(),
                 (QStringList{QStringLiteral("row 1, column B: \"Ł\" (U+0141) is not a Windows-1252 character"),
                              QStringLiteral("row 2, column C: \"€\" (U+20AC) has no glyph in the LED font")}));
        QCOMPARE(check.notices(), QStringList{});
    }

    void longNamesAreTold()
    {
        const Sheet sheet{{{Number(4), Text("Maximiliano"), Text("Bonaventura")}}};
        const NamesSettings s = Columns(0, 1, 2);
        const NamesCheck check(sheet, s, NamesList::BuildNamesList(sheet, s), LedFont());
        QCOMPARE(check.notices(),
                 QStringList{"row 1: \"Maximiliano Bonaventura\" is longer than 16 characters and is cut to \"Maximiliano Bona\""});
    }
};

QTEST_GUILESS_MAIN(TstNamesList)
#include "tst_nameslist.moc"
