// Fuzz target: the .xls reader (FreeXL underneath) on any bytes, read from memory as the reader
// takes a file's bytes from the files layer, then the names list, its image and the check of what
// the display cannot show with the sign's own font. An odd first byte makes the rest the workbook
// stream of a well-formed compound file, so that the records are reached and not only the
// container.

#include "compoundfile.h"
#include "namesfuzz.h"
#include "sheet.h"
#include "xlsreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumetra::timing;
    static const QString name = QStringLiteral("input.xls");
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!bytes.isEmpty() && (bytes[0] & 1))
        bytes = compoundFile(QByteArrayView(bytes).sliced(1));

    XlsReader reader;
    Sheet sheet;
    if (!reader.parse(bytes, name, sheet)) {
        // A refusal is one line that names the file, and leaves no cells.
        if (!reader.error().startsWith(name) || reader.error().contains(u'\n') || !sheet.rows.isEmpty())
            __builtin_trap();
        return 0;
    }
    if (sheet.rows.size() > MaxSheetRows || (!sheet.rows.isEmpty() && sheet.rows.last().isEmpty()))
        __builtin_trap();
    for (const auto& row : sheet.rows) {
        if (row.size() > XlsReader::MaxColumns)
            __builtin_trap();
        for (const SheetCell& cell : row)
            wholeNumber(cell);
    }
    lumetra::fuzzing::buildAndCheckNames(sheet, size > 0 ? data[size - 1] : 0);
    return 0;
}
