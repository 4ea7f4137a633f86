#include "formularesults.h"

#include "cp1252.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <optional>

namespace lumetra::timing {

namespace {

constexpr quint16 Bof = 0x0809;
constexpr quint16 Eof = 0x000A;
constexpr quint16 BoundSheet = 0x0085;
constexpr quint16 Formula = 0x0006;
constexpr quint16 String = 0x0207;
// What may stand between a formula and the STRING record of its text result.
constexpr quint16 SharedFormula = 0x04BC;
constexpr quint16 ArrayFormula = 0x0221;
constexpr quint16 DataTable = 0x0236;

struct Record {
    quint16 type = 0;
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

// The record at `at`, when a whole one stands there.
std::optional<Record> recordAt(QByteArrayView stream, qsizetype at)
{
    if (at < 0 || at + 4 > stream.size())
        return std::nullopt;
    const qsizetype length = U16(stream, at + 2);
    if (at + 4 + length > stream.size())
        return std::nullopt;
    return Record{U16(stream, at), stream.sliced(at + 4, length)};
}

// Where the first worksheet's BOF stands, as the workbook's first BOUNDSHEET record says.
std::optional<qsizetype> firstSheet(QByteArrayView stream)
{
    qsizetype at = 0;
    for (std::optional<Record> record = recordAt(stream, at); record && record->type != Eof;
         record = recordAt(stream, at)) {
        if (record->type == BoundSheet && record->body.size() >= 4)
            return qsizetype(U32(record->body, 0));
        at += 4 + record->body.size();
    }
    return std::nullopt;
}

// The text of a STRING record: a character count, then (BIFF8) option flags and the characters,
// as many as the record holds.
QString stringText(QByteArrayView body, bool biff8)
{
    if (body.size() < 2)
        return {};
    const qsizetype count = U16(body, 0);
    if (!biff8)
        return device::fromCp1252(body.sliced(2, qMin(count, body.size() - 2)));
    if (body.size() < 3)
        return {};
    const quint8 flags = quint8(body[2]);
    qsizetype at = 3 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
    QString text;
    for (qsizetype c = 0; c < count; ++c) {
        if (flags & 0x01) {
            if (at + 2 > body.size())
                break;
            text.append(QChar(U16(body, at)));
            at += 2;
        } else {
            if (at + 1 > body.size())
                break;
            text.append(QChar(quint8(body[at])));
            at += 1;
        }
    }
    return text;
}

} // namespace

QList<FormulaResult> formulaResults(QByteArrayView stream)
{
    QList<FormulaResult> results;
    const std::optional<Record> globals = recordAt(stream, 0);
    if (!globals || globals->type != Bof || globals->body.size() < 2)
        return results;
    const bool biff8 = U16(globals->body, 0) == 0x0600;
    const std::optional<qsizetype> sheet = firstSheet(stream);
    const std::optional<Record> sheetBof = sheet ? recordAt(stream, *sheet) : std::nullopt;
    if (!sheetBof || sheetBof->type != Bof)
        return results;
    // The index of the result waiting for its STRING record, or -1. (Not an optional: GCC 12 takes its
    // value for one that may be used uninitialised.)
    qsizetype textDue = -1;
    qsizetype at = *sheet + 4 + sheetBof->body.size();
    for (std::optional<Record> record = recordAt(stream, at);
         record && record->type != Eof && record->type != Bof; record = recordAt(stream, at)) {
        at += 4 + record->body.size();
        if (record->type == String && textDue >= 0) {
            results[textDue].text = stringText(record->body, biff8);
            textDue = -1;
            continue;
        }
        if (record->type != SharedFormula && record->type != ArrayFormula && record->type != DataTable)
            textDue = -1;
        if (record->type != Formula || record->body.size() < 14)
            continue;
        const QByteArrayView body = record->body;
        FormulaResult result;
        result.row = U16(body, 0);
        result.column = U16(body, 2);
        if (U16(body, 12) != 0xFFFF) {
            const quint64 bits = qFromLittleEndian<quint64>(body.data() + 6);
            std::memcpy(&result.number, &bits, sizeof result.number);
            // A sheet holds no infinity and no NaN: such a result is a damaged cell, read as empty.
            if (!std::isfinite(result.number))
                continue;
            result.kind = FormulaResult::Number;
        } else {
            switch (quint8(body[6])) {
            case 0:
                result.kind = FormulaResult::Text;
                textDue = results.size();
                break;
            case 1:
                result.kind = FormulaResult::Boolean;
                result.number = quint8(body[8]) != 0 ? 1 : 0;
                break;
            case 2:
                result.kind = FormulaResult::Error;
                break;
            default:
                result.kind = FormulaResult::Empty;
                break;
            }
        }
        results.append(result);
    }
    return results;
}

} // namespace lumetra::timing
