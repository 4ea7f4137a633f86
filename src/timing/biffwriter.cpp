#include "biffwriter.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumetra::timing {

namespace {

// Record types.
constexpr quint16 Bof = 0x0809;
constexpr quint16 Eof = 0x000A;
constexpr quint16 CodePage = 0x0042;
constexpr quint16 Window1 = 0x003D;
constexpr quint16 Font = 0x0031;
constexpr quint16 Xf = 0x00E0;
constexpr quint16 Style = 0x0293;
constexpr quint16 BoundSheet = 0x0085;
constexpr quint16 Sst = 0x00FC;
constexpr quint16 Continue = 0x003C;
constexpr quint16 ExtSst = 0x00FF;
constexpr quint16 Dimensions = 0x0200;
constexpr quint16 Number = 0x0203;
constexpr quint16 LabelSst = 0x00FD;
constexpr quint16 Window2 = 0x023E;

// The default cell format: the first XF after the fifteen style XFs.
constexpr quint16 CellXf = 15;

void U8(QByteArray& out, quint8 value)
{
    out.append(char(value));
}

void U16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void U32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void F64(QByteArray& out, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    out.append(bytes, 8);
}

QByteArray Record(quint16 type, const QByteArray& body)
{
    QByteArray record;
    record.reserve(4 + body.size());
    U16(record, type);
    U16(record, quint16(body.size()));
    return record + body;
}

// Whether the text needs two bytes a character (a character past Latin-1).
bool isWide(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

// The characters, one byte each (Latin-1) or UTF-16 little-endian.
void chars(QByteArray& out, QStringView text, bool wide)
{
    for (const QChar c : text) {
        if (wide)
            U16(out, c.unicode());
        else
            U8(out, quint8(c.unicode()));
    }
}

// A short string: one byte of length, the option flags, the characters.
void shortText(QByteArray& out, QStringView text)
{
    const bool wide = isWide(text);
    U8(out, quint8(text.size()));
    U8(out, wide ? 1 : 0);
    chars(out, text, wide);
}

// `text` cut to at most `length` UTF-16 units, never between the halves of a surrogate pair.
QString cut(const QString& text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

QByteArray bofRecord(quint16 substream)
{
    QByteArray body;
    U16(body, 0x0600);    // BIFF8
    U16(body, substream); // 0x0005 workbook globals, 0x0010 worksheet
    U16(body, 0x0DBB);    // build
    U16(body, 0x07CC);    // build year
    U32(body, 0);         // file history
    U32(body, 0x0006);    // the lowest BIFF version that reads the file
    return Record(Bof, body);
}

QByteArray fontRecord()
{
    QByteArray body;
    U16(body, 200);    // 10 points, in twentieths
    U16(body, 0);      // plain
    U16(body, 0x7FFF); // the window's text colour
    U16(body, 400);    // normal weight
    U16(body, 0);      // no super- or subscript
    U8(body, 0);       // not underlined
    U8(body, 0);       // family
    U8(body, 0);       // character set
    U8(body, 0);
    shortText(body, u"Arial");
    return Record(Font, body);
}

// A style XF (`style`) or a cell XF; `unused` marks the attribute groups a style leaves to its
// parent (0xF4: all but the font).
QByteArray xfRecord(quint16 font, bool style, quint8 unused)
{
    QByteArray body;
    U16(body, font);
    U16(body, 0);                       // format: General
    U16(body, style ? 0xFFF5 : 0x0001); // locked; a style XF has no parent, a cell XF has style 0
    U8(body, 0x20);                     // aligned to the bottom
    U8(body, 0);                        // not rotated
    U8(body, 0);                        // no indent
    U8(body, unused);
    U32(body, 0); // no borders
    U32(body, 0);
    U16(body, 0x20C0); // pattern colours: the window's
    return Record(Xf, body);
}

QByteArray formatRecords()
{
    QByteArray out;
    // Font 4 does not exist in a BIFF file: four fonts are the set every reader indexes.
    for (int i = 0; i < 4; ++i)
        out += fontRecord();
    // The style XFs Excel has always written: Normal, then two on font 1, two on font 2, ten on font 0.
    out += xfRecord(0, true, 0x00);
    for (quint16 i = 1; i < 15; ++i)
        out += xfRecord(i <= 2 ? 1 : i <= 4 ? 2 : 0, true, 0xF4);
    out += xfRecord(0, false, 0x00);
    QByteArray normal;
    U16(normal, 0x8000); // built-in style of XF 0
    U8(normal, 0);       // Normal
    U8(normal, 0xFF);
    out += Record(Style, normal);
    return out;
}

QByteArray window1Record()
{
    QByteArray body;
    U16(body, 0);      // left
    U16(body, 0);      // top
    U16(body, 0x4000); // width
    U16(body, 0x2000); // height
    U16(body, 0x0038); // scroll bars and sheet tabs shown
    U16(body, 0);      // the active sheet
    U16(body, 0);      // the first tab shown
    U16(body, 1);      // sheets selected
    U16(body, 600);    // tab bar width, per mille
    return Record(Window1, body);
}

QByteArray window2Record()
{
    QByteArray body;
    U16(body, 0x06B6); // grid, headers, zeros, outline symbols shown; the sheet selected and active
    U16(body, 0);      // top row
    U16(body, 0);      // left column
    U16(body, 0x0040); // grid colour: the window's
    U16(body, 0);
    U16(body, 0); // page-break preview zoom: default
    U16(body, 0); // normal zoom: default
    U32(body, 0);
    return Record(Window2, body);
}

// The shared string table starting at `at` in the stream: the SST record and the CONTINUE records
// its strings run into, then the EXTSST record that points at every `bucket`-th string. A string's
// header (length and flags) never splits; its characters may, and the part in the next record
// starts with the flags byte again.
QByteArray sharedStrings(const QStringList& strings, quint32 references, qsizetype at)
{
    QByteArray out;
    QByteArray body;
    quint16 type = Sst;
    U32(body, references);
    U32(body, quint32(strings.size()));
    const auto flush = [&] {
        out += Record(type, body);
        body.clear();
        type = Continue;
    };
    const qsizetype bucket = std::max<qsizetype>(8, (strings.size() + 127) / 128);
    QByteArray index;
    U16(index, quint16(bucket));
    for (qsizetype i = 0; i < strings.size(); ++i) {
        const QString& text = strings[i];
        const bool wide = isWide(text);
        const qsizetype unit = wide ? 2 : 1;
        if (BiffWriter::MaxRecordData < body.size() + 3 + unit)
            flush();
        if (i % bucket == 0) {
            U32(index, quint32(at + out.size() + 4 + body.size())); // the string in the stream
            U16(index, quint16(4 + body.size()));                   // the string in its record
            U16(index, 0);
        }
        U16(body, quint16(text.size()));
        U8(body, wide ? 1 : 0);
        for (qsizetype done = 0; done < text.size();) {
            const qsizetype room = (BiffWriter::MaxRecordData - body.size()) / unit;
            if (room == 0) {
                flush();
                U8(body, wide ? 1 : 0);
                continue;
            }
            const qsizetype n = std::min(room, text.size() - done);
            chars(body, QStringView(text).sliced(done, n), wide);
            done += n;
        }
    }
    flush();
    return out + Record(ExtSst, index);
}

QString validSheetName(const QString& name)
{
    QString cleaned = cut(name, BiffWriter::MaxSheetNameLength);
    for (QChar& c : cleaned) {
        if (QStringView(u":\\/?*[]").contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    // A name may not begin or end with an apostrophe.
    if (cleaned.startsWith(u'\''))
        cleaned[0] = u'_';
    if (cleaned.endsWith(u'\''))
        cleaned[cleaned.size() - 1] = u'_';
    return cleaned.isEmpty() ? QStringLiteral("Sheet1") : cleaned;
}

struct Cell {
    quint16 row;
    quint16 column;
    std::optional<double> number;
    quint32 string; // index into the string table when there is no number
};

} // namespace

QByteArray BiffWriter::workbook(const Sheet& sheet, const QString& sheetName)
{
    error_.clear();
    problems_.clear();

    // The cells that hold something, row by row, and the strings they share.
    QList<Cell> cells;
    QStringList strings;
    QHash<QString, quint32> stringIndex;
    quint32 references = 0;
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        const QList<SheetCell>& row = sheet.rows[r];
        for (qsizetype c = 0; c < row.size(); ++c) {
            const SheetCell& cell = row[c];
            const bool number = cell.number && std::isfinite(*cell.number);
            if (!number && cell.text.isEmpty())
                continue;
            if (r >= MaxRows) {
                error_ = QStringLiteral("%1 rows, more than a .xls worksheet holds (%2)")
                             .arg(sheet.rows.size())
                             .arg(MaxRows);
                return {};
            }
            if (c >= MaxColumns) {
                error_ = QStringLiteral("row %1 has %2 columns, more than a .xls worksheet holds (%3)")
                             .arg(r + 1)
                             .arg(row.size())
                             .arg(MaxColumns);
                return {};
            }
            if (number) {
                cells.append({quint16(r), quint16(c), cell.number, 0});
                continue;
            }
            const QString text = cut(cell.text, MaxTextLength);
            if (text.size() < cell.text.size())
                problems_.append(QStringLiteral("row %1, column %2: %3 characters, cut to %4")
                                     .arg(r + 1)
                                     .arg(c + 1)
                                     .arg(cell.text.size())
                                     .arg(text.size()));
            auto found = stringIndex.constFind(text);
            if (found == stringIndex.cend()) {
                found = stringIndex.insert(text, quint32(strings.size()));
                strings.append(text);
            }
            cells.append({quint16(r), quint16(c), std::nullopt, *found});
            ++references;
        }
    }

    QByteArray stream = bofRecord(0x0005);
    QByteArray codePage;
    U16(codePage, 1200); // UTF-16
    stream += Record(CodePage, codePage);
    stream += window1Record();
    stream += formatRecords();
    QByteArray boundSheet;
    U32(boundSheet, 0); // the worksheet's BOF in the stream, set below
    U8(boundSheet, 0);  // visible
    U8(boundSheet, 0);  // a worksheet
    shortText(boundSheet, validSheetName(sheetName));
    const qsizetype sheetOffsetAt = stream.size() + 4;
    stream += Record(BoundSheet, boundSheet);
    stream += sharedStrings(strings, references, stream.size());
    stream += Record(Eof, {});
    qToLittleEndian(quint32(stream.size()), stream.data() + sheetOffsetAt);

    stream += bofRecord(0x0010);
    QByteArray dimensions;
    quint32 firstRow = 0, lastRow = 0;
    quint16 firstColumn = 0, lastColumn = 0;
    if (!cells.isEmpty()) {
        firstRow = cells.first().row;
        lastRow = cells.last().row + 1u;
        firstColumn = cells.first().column;
        for (const Cell& cell : std::as_const(cells)) {
            firstColumn = std::min(firstColumn, cell.column);
            lastColumn = std::max<quint16>(lastColumn, cell.column + 1);
        }
    }
    U32(dimensions, firstRow);
    U32(dimensions, lastRow);
    U16(dimensions, firstColumn);
    U16(dimensions, lastColumn);
    U16(dimensions, 0);
    stream += Record(Dimensions, dimensions);
    for (const Cell& cell : std::as_const(cells)) {
        QByteArray body;
        U16(body, cell.row);
        U16(body, cell.column);
        U16(body, CellXf);
        if (cell.number) {
            F64(body, *cell.number);
            stream += Record(Number, body);
        } else {
            U32(body, cell.string);
            stream += Record(LabelSst, body);
        }
    }
    stream += window2Record();
    stream += Record(Eof, {});
    return stream;
}

} // namespace lumetra::timing
