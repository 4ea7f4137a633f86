// Fuzz target: the .xls reader (FreeXL underneath), on any bytes. FreeXL reads from a path, so the
// input goes through a temporary file. An odd first byte makes the rest the workbook stream of a
// well-formed compound file, so that the records are reached and not only the container.

#include "compoundfile.h"
#include "sheet.h"
#include "xlsreader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumetra::timing;
    static const QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.xls"));
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!bytes.isEmpty() && (bytes[0] & 1))
        bytes = CompoundFile(QByteArrayView(bytes).sliced(1));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        __builtin_trap();
    file.close();

    XlsReader reader;
    Sheet sheet;
    if (!reader.read(path, sheet)) {
        // A refusal is one line that names the file, and leaves no cells.
        if (!reader.error().startsWith(path) || reader.error().contains(u'\n') || !sheet.rows.isEmpty())
            __builtin_trap();
        return 0;
    }
    if (sheet.rows.size() > MaxSheetRows || (!sheet.rows.isEmpty() && sheet.rows.last().isEmpty()))
        __builtin_trap();
    for (const auto& row : sheet.rows) {
        if (row.size() > XlsReader::MaxColumns)
            __builtin_trap();
        for (const SheetCell& cell : row)
            WholeNumber(cell);
    }
    return 0;
}
