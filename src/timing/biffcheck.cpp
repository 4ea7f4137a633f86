#include "biffcheck.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtEndian>

#include <cstring>

namespace lumetra::timing {

namespace {

constexpr qsizetype MaxRecordData = 8224; // the record buffer FreeXL reads each record into
constexpr quint32 MaxRows = 65536;
constexpr quint32 MaxColumns = 256;
constexpr qsizetype MaxXfs = 8192;     // the formats FreeXL keeps; it reads past them for a cell using more
constexpr qsizetype MaxFormats = 2048; // the date and time formats FreeXL keeps
// FreeXL counts the days of a date one by one: a date past 9999-12-31 (a serial number a legacy
// workbook never holds) would take it seconds a cell.
constexpr double LastDate = 2958466;

struct Record {
    quint16 type;
    QByteArrayView body;
};

quint16 U16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

quint32 U32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

// A BIFF8 text of `count` characters whose option flags stand at `at`: whether its characters lie
// inside `body`. Phonetic data (flag 0x04) is refused: FreeXL takes its size from memory it never
// filled.
bool textFits(QByteArrayView body, qsizetype at, qsizetype count)
{
    if (at >= body.size())
        return false;
    const quint8 flags = quint8(body[at]);
    if (flags & 0x04)
        return false;
    const qsizetype start = at + 1 + ((flags & 0x08) ? 2 : 0);
    return start + count * ((flags & 0x01) ? 2 : 1) <= body.size();
}

// How FreeXL takes a number format: as a date (or a date and time) when its letters say so, which
// makes it count the days of a date cell one by one; as a time, which it computes at once.
enum class FormatKind { Other, Date, Time };

FormatKind kindOfFormat(QStringView text)
{
    int y = 0, m = 0, d = 0, h = 0, s = 0;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'Y':
        case u'y':
            ++y;
            break;
        case u'M':
        case u'm':
            ++m;
            break;
        case u'D':
        case u'd':
            ++d;
            break;
        case u'H':
        case u'h':
            ++h;
            break;
        case u'S':
        case u's':
            ++s;
            break;
        default:
            break;
        }
    }
    if ((y && m && d && h) || (y && m) || (m && d))
        return FormatKind::Date;
    return (h && m) || (m && s) ? FormatKind::Time : FormatKind::Other;
}

// The value of an RK number: a 30-bit integer or the high half of a double, perhaps in hundredths.
double rkValue(quint32 rk)
{
    double value = 0;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

// The shared string table: the SST record and the CONTINUE records right after it. Walks its
// strings the way FreeXL does (and the format means), requiring what FreeXL needs to stay inside
// each record.
BiffVerdict checkSharedStrings(const QList<QByteArrayView>& chain)
{
    if (chain.first().size() < 8)
        return BiffVerdict::Damaged;
    const quint32 count = U32(chain.first(), 4);
    qsizetype r = 0;
    qsizetype at = 8;
    for (quint32 i = 0; i < count; ++i) {
        if (at >= chain[r].size()) { // the strings go on in the next record
            if (++r >= chain.size())
                return BiffVerdict::Damaged;
            at = 0;
        }
        const QByteArrayView record = chain[r];
        if (at + 3 > record.size())
            return BiffVerdict::Damaged;
        const qsizetype characters = U16(record, at);
        const quint8 flags = quint8(record[at + 2]);
        if (flags & 0x04)
            return BiffVerdict::Damaged;
        qsizetype p = at + 3;
        qsizetype runs = 0;
        if (flags & 0x08) {
            if (p + 2 > record.size())
                return BiffVerdict::Damaged;
            runs = U16(record, p);
            p += 2;
        }
        const qsizetype unit = (flags & 0x01) ? 2 : 1;
        const qsizetype available = record.size() - p;
        qsizetype end = p + characters * unit;
        if (characters * unit > available) {
            // The characters that fit, then the rest after a flags byte at the next record's start.
            if (available % unit != 0 || r + 1 >= chain.size() || chain[r + 1].isEmpty())
                return BiffVerdict::Damaged;
            const QByteArrayView next = chain[++r];
            end = 1 + (characters - available / unit) * ((quint8(next[0]) & 0x01) ? 2 : 1);
            if (end > next.size())
                return BiffVerdict::TextTooLong;
        }
        end += 4 * runs;
        if (end > chain[r].size())
            return BiffVerdict::Damaged;
        at = end;
    }
    return BiffVerdict::Readable;
}

} // namespace

BiffVerdict checkBiff(QByteArrayView stream)
{
    // The records: whole, and no longer than FreeXL's buffer. Fewer than four bytes after the last
    // are no record; FreeXL stops there too.
    QList<Record> records;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = U16(stream, at);
        const qsizetype length = U16(stream, at + 2);
        if (length > MaxRecordData || at + 4 + length > stream.size())
            return BiffVerdict::Damaged;
        records.append({type, stream.sliced(at + 4, length)});
        at += 4 + length;
    }
    if (records.isEmpty() || records.first().type != 0x0809 || records.first().body.size() < 4)
        return BiffVerdict::Damaged;
    const quint16 version = U16(records.first().body, 0);
    if (version != 0x0500 && version != 0x0600)
        return BiffVerdict::Damaged;
    const bool biff8 = version == 0x0600;
    for (const Record& record : std::as_const(records)) {
        if (record.type == 0x002F) // FILEPASS
            return BiffVerdict::Protected;
    }

    bool sharedStrings = false;
    QList<quint16> xfFormats;                 // the number format of each XF, in order
    QHash<quint16, FormatKind> customFormats; // the first FORMAT record of each index wins, as in FreeXL
    qsizetype formats = 0;
    // Whether a number cell with this XF may take FreeXL long: a date past the last.
    const auto lateDate = [&](quint16 xf, double value) {
        if (xf >= xfFormats.size() || value < LastDate)
            return false;
        const quint16 format = xfFormats[xf];
        if ((format >= 14 && format <= 17) || format == 22) // the built-in dates
            return true;
        if ((format >= 18 && format <= 21) || (format >= 45 && format <= 47)) // the built-in times
            return false;
        return customFormats.value(format, FormatKind::Other) == FormatKind::Date;
    };
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QByteArrayView body = records[i].body;
        const qsizetype size = body.size();
        switch (records[i].type) {
        case 0x00FC: { // SST
            if (sharedStrings)
                return BiffVerdict::Damaged;
            sharedStrings = true;
            QList<QByteArrayView> chain{body};
            while (i + 1 < records.size() && records[i + 1].type == 0x003C)
                chain.append(records[++i].body);
            const BiffVerdict verdict = checkSharedStrings(chain);
            if (verdict != BiffVerdict::Readable)
                return verdict;
            break;
        }
        case 0x0085: // BOUNDSHEET: the sheet's name
            if (biff8 ? size < 8 || !textFits(body, 7, quint8(body[6]))
                      : size < 7 || 7 + quint8(body[6]) > size)
                return BiffVerdict::Damaged;
            break;
        case 0x041E: { // FORMAT: an index and its format text
            if (++formats > MaxFormats)
                return BiffVerdict::Damaged;
            QString text;
            if (biff8) {
                if (size < 5 || !textFits(body, 4, U16(body, 2)))
                    return BiffVerdict::Damaged;
                const bool wide = body[4] & 0x01;
                const qsizetype start = 5 + ((body[4] & 0x08) ? 2 : 0);
                for (qsizetype c = 0; c < U16(body, 2); ++c)
                    text.append(QChar(wide ? U16(body, start + 2 * c) : quint8(body[start + c])));
            } else {
                // FreeXL takes the length from the text's first byte, and the text from there.
                if (size < 4 || 3 + quint8(body[3]) > size)
                    return BiffVerdict::Damaged;
                text = QString::fromLatin1(body.sliced(3, quint8(body[3])));
            }
            const FormatKind kind = kindOfFormat(text);
            if (kind != FormatKind::Other && !customFormats.contains(U16(body, 0)))
                customFormats.insert(U16(body, 0), kind);
            break;
        }
        case 0x00E0: // XF
            if (size < 4 || xfFormats.size() >= MaxXfs)
                return BiffVerdict::Damaged;
            xfFormats.append(U16(body, 2));
            break;
        case 0x0200: // DIMENSIONS
            if (biff8 ? size < 12 || U32(body, 4) > MaxRows || U16(body, 10) > MaxColumns
                      : size < 8 || U16(body, 6) > MaxColumns)
                return BiffVerdict::Damaged;
            break;
        case 0x0204: // LABEL
            if (size < 8 || U16(body, 2) >= MaxColumns)
                return BiffVerdict::Damaged;
            if (biff8 ? !textFits(body, 8, U16(body, 6)) : 8 + U16(body, 6) > size)
                return BiffVerdict::Damaged;
            break;
        case 0x0203: { // NUMBER
            if (size < 14 || U16(body, 2) >= MaxColumns)
                return BiffVerdict::Damaged;
            double value = 0;
            const quint64 bits = qFromLittleEndian<quint64>(body.data() + 6);
            std::memcpy(&value, &bits, sizeof value);
            if (lateDate(U16(body, 4), value))
                return BiffVerdict::Damaged;
            break;
        }
        case 0x027E: // RK
            if (size < 10 || U16(body, 2) >= MaxColumns || lateDate(U16(body, 4), rkValue(U32(body, 6))))
                return BiffVerdict::Damaged;
            break;
        case 0x0205: // BOOLERR
        case 0x00FD: // LABELSST
            if (size < (records[i].type == 0x0205 ? 8 : 10) || U16(body, 2) >= MaxColumns)
                return BiffVerdict::Damaged;
            break;
        case 0x00BD: // MULRK: six bytes a cell after the row and the first column
            if (size < 6 || U16(body, 2) + (size - 4) / 6 > MaxColumns)
                return BiffVerdict::Damaged;
            for (qsizetype at = 4; at + 6 < size; at += 6) { // the cells as FreeXL counts them
                if (lateDate(U16(body, at), rkValue(U32(body, at + 2))))
                    return BiffVerdict::Damaged;
            }
            break;
        default:
            break;
        }
    }
    return BiffVerdict::Readable;
}

} // namespace lumetra::timing
