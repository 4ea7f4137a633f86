#include "sheetlinesender.h"

#include "cp1252.h"
#include "operationguard.h"
#include "operationstart.h"
#include "tsa.h"

#include <algorithm>

namespace lumetra::timing {

int SheetLineSender::XlsExecute(const QList<NameEntry>& entries, int brightness)
{
    device::DisplayOperation op(guard_, {Address, TimeOut, Tries});
    if (!device::operationStarted(op, prompter_))
        return 0;
    int line = 0;
    for (const NameEntry& entry : entries) {
        if (++line > LastLine)
            break;
        op.engine().SendTextLine(device::toCp1252(entry.text.trimmed()), line, false,
                                 std::clamp(brightness, 1, 3), 1);
    }
    // With 45 entries, line reaches 41 and 40 is returned; with 3 entries, 3 is returned.
    return std::min<int>(line, LastLine);
}

} // namespace lumetra::timing
