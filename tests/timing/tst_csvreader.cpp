// The names file's CSV reader: the separator guessed, quoted fields, the text's encoding, and what
// a damaged or oversized file gets.

#include "csvreader.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lumetra::timing;

namespace {

// Keeps only each cell's text and drops any number it stores, so a parsed row compares as plain
// strings.
QStringList rowTexts(const QList<SheetCell>& row)
{
    QStringList texts;
    for (const SheetCell& cell : row)
        texts.append(cell.text);
    return texts;
}

// Converts the whole sheet into one list of texts per row, in the order parse() kept the rows, for
// QCOMPARE against the expected table.
QList<QStringList> Rows(const Sheet& sheet)
{
    QList<QStringList> rows;
    for (const auto& row : sheet.rows)
        rows.append(rowTexts(row));
    return rows;
}

} // namespace

class TstCsvReader : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs raw file bytes with the table they must give. The separator is never passed
    // in, so each case also checks that the reader picks comma or semicolon by itself.
    void recordsAndFields_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("commas") << QByteArray("7,Anna,Rossi\r\n12,Luca,Bianchi\r\n")
                                << QList<QStringList>{{"7", "Anna", "Rossi"}, {"12", "Luca", "Bianchi"}};
        // The last field "1,5" must stay whole, so once semicolons separate the fields, a comma
        // counts as data.
        QTest::newRow("semicolons, as spreadsheets write them where the comma is the decimal mark")
            << QByteArray("7;Anna;Rossi;1,5\n8;Ugo;Neri;2,25")
            << QList<QStringList>{{"7", "Anna", "Rossi", "1,5"}, {"8", "Ugo", "Neri", "2,25"}};
        QTest::newRow("quoted separators, quotes and line ends")
            << QByteArray("1,\"Rossi, Anna\",\"say \"\"hi\"\"\"\n2,\"two\nlines\",x\n")
            << QList<QStringList>{{"1", "Rossi, Anna", "say \"hi\""}, {"2", "two\nlines", "x"}};
        // A trailing separator gives an empty last field, and an empty line gives one row holding
        // one empty field rather than no row.
        QTest::newRow("empty fields and a blank line")
            << QByteArray("1,,\n\n2,b,") << QList<QStringList>{{"1", "", ""}, {""}, {"2", "b", ""}};
        QTest::newRow("a byte order mark")
            << QByteArray("\xEF\xBB\xBFnum,name\n") << QList<QStringList>{{"num", "name"}};
        QTest::newRow("UTF-8") << QByteArray("1,Jos\xC3\xA9\n")
                               << QList<QStringList>{{"1", QStringLiteral("José")}};
        QTest::newRow("Windows-1252")
            << QByteArray("1,Jos\xE9\n") << QList<QStringList>{{"1", QStringLiteral("José")}};
        // Empty input gives no rows and, as checked below, no problems.
        QTest::newRow("nothing") << QByteArray() << QList<QStringList>{};
    }
    void recordsAndFields()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<QStringList>, rows);
        // A fresh reader for each data row, so problems() holds only this parse's reports.
        CsvReader reader;
        QCOMPARE(Rows(reader.parse(text)), rows);
        // Every case here is well formed, so any reported problem would mean a misparse.
        QVERIFY(reader.problems().isEmpty());
    }

    // A quote never closed keeps the rows before it and says where it began.
    void anUnclosedQuoteIsSkipped()
    {
        CsvReader reader;
        const Sheet sheet = reader.parse("1,Anna\n2,\"Luca\n3,Ugo\n");
        QCOMPARE(Rows(sheet), (QList<QStringList>{{"1", "Anna"}}));
        QCOMPARE(reader.problems(), QStringList{QStringLiteral(
                                        "line 2: a quote is not closed; the rest of the file is skipped")});
    }

    // A record past the longest kept is skipped alone; rows past a workbook's last are not read.
    void oversizedInputIsBounded()
    {
        CsvReader reader;
        // The middle record is 10 bytes past CsvReader::MaxRecordBytes. The expected message
        // spells that limit as 1048576, so changing the constant also changes this text.
        QByteArray text = "1,Anna\n2," + QByteArray(CsvReader::MaxRecordBytes + 10, 'x') + "\n3,Ugo\n";
        QCOMPARE(Rows(reader.parse(text)), (QList<QStringList>{{"1", "Anna"}, {"3", "Ugo"}}));
        QCOMPARE(reader.problems(),
                 QStringList{QStringLiteral("line 2: longer than 1048576 bytes; skipped")});

        // Five one-field rows past MaxSheetRows check that the extra rows are cut and that the cut
        // is reported once, not once per dropped row.
        QByteArray many;
        for (int i = 0; i < MaxSheetRows + 5; ++i)
            many += "1\n";
        QCOMPARE(reader.parse(many).rows.size(), MaxSheetRows);
        // The reader is reused here. Only this parse's single report is listed, so each parse
        // starts a fresh problem list.
        QCOMPARE(reader.problems().size(), 1);
    }

    void aFileThatCannotBeRead()
    {
        CsvReader reader;
        Sheet sheet;
        // read() returns false and leaves the reason, naming the path, in error().
        QVERIFY(!reader.read(QStringLiteral("/nonexistent/names.csv"), sheet));
        QCOMPARE(reader.error(), QStringLiteral("/nonexistent/names.csv does not exist"));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("names.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("5;Anna;Rossi\n");
        file.close();
        QVERIFY(reader.read(file.fileName(), sheet));
        // separator() reports what the last read guessed, here the semicolon.
        QCOMPARE(reader.separator(), ';');
        QCOMPARE(sheet.cell(0, 2).text, QStringLiteral("Rossi"));
        // Asking for a cell outside the sheet gives an empty SheetCell rather than failing.
        QCOMPARE(sheet.cell(4, 4), SheetCell{});
    }

    // A NUL byte is in no text of names: another kind of file, or text saved as UTF-16 ("Unicode
    // text"), refused with the file's name instead of read as rows of garbage.
    void bytesThatAreNoTextAreRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("names.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is passed explicitly because the literal holds NUL bytes, which would end it
        // as a C string.
        file.write(QByteArray("\xFF\xFE"
                              "1\0,\0A\0n\0n\0a\0\n\0",
                              16));
        file.close();
        CsvReader reader;
        Sheet sheet;
        QVERIFY(!reader.read(path, sheet));
        QCOMPARE(reader.error(),
                 path + QStringLiteral(" is not a text file of names separated by commas or semicolons"));
        // A refused file leaves the sheet it was given with no rows.
        QVERIFY(sheet.rows.isEmpty());
    }

    // Whole numbers stored as numbers or written as text; fractions and words are none.
    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");   // NaN: a text cell
        QTest::addColumn<long long>("whole"); // -1: none
        // NaN marks a cell with no stored number and becomes std::nullopt below.
        const double text = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("text 12") << "12" << text << 12LL;
        // Spaces around the text and a zero fraction still count as a whole number.
        QTest::newRow("text 12.0") << " 12.0 " << text << 12LL;
        QTest::newRow("text 12.5") << "12.5" << text << -1LL;
        QTest::newRow("word") << "abc" << text << -1LL;
        QTest::newRow("empty") << "" << text << -1LL;
        QTest::newRow("number 7") << "" << 7.0 << 7LL;
        QTest::newRow("number 7.25") << "" << 7.25 << -1LL;
        // 1e300 has no fraction but does not fit a long long, so no whole number is expected.
        QTest::newRow("number 1e300") << "" << 1e300 << -1LL;
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(long long, whole);
        // Builds the cell from its text plus an optional stored number, the two things a sheet
        // cell carries.
        SheetCell cell{text, std::isnan(number) ? std::nullopt : std::optional<double>(number)};
        const std::optional<long long> found = wholeNumber(cell);
        // value_or(-1) lets "none" compare against the -1 written in the data rows.
        QCOMPARE(found.value_or(-1), whole);
    }
};

QTEST_GUILESS_MAIN(TstCsvReader)
#include "tst_csvreader.moc"
