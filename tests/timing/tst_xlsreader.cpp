// The .xls reader: workbooks written by xlwt (an independent writer) read with the same cells;
// damaged, foreign, protected and missing files refused with a reason naming the file; streams
// FreeXL would read past its memory for refused before it sees them; and the choice of reader by
// a file's extension.

#include "badfiles.h"
#include "biffwriter.h"
#include "compoundfile.h"
#include "csvreader.h"
#include "sheetfile.h"
#include "xlsfixtures.h"
#include "xlsreader.h"
#include "xlswriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

using namespace lumetra::timing;
using namespace lumetra::testing;

namespace {

// True only when the file opened and every byte was written; the file is closed as it goes out of
// scope.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Two rows of number, first name and last name as a whole .xls file; readerByExtension expects "2"
// at (1, 0) and "Bianchi" at (1, 2) from it.
QByteArray sampleWorkbook()
{
    Sheet sheet;
    sheet.rows = {{N(1, "1"), T("Anna"), T("Rossi")}, {N(2, "2"), T("Luca"), T("Bianchi")}};
    return XlsWriter().encode(sheet);
}

// The stream with the worksheet's DIMENSIONS claiming `rows` rows and `columns` columns.
QByteArray withDimensions(QByteArray stream, quint32 rows, quint16 columns)
{
    // record.at is where the four-byte header starts, so at + 8 and at + 14 are the body's fields
    // that end the row range and the column range.
    for (const BiffRecord& record : biffRecords(stream)) {
        if (record.type == 0x0200) {
            qToLittleEndian(rows, stream.data() + record.at + 8);
            qToLittleEndian(columns, stream.data() + record.at + 14);
        }
    }
    return stream;
}

// A BIFF record: the type and the body's length, two little-endian bytes each, followed by the
// body.
QByteArray Record(quint16 type, const QByteArray& body)
{
    QByteArray record(4, '\0');
    qToLittleEndian(type, record.data());
    qToLittleEndian(quint16(body.size()), record.data() + 2);
    return record + body;
}

// A FORMULA record of the cell at `row`, `column` keeping `result` (eight bytes), with the
// formula "=1" behind it.
QByteArray formulaRecord(quint16 row, quint16 column, const QByteArray& result)
{
    QByteArray body(6, '\0');
    qToLittleEndian(row, body.data());
    qToLittleEndian(column, body.data() + 2);
    // Format 15, the sixteenth XF, which is the format of the cells BiffWriter writes.
    qToLittleEndian(quint16(15), body.data() + 4);
    body += result;
    // Two option bytes and four unused bytes, then the formula's length, 3, and its three bytes.
    body += QByteArray("\0\0"
                       "\0\0\0\0"
                       "\x03\0"
                       "\x1E\x01\0",
                       11);
    return Record(0x0006, body);
}

// A number result is the double itself, little-endian, in all eight bytes.
QByteArray numberResult(double value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The stream with `records` put before the worksheet's EOF.
QByteArray withSheetRecords(QByteArray stream, const QByteArray& records)
{
    // The last record of the stream is the worksheet's EOF, so inserting at its offset puts the
    // records just before it.
    const QList<BiffRecord> all = biffRecords(stream);
    stream.insert(all.last().at, records);
    return stream;
}

} // namespace

class TstXlsReader : public QObject {
    Q_OBJECT

private slots:
    void xlwtWorkbook()
    {
        // Needs Python with xlwt; without them the test is skipped, giving the reason the check
        // returns.
        if (!pythonOracleMissing().isEmpty())
            QSKIP(qPrintable(pythonOracleMissing()));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("xlwt.xls"));
        const QString script = QStringLiteral(
            "import datetime, sys, xlwt\n"
            "book = xlwt.Workbook(encoding='utf-8')\n"
            "sheet = book.add_sheet('Names')\n"
            "for c, v in enumerate([7, 7.0, 7.5, '12', 'José Łukasz €', None, -3, 123456789, 0.1]):\n"
            "    if v is not None: sheet.write(0, c, v)\n"
            "sheet.write(0, 9, xlwt.Formula('A1+1'))\n"
            "sheet.write(0, 10, datetime.date(2024, 5, 1), xlwt.easyxf(num_format_str='YYYY-MM-DD'))\n"
            "sheet.write(2, 3, 'after an empty row')\n"
            "for i in range(400):\n"
            "    sheet.write(3 + i, 0, i + 1)\n"
            "    sheet.write(3 + i, 1, ('Łucja %04d ' % i).ljust(40, chr(97 + i % 26)))\n"
            "book.add_sheet('Other').write(0, 0, 'not read')\n"
            "book.save(sys.argv[1])\n");
        QByteArray output;
        QString failure;
        // The script gets the path as its one argument and saves the workbook there.
        QVERIFY2(runPython(script, {path}, output, failure), qPrintable(failure));

        XlsReader reader;
        Sheet sheet;
        // Only the first worksheet is read: nothing from 'Other' may appear.
        QVERIFY2(reader.read(path, sheet), qPrintable(reader.error()));
        QVERIFY(reader.problems().isEmpty());
        // xlwt keeps no value for a formula, so FreeXL finds none: the cell reads empty.
        const QList<SheetCell> first = {N(7, "7"),
                                        N(7, "7"),
                                        N(7.5, "7.5"),
                                        T("12"),
                                        T(QStringLiteral("José Łukasz €")),
                                        {},
                                        N(-3, "-3"),
                                        N(123456789, "123456789"),
                                        N(0.1, "0.1"),
                                        {},
                                        T("2024-05-01")};
        // 7 and 7.0 both read as the number 7 with the text "7", the skipped None leaves column F
        // empty, and the date reads as text in its own format.
        QCOMPARE(sheet.rows.value(0), first);
        QCOMPARE(sheet.rows.value(1), QList<SheetCell>());
        QCOMPARE(sheet.rows.value(2), (QList<SheetCell>{{}, {}, {}, T("after an empty row")}));
        // Rows 0, 1 (empty) and 2, then 400 more: 403 rows.
        QCOMPARE(sheet.rows.size(), 403);
        for (int i = 0; i < 400; ++i) {
            // QString::arg with width 4 and fill '0' matches Python's %04d, and leftJustified
            // matches ljust with the same fill letter.
            const QList<SheetCell> row = {N(i + 1, QString::number(i + 1)),
                                          T(QStringLiteral("Łucja %1 ")
                                                .arg(i, 4, 10, QChar(u'0'))
                                                .leftJustified(40, QChar(u'a' + i % 26)))};
            QCOMPARE(sheet.rows[3 + i], row);
        }
    }

    // Every refusal is one line that names the file; none crashes.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // null: no such file
        QTest::addColumn<QString>("reason");   // after the path
        const QByteArray workbook = sampleWorkbook();
        // Bytes in a fixed pattern, the same on every run, which match no file format.
        QByteArray garbage(3000, '\0');
        for (qsizetype i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 7919) % 251);
        QTest::newRow("garbage") << "garbage.xls" << garbage << " is not a spreadsheet or is damaged";
        QTest::newRow("the first half of a workbook")
            << "half.xls" << workbook.left(workbook.size() / 2) << " is not a spreadsheet or is damaged";
        // QByteArray("") is empty but not null, so an empty file is written; the null QByteArray()
        // of the next row writes no file at all.
        QTest::newRow("an empty file") << "empty.xls" << QByteArray("") << " is empty";
        QTest::newRow("no such file") << "missing.xls" << QByteArray() << " does not exist";
        // The zip signature in front is what marks the newer formats.
        QTest::newRow("a newer workbook")
            << "names.xls" << QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + garbage
            << " is a newer workbook (.xlsx or .ods), not a legacy .xls; save it as .xls or .csv";
        // A well-formed workbook carrying a password record, inside a compound file.
        QTest::newRow("protected by a password")
            << "secret.xls" << compoundFile(withPassword(BiffWriter().workbook({}, QStringLiteral("Names"))))
            << " is protected by a password";
        // A compound file whose stream is garbage.
        QTest::newRow("a container without a workbook")
            << "other.xls" << compoundFile(garbage) << " is not a spreadsheet or is damaged";
    }
    void refusedFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (!bytes.isNull())
            QVERIFY(WriteFile(path, bytes));
        XlsReader reader;
        Sheet sheet;
        // A row from before, to show that a refused read leaves the sheet empty rather than as it
        // was.
        sheet.rows = {{T("left from before")}};
        QVERIFY(!reader.read(path, sheet));
        // The error is the path followed by the reason, so every refusal names the file.
        QCOMPARE(reader.error(), path + reason);
        QVERIFY(sheet.rows.isEmpty());
    }

    // Streams FreeXL would read or write past its memory for are refused before it sees them; a
    // bare stream, as some programs write it, is read.
    void checkedStreams_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // after the path; empty: read
        Sheet sheet;
        sheet.rows = {{N(1, "1"), T("Anna"), T("Rossi")}, {N(2, "2"), T("Luca"), T("x")}};
        const QByteArray stream = BiffWriter().workbook(sheet, QStringLiteral("Names"));
        const QList<BiffRecord> records = biffRecords(stream);
        // Returns the first record of the given type in the stream built above.
        const auto find = [&](quint16 type) {
            return *std::find_if(records.cbegin(), records.cend(),
                                 [&](const BiffRecord& r) { return r.type == type; });
        };
        const QString damaged = QStringLiteral(" is not a spreadsheet or is damaged");

        // The same stream, once inside a compound file and once bare; both must read.
        QTest::newRow("checked") << compoundFile(stream) << "";
        QTest::newRow("a bare workbook stream") << stream << "";

        // The last shared string, "x", made to claim 65396 two-byte characters.
        QByteArray longString = stream;
        const BiffRecord sst = find(0x00FC);
        // The last string, "x", takes four bytes at the end of the SST body: a two-byte count, a
        // flag byte and the letter; count and flag are overwritten.
        longString.replace(sst.at + 4 + sst.body.size() - 4, 3, QByteArray::fromHex("74ff01"));
        QTest::newRow("a shared string past its record") << compoundFile(longString) << damaged;

        QByteArray longRecord = stream;
        // A record of type 0x1234 whose length bytes 28 23 make 0x2328, that is 9000, the size of
        // the body that follows.
        longRecord.insert(find(0x00FC).at, QByteArray::fromHex("3412"
                                                               "2823") +
                                               QByteArray(9000, 'x'));
        QTest::newRow("a record longer than 8224 bytes") << compoundFile(longRecord) << damaged;

        // Six bytes short, the stream ends inside its records.
        QTest::newRow("a record cut short") << compoundFile(stream.left(stream.size() - 6)) << damaged;

        QByteArray farColumn = stream;
        // at + 6 is the first LABELSST cell's column, past the header and the two-byte row; 300
        // lies beyond the 256 columns.
        qToLittleEndian(quint16(300), farColumn.data() + find(0x00FD).at + 6);
        QTest::newRow("a cell past column 256") << compoundFile(farColumn) << damaged;

        QByteArray manyFormats = stream;
        const BiffRecord xf = find(0x00E0);
        // 8192 copies of the first XF in front of it raise the count of formats above 8192.
        manyFormats.insert(xf.at, stream.mid(xf.at, 4 + xf.body.size()).repeated(8192));
        QTest::newRow("more than 8192 formats") << compoundFile(manyFormats) << damaged;

        // 70000 rows, more than the 65536 a worksheet can have.
        QTest::newRow("more rows than a worksheet has")
            << compoundFile(withDimensions(stream, 70000, 3)) << damaged;

        Sheet longText;
        // 20000 characters need more than two records of at most 8224 bytes, so the text crosses
        // at least two record boundaries.
        longText.rows = {{T(QString(20000, u'x'))}};
        QTest::newRow("a shared text across two record boundaries")
            << XlsWriter().encode(longText) << " holds a text too long to read in one of its cells";

        // The workbook's globals alone, without the sheet's entry.
        const BiffRecord boundSheet = find(0x0085);
        // The BOUNDSHEET body begins with the offset of the sheet's BOF, so cutting there keeps
        // only the globals; the BOUNDSHEET record itself is then removed.
        QByteArray noSheet = stream.left(qFromLittleEndian<quint32>(boundSheet.body.constData()));
        noSheet.remove(boundSheet.at, 4 + boundSheet.body.size());
        QTest::newRow("a workbook without a worksheet") << compoundFile(noSheet) << " has no worksheet";

        // stream.mid(20) drops the stream's own BOF, a four-byte header and a sixteen-byte body;
        // an older BOF of type 0x0409 takes its place.
        QTest::newRow("an Excel 4 worksheet")
            << QByteArray::fromHex("0904060000001000") + stream.mid(20)
            << " is a worksheet of Excel 4 or older, which is not read; save it as .xls or .csv";
    }
    void checkedStreams()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("names.xls"));
        QVERIFY(WriteFile(path, bytes));
        XlsReader reader;
        Sheet sheet;
        const bool read = reader.read(path, sheet);
        // A stream that reads leaves no error; a refused one gives the path followed by the
        // reason.
        QCOMPARE(reader.error(), reason.isEmpty() ? QString() : path + reason);
        QCOMPARE(read, reason.isEmpty());
        // (1, 1) holds "Luca" in the sheet every row starts from, so a stream that reads must
        // still give its cells.
        if (read)
            QCOMPARE(sheet.cell(1, 1), T("Luca"));
    }

    // FreeXL counts a date's days one by one: a date past 9999-12-31 is refused, not waited for.
    void datesUpToTheLastDay_data()
    {
        QTest::addColumn<double>("last");
        QTest::addColumn<bool>("read");
        QTest::newRow("9999-12-31") << 2958465.0 << true;
        QTest::newRow("the day after") << 2958466.0 << false;
        QTest::newRow("the largest whole number") << 2147483647.0 << false;
    }
    void datesUpToTheLastDay()
    {
        QFETCH(double, last);
        QFETCH(bool, read);
        Sheet written;
        // 45413 is the day that reads back as 2024-05-01; the cells carry no text of their own, so
        // the date format gives it.
        written.rows = {{N(45413, ""), N(last, ""), T("date")}};
        QByteArray stream = BiffWriter().workbook(written, QStringLiteral("Names"));
        // The cells' format (the sixteenth XF) made the built-in date format 14.
        const QList<BiffRecord> records = biffRecords(stream);
        qsizetype xfs = 0;
        // at + 6 is the XF's format index, past the header and the two-byte font index.
        for (const BiffRecord& record : records)
            if (record.type == 0x00E0 && ++xfs == 16)
                qToLittleEndian(quint16(14), stream.data() + record.at + 6);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dates.xls"));
        QVERIFY(WriteFile(path, compoundFile(stream)));
        XlsReader reader;
        Sheet sheet;
        if (!read) {
            QVERIFY(!reader.read(path, sheet));
            // A date past the last day gets the same message as any damaged file.
            QCOMPARE(reader.error(), path + QStringLiteral(" is not a spreadsheet or is damaged"));
            return;
        }
        QVERIFY2(reader.read(path, sheet), qPrintable(reader.error()));
        // FreeXL takes every fourth year for a leap year, so its far dates drift ("9999-11-01").
        QCOMPARE(sheet.cell(0, 0), T("2024-05-01"));
        // Only the year is checked, since the drift moves the month and the day.
        QVERIFY(sheet.cell(0, 1).text.startsWith(u"9999-"));
        QCOMPARE(sheet.cell(0, 2), T("date"));
    }

    // A formula cell gives the result its record keeps from the last calculation (FreeXL reads no
    // formulas): a number, a text from the STRING record after it, a truth value; an error reads
    // as empty and is told with its cell.
    void formulaCellsGiveTheirStoredResult()
    {
        Sheet written;
        written.rows = {{N(1, "1"), T("Anna"), T("Rossi")},
                        {N(2, "2"), T(""), T("Neri")},
                        {N(3, "3"), T("Ugo"), T("")},
                        {N(4, "4"), T(""), T("Bianchi")},
                        {N(5, "5"), T(""), T("Verdi")}};
        // In a result, FF FF in the last two bytes marks something other than a number, and the
        // first byte says what: 0 a text, 1 a truth value, 2 an error.
        const QByteArray formulas = formulaRecord(1, 1, QByteArray("\0\0\0\0\0\0\xFF\xFF", 8)) +
                                    Record(0x0207, QByteArray("\x04\0\0Luca", 7)) +
                                    formulaRecord(2, 2, numberResult(42)) +
                                    formulaRecord(3, 1, QByteArray("\x02\0\x07\0\0\0\xFF\xFF", 8)) +
                                    formulaRecord(4, 1, QByteArray("\x01\0\x01\0\0\0\xFF\xFF", 8));
        const QByteArray stream =
            withSheetRecords(BiffWriter().workbook(written, QStringLiteral("Names")), formulas);
        XlsReader reader;
        Sheet sheet;
        // parse takes the bytes themselves and a name to report, so no file is written.
        QVERIFY2(reader.parse(compoundFile(stream), QStringLiteral("race.xls"), sheet),
                 qPrintable(reader.error()));
        // Both a written cell and a formula stand at (1, 1); what is read is the formula's text
        // from the STRING record.
        QCOMPARE(sheet.cell(1, 1), T("Luca"));
        QCOMPARE(sheet.cell(2, 2), N(42, "42"));
        // The error at (3, 1) reads as empty and is the one problem told, as row 4, column B: rows
        // counted from 1, columns given as letters.
        QCOMPARE(sheet.cell(3, 1), SheetCell{});
        // A truth value of 1 reads as the text TRUE.
        QCOMPARE(sheet.cell(4, 1), T("TRUE"));
        // A cell without a formula keeps what was written.
        QCOMPARE(sheet.cell(0, 1), T("Anna"));
        QCOMPARE(reader.problems(),
                 QStringList{QStringLiteral("row 4, column B: the formula gives an error; read as empty")});
    }

    void aFolderIsNoSpreadsheet()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("names.xls"));
        // A folder carrying a spreadsheet's name is refused as a folder, not as a damaged
        // workbook.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("names.xls")));
        XlsReader reader;
        Sheet sheet;
        QVERIFY(!reader.read(path, sheet));
        QCOMPARE(reader.error(), path + QStringLiteral(" is a folder"));
    }

    void readerByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error"); // empty: read; otherwise after the path
        QTest::newRow(".xls") << "names.xls" << sampleWorkbook() << "";
        QTest::newRow(".XLS") << "NAMES.XLS" << sampleWorkbook() << "";
        QTest::newRow(".csv") << "names.csv" << QByteArray("1,Anna,Rossi\n2,Luca,Bianchi\n") << "";
        // A .txt file goes to the text reader, which here takes the semicolons as separators.
        QTest::newRow(".txt") << "names.txt" << QByteArray("1;Anna;Rossi\n2;Luca;Bianchi\n") << "";
        QTest::newRow(".xlsx") << "names.xlsx" << QByteArray("PK\x03\x04", 4)
                               << ": only .xls and .csv spreadsheets are read";
        QTest::newRow(".ods") << "names.ods" << QByteArray("PK\x03\x04", 4)
                              << ": only .xls and .csv spreadsheets are read";
        // A real workbook without an extension is still refused: the reader is chosen by the name,
        // not by the bytes.
        QTest::newRow("no extension")
            << "names" << sampleWorkbook() << ": only .xls and .csv spreadsheets are read";
        QTest::newRow("a missing .xls") << "missing.xls" << QByteArray() << " does not exist";
        // What stands at the path is told before any word about the extension.
        QTest::newRow("a missing file without extension") << "nope" << QByteArray() << " does not exist";
    }
    void readerByExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (!bytes.isNull())
            QVERIFY(WriteFile(path, bytes));
        SheetFile file;
        Sheet sheet;
        const bool read = file.read(path, sheet);
        if (!error.isEmpty()) {
            QVERIFY(!read);
            QCOMPARE(file.error(), path + error);
            return;
        }
        QVERIFY2(read, qPrintable(file.error()));
        // A spreadsheet's cell holds the number; the text file's, the text alone.
        QCOMPARE(sheet.cell(1, 0).number.has_value(), !bytes.startsWith("1"));
        QCOMPARE(sheet.cell(1, 0).text, QStringLiteral("2"));
        QCOMPARE(sheet.cell(1, 2), T("Bianchi"));
    }

    // Whatever stands at the path is read through the user-file layer: a FIFO or a device is
    // refused at once instead of holding the program or filling its memory, an empty file is
    // told, and every refusal names the file.
    void whatStandsAtThePathIsTold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error"); // after the path
        // Every kind of bad path is tried under each extension and under none.
        for (const char* name : {"names.csv", "names.xls", "names.txt", "names"}) {
            QTest::addRow("a missing %s", name) << name << "missing"
                                                << " does not exist";
            QTest::addRow("a folder %s", name) << name << "folder"
                                               << " is a folder";
            QTest::addRow("a FIFO %s", name) << name << "fifo"
                                             << " is not a regular file";
            QTest::addRow("a link to /dev/zero %s", name) << name << "zero-link"
                                                          << " is not a regular file";
            QTest::addRow("an empty %s", name) << name << "empty"
                                               << " is empty";
            // One byte more than MaxSheetFileBytes, the size the file is made with below.
            QTest::addRow("a too large %s", name) << name << "large"
                                                  << QStringLiteral(" is too large (%1 bytes; at most %2)")
                                                         .arg(MaxSheetFileBytes + 1)
                                                         .arg(MaxSheetFileBytes);
        }
    }
    void whatStandsAtThePathIsTold()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // MaxSheetFileBytes + 1 sets the size of the file made for the "large" row, matching its
        // message.
        QVERIFY(lumetra::testing::makeBadFile(kind, path, {}, MaxSheetFileBytes + 1));
        Sheet sheet;
        sheet.rows = {{T("left from before")}};
        SheetFile file;
        QVERIFY(!file.read(path, sheet));
        QCOMPARE(file.error(), path + error);
        QVERIFY(sheet.rows.isEmpty());
        // Each format's own reader must give the same message as SheetFile; a name without an
        // extension has no reader of its own.
        if (name.endsWith(u".xls")) {
            XlsReader reader;
            QVERIFY(!reader.read(path, sheet));
            QCOMPARE(reader.error(), path + error);
        } else if (!name.endsWith(u"names")) {
            CsvReader reader;
            QVERIFY(!reader.read(path, sheet));
            QCOMPARE(reader.error(), path + error);
        }
    }
};

QTEST_GUILESS_MAIN(TstXlsReader)
#include "tst_xlsreader.moc"
