#include "biffcheck.h"

#include <QList>
#include <QtEndian>

namespace lumetra::timing {

namespace {

constexpr qsizetype MaxRecordData = 8224; // the record buffer FreeXL reads each record into
constexpr quint32 MaxRows = 65536;
constexpr quint32 MaxColumns = 256;
constexpr qsizetype MaxXfs = 8192; // the formats FreeXL keeps; it reads past them for a cell using more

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
bool TextFits(QByteArrayView body, qsizetype at, qsizetype count)
{
    if (at >= body.size())
        return false;
    const quint8 flags = quint8(body[at]);
    if (flags & 0x04)
        return false;
    const qsizetype start = at + 1 + ((flags & 0x08) ? 2 : 0);
    return start + count * ((flags & 0x01) ? 2 : 1) <= body.size();
}

// The shared string table: the SST record and the CONTINUE records right after it. Walks its
// strings the way FreeXL does (and the format means), requiring what FreeXL needs to stay inside
// each record.
BiffVerdict CheckSharedStrings(const QList<QByteArrayView>& chain)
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

BiffVerdict CheckBiff(QByteArrayView stream)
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
    qsizetype xfs = 0;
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
            const BiffVerdict verdict = CheckSharedStrings(chain);
            if (verdict != BiffVerdict::Readable)
                return verdict;
            break;
        }
        case 0x0085: // BOUNDSHEET: the sheet's name
            if (biff8 ? size < 8 || !TextFits(body, 7, quint8(body[6])) : size < 7 || 7 + quint8(body[6]) > size)
                return BiffVerdict::Damaged;
            break;
        case 0x041E: // FORMAT
            if (biff8 && (size < 5 || !TextFits(body, 4, U16(body, 2))))
                return BiffVerdict::Damaged;
            break;
        case 0x00E0: // XF
            if (++xfs > MaxXfs)
                return BiffVerdict::Damaged;
            break;
        case 0x0200: // DIMENSIONS
            if (biff8 ? size < 12 || U32(body, 4) > MaxRows || U16(body, 10) > MaxColumns
                      : size < 8 || U16(body, 6) > MaxColumns)
                return BiffVerdict::Damaged;
            break;
        case 0x0204: // LABEL
            if (size < 8 || U16(body, 2) >= MaxColumns)
                return BiffVerdict::Damaged;
            if (biff8 ? !TextFits(body, 8, U16(body, 6)) : 8 + U16(body, 6) > size)
                return BiffVerdict::Damaged;
            break;
        case 0x0203: // NUMBER
        case 0x027E: // RK
        case 0x0205: // BOOLERR
        case 0x00FD: // LABELSST
            if (size < (records[i].type == 0x0203 ? 14 : records[i].type == 0x0205 ? 8 : 10) || U16(body, 2) >= MaxColumns)
                return BiffVerdict::Damaged;
            break;
        case 0x00BD: // MULRK: six bytes a cell after the row and the first column
            if (size < 6 || U16(body, 2) + (size - 4) / 6 > MaxColumns)
                return BiffVerdict::Damaged;
            break;
        default:
            break;
        }
    }
    return BiffVerdict::Readable;
}

} // namespace lumetra::timing
