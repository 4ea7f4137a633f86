// Fuzz target: the names file's CSV reader on any bytes, then the names list, its image and the
// check of what the display cannot show with the sign's own font.

#include "csvreader.h"
#include "namesfuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumetra::timing;
    CsvReader reader;
    const Sheet sheet =
        reader.parse(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (sheet.rows.size() > MaxSheetRows)
        __builtin_trap();
    for (const auto& row : sheet.rows)
        for (const SheetCell& cell : row)
            wholeNumber(cell);
    lumetra::fuzzing::buildAndCheckNames(sheet, size > 0 ? data[size - 1] : 0);
    return 0;
}
