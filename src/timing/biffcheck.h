#pragma once

#include <QByteArrayView>

namespace lumetra::timing {

// What a workbook stream is to FreeXL, which trusts the lengths inside the records it reads: a
// record longer than its buffer, a text running past its record, a sheet larger than a worksheet
// or a string table that does not add up makes it read or write past its memory. This check walks
// the stream first and passes only streams whose records are whole and at most 8224 bytes long,
// whose texts (cell labels, number formats, sheet names, shared strings) lie inside their records,
// whose sheets and cells stay within 65536 rows and 256 columns, and whose shared strings cross at
// most one record boundary each, their formatting runs ending in the record their characters end
// in: the shapes FreeXL reads right. A legitimate workbook fails it only with a shared text longer
// than about 8000 characters (16000 in Latin-1), one whose formatting runs cross into the next
// record, or one carrying East Asian phonetic data.
enum class BiffVerdict {
    Readable,
    Damaged,     // not a workbook stream, or one whose lengths do not add up
    Protected,   // saved with a password: its records are scrambled
    TextTooLong, // a shared string crossing two record boundaries, which FreeXL cannot join
};

BiffVerdict checkBiff(QByteArrayView stream);

} // namespace lumetra::timing
