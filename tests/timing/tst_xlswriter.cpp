// The .xls writer: what it writes is read back by xlrd (an independent reader) and by our own
// reader with the same cells; the shared strings run into CONTINUE records and are indexed right;
// what does not fit a worksheet is refused; a failed write leaves the file that was there.

#include "biffwriter.h"
#include "xlsfixtures.h"
#include "xlsreader.h"
#include "xlswriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace lumetra::timing;
using namespace lumetra::testing;

namespace {

// Four hundred competitors with names of 40 characters, every other one beyond Latin-1, so that
// the shared strings cross records inside one-byte and two-byte strings alike.
Sheet competitors()
{
    Sheet sheet;
    sheet.rows = {
        {T("Number"), T("Name"), T("Last name"), T(""), T("Town")},
        {N(7, "7"), T(QStringLiteral("José")), T(QStringLiteral("Müller")), {}, T(QStringLiteral("Zürich"))},
        {N(7.5, "7.5"), T(QStringLiteral("Łukasz")), T(QStringLiteral("Kowalski €"))},
        {},
        {{}, N(-3, "-3"), T("12"), N(5, "abc")}};
    for (int i = 0; i < 400; ++i) {
        const QString name = QStringLiteral("%1 %2")
                                 .arg(i % 2 ? QStringLiteral("Łucja") : QStringLiteral("Anna"))
                                 .arg(i, 4, 10, QChar(u'0'));
        sheet.rows.append({N(i + 1, QString::number(i + 1)), T(name.leftJustified(40, QChar(u'a' + i % 26))),
                           T(QStringLiteral("Rossi-%1").arg(i).leftJustified(40, QChar(u'z')))});
    }
    // Texts across several records; the second is cut to the longest a cell holds.
    sheet.rows.append({T(QString(20000, u'x')), T(QString(20000, u'y') + QString(20000, u'Ł'))});
    return sheet;
}

// The cells as xlrd's types see them: "row,column number 7.5" or "row,column text José".
QStringList sheetCells(const Sheet& sheet)
{
    QStringList cells;
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        for (qsizetype c = 0; c < sheet.rows[r].size(); ++c) {
            const SheetCell& cell = sheet.rows[r][c];
            if (cell.number)
                cells.append(QStringLiteral("%1,%2 number %3").arg(r).arg(c).arg(*cell.number, 0, 'g', 17));
            else if (!cell.text.isEmpty())
                cells.append(QStringLiteral("%1,%2 text %3")
                                 .arg(r)
                                 .arg(c)
                                 .arg(cell.text.left(BiffWriter::MaxTextLength)));
        }
    }
    return cells;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TstXlsWriter : public QObject {
    Q_OBJECT

private slots:
    void xlrdReadsWhatIsWritten()
    {
        if (!pythonOracleMissing().isEmpty())
            QSKIP(qPrintable(pythonOracleMissing()));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("names.xls"));
        const Sheet sheet = competitors();
        XlsWriter writer;
        QVERIFY2(writer.write(path, sheet, QStringLiteral("Results: 2024/05")), qPrintable(writer.error()));

        const QString script =
            QStringLiteral("import json, sys, xlrd\n"
                           "book = xlrd.open_workbook(sys.argv[1])\n"
                           "sheet = book.sheet_by_index(0)\n"
                           "cells = [[r, c, sheet.cell_type(r, c), sheet.cell_value(r, c)] for r in "
                           "range(sheet.nrows) for c in range(sheet.ncols)\n"
                           "         if sheet.cell_type(r, c) != xlrd.XL_CELL_EMPTY]\n"
                           "print(json.dumps({'sheets': book.sheet_names(), 'cells': cells}))\n");
        QByteArray output;
        QString failure;
        QVERIFY2(runPython(script, {path}, output, failure), qPrintable(failure));
        const QJsonObject book = QJsonDocument::fromJson(output).object();
        QCOMPARE(book.value(u"sheets").toArray(), QJsonArray{QStringLiteral("Results_ 2024_05")});
        QStringList cells;
        for (const QJsonValue& value : book.value(u"cells").toArray()) {
            const QJsonArray cell = value.toArray();
            const QString at = QStringLiteral("%1,%2").arg(cell[0].toInt()).arg(cell[1].toInt());
            if (cell[2].toInt() == 2)
                cells.append(QStringLiteral("%1 number %2").arg(at).arg(cell[3].toDouble(), 0, 'g', 17));
            else if (cell[2].toInt() == 1)
                cells.append(QStringLiteral("%1 text %2").arg(at, cell[3].toString()));
            else
                cells.append(QStringLiteral("%1 type %2").arg(at).arg(cell[2].toInt()));
        }
        QCOMPARE(cells, sheetCells(sheet));
    }

    // The shared strings fill several CONTINUE records, and every EXTSST entry points at the first
    // string of its bucket: where it stands in the stream and in its record.
    void sharedStringsAreIndexed()
    {
        const Sheet sheet = competitors();
        QStringList strings; // in the order the cells first use them
        for (const auto& row : sheet.rows)
            for (const SheetCell& cell : row)
                if (!cell.number && !cell.text.isEmpty() && !strings.contains(cell.text))
                    strings.append(cell.text);
        BiffWriter writer;
        const QByteArray stream = writer.workbook(sheet, QStringLiteral("Names"));
        const QList<BiffRecord> records = biffRecords(stream);
        QVERIFY(std::count_if(records.cbegin(), records.cend(),
                              [](const BiffRecord& r) { return r.type == 0x003C; }) >= 4);
        QVERIFY(std::all_of(records.cbegin(), records.cend(),
                            [](const BiffRecord& r) { return r.body.size() <= BiffWriter::MaxRecordData; }));

        const auto extSst = std::find_if(records.cbegin(), records.cend(),
                                         [](const BiffRecord& r) { return r.type == 0x00FF; });
        QVERIFY(extSst != records.cend());
        const int bucket = qFromLittleEndian<quint16>(extSst->body.constData());
        QCOMPARE((extSst->body.size() - 2) / 8, (strings.size() + bucket - 1) / bucket);
        for (qsizetype k = 0; 2 + k * 8 < extSst->body.size(); ++k) {
            const quint32 at = qFromLittleEndian<quint32>(extSst->body.constData() + 2 + k * 8);
            const quint16 inRecord = qFromLittleEndian<quint16>(extSst->body.constData() + 6 + k * 8);
            QVERIFY2(std::any_of(records.cbegin(), records.cend(),
                                 [&](const BiffRecord& r) {
                                     return (r.type == 0x00FC || r.type == 0x003C) && r.at + inRecord == at;
                                 }),
                     qPrintable(QStringLiteral("bucket %1").arg(k)));
            const QString& expected = strings[k * bucket];
            QCOMPARE(qFromLittleEndian<quint16>(stream.constData() + at), quint16(expected.size()));
            const bool wide = stream[at + 2] == 1;
            const QString first =
                wide ? QString(QChar(qFromLittleEndian<quint16>(stream.constData() + at + 3)))
                     : QString(QChar(uchar(stream[at + 3])));
            QCOMPARE(first, expected.left(1));
        }
    }

    // What our reader gives back: numbers with their text, texts, empty cells; trailing empty cells
    // and rows are not kept.
    void roundTrip_data()
    {
        QTest::addColumn<Sheet>("written");
        QTest::addColumn<Sheet>("read");
        Sheet names;
        names.rows = {{T("7"), T(QStringLiteral("José Łukasz")), T(QStringLiteral("€ 5")),
                       T(QStringLiteral("smile \U0001F600"))},
                      {N(12, "12.0"), T(" spaced "), T("two\nlines")}};
        Sheet namesRead = names;
        namesRead.rows[1][0] = N(12, "12");
        QTest::newRow("texts") << names << namesRead;

        // FreeXL reads a text that crosses one record boundary, not two (see XlsReader).
        Sheet acrossRecords;
        acrossRecords.rows = {{T(QString(12000, u'x')), T(QString(6000, u'Ł')), T("after")}};
        QTest::newRow("texts across a record boundary") << acrossRecords << acrossRecords;

        Sheet numbers;
        numbers.rows = {{N(0, ""), N(-4, ""), N(7.5, ""), N(0.1 + 0.2, ""), N(123456789012.0, ""),
                         N(1e20, ""), N(2.5e-7, "")}};
        Sheet numbersRead;
        numbersRead.rows = {{N(0, "0"), N(-4, "-4"), N(7.5, "7.5"), N(0.1 + 0.2, "0.3"),
                             N(123456789012.0, "123456789012"), N(1e20, "1e+20"), N(2.5e-7, "2.5e-07")}};
        QTest::newRow("numbers") << numbers << numbersRead;

        Sheet gaps;
        gaps.rows = {{}, {{}, {}, T("c")}, {}, {T("a"), {}, {}, {}}, {T(""), {}}, {}};
        Sheet gapsRead;
        gapsRead.rows = {{}, {{}, {}, T("c")}, {}, {T("a")}};
        QTest::newRow("empty rows and cells") << gaps << gapsRead;

        Sheet infinite;
        infinite.rows = {{N(std::numeric_limits<double>::infinity(), "inf"),
                          N(std::numeric_limits<double>::quiet_NaN(), "")}};
        Sheet infiniteRead;
        infiniteRead.rows = {{T("inf")}};
        QTest::newRow("a number a sheet cannot hold keeps its text") << infinite << infiniteRead;

        QTest::newRow("nothing") << Sheet() << Sheet();
    }
    void roundTrip()
    {
        QFETCH(Sheet, written);
        QFETCH(Sheet, read);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("names.xls"));
        XlsWriter writer;
        QVERIFY2(writer.write(path, written), qPrintable(writer.error()));
        QVERIFY(writer.problems().isEmpty());
        XlsReader reader;
        Sheet sheet;
        QVERIFY2(reader.read(path, sheet), qPrintable(reader.error()));
        QCOMPARE(sheet.rows, read.rows);
    }

    // The last row and the last column a worksheet has are written; one more is refused; a long
    // text is cut (xlrd sees it whole above). One sheet spanning both would make FreeXL hold 16
    // million cells.
    void worksheetLimits()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("limits.xls"));
        Sheet wide;
        wide.rows = {QList<SheetCell>(BiffWriter::MaxColumns)};
        wide.rows[0].last() = T("last column");
        XlsWriter writer;
        XlsReader reader;
        Sheet read;
        QVERIFY2(writer.write(path, wide), qPrintable(writer.error()));
        QVERIFY2(reader.read(path, read), qPrintable(reader.error()));
        QCOMPARE(read.rows, wide.rows);

        Sheet sheet;
        sheet.rows.resize(MaxSheetRows);
        sheet.rows[0] = {T("first")};
        sheet.rows.last() = {N(65536, "65536"), T("last row")};
        QVERIFY2(writer.write(path, sheet), qPrintable(writer.error()));
        QVERIFY2(reader.read(path, read), qPrintable(reader.error()));
        QCOMPARE(read.rows.size(), MaxSheetRows);
        QCOMPARE(read.rows.last(), sheet.rows.last());

        sheet.rows.last()[1] = T(QString(40000, u'x'));
        QVERIFY2(writer.write(path, sheet), qPrintable(writer.error()));
        QCOMPARE(writer.problems(),
                 QStringList{QStringLiteral("row 65536, column 2: 40000 characters, cut to 32767")});

        const QByteArray before = ReadFile(path);
        Sheet tooLong = sheet;
        tooLong.rows.append({T("one row too many")});
        QVERIFY(!writer.write(path, tooLong));
        QCOMPARE(writer.error(),
                 QStringLiteral("%1: 65537 rows, more than a .xls worksheet holds (65536)").arg(path));
        Sheet tooWide = sheet;
        tooWide.rows[2].resize(BiffWriter::MaxColumns + 1);
        tooWide.rows[2].last() = N(1, "1");
        QVERIFY(!writer.write(path, tooWide));
        QCOMPARE(
            writer.error(),
            QStringLiteral("%1: row 3 has 257 columns, more than a .xls worksheet holds (256)").arg(path));
        QCOMPARE(ReadFile(path), before);

        // Empty rows and cells past the limits hold nothing to lose.
        Sheet trailing;
        trailing.rows.resize(MaxSheetRows + 10);
        trailing.rows[0].resize(BiffWriter::MaxColumns + 10);
        trailing.rows[0][0] = T("a");
        QVERIFY2(writer.write(path, trailing), qPrintable(writer.error()));
    }

    // A write that fails leaves the file that was there as it was, and no temporary file beside it.
    void aFailedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("names.xls"));
        QVERIFY(WriteFile(path, "the old list"));
        XlsWriter writer;

        // The disk fills up in the middle of the write (a file size limit holds for root as well).
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit restore = limit;
        limit.rlim_cur = 4096;
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        const bool written = writer.write(path, competitors());
        setrlimit(RLIMIT_FSIZE, &restore);
        std::signal(SIGXFSZ, previous);
        QVERIFY(!written);
        QVERIFY2(writer.error().startsWith(QStringLiteral("Cannot write %1: ").arg(path)),
                 qPrintable(writer.error()));
        QCOMPARE(ReadFile(path), QByteArray("the old list"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("names.xls")});

        // A folder stands where the file should go.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.xls")));
        const QString folder = dir.filePath(QStringLiteral("folder.xls"));
        QVERIFY(!writer.write(folder, competitors()));
        QCOMPARE(writer.error(), folder + QStringLiteral(" is a folder"));
        QVERIFY(QFileInfo(folder).isDir());

        // A FIFO stands there: it is neither written into, which would hold the program until a
        // reader came, nor replaced.
        const QString fifo = dir.filePath(QStringLiteral("fifo.xls"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!writer.write(fifo, competitors()));
        QCOMPARE(writer.error(),
                 fifo +
                     QStringLiteral(" is not a regular file (a device, FIFO or socket is never replaced)"));
        struct stat still {};
        QVERIFY(::stat(QFile::encodeName(fifo).constData(), &still) == 0 && S_ISFIFO(still.st_mode));

        // A folder that cannot be written to (root writes anywhere, so only for others).
        if (geteuid() != 0) {
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            const bool intoReadOnly = writer.write(path, competitors());
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QVERIFY(!intoReadOnly);
            QCOMPARE(ReadFile(path), QByteArray("the old list"));
        }
    }
};

QTEST_GUILESS_MAIN(TstXlsWriter)
#include "tst_xlswriter.moc"
