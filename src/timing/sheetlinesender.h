#pragma once

#include "devicefwd.h"
#include "nameslist.h"

namespace lumetra::timing {

// "Read from Xls": the spreadsheet's rows as text lines, the text of the list's first row to
// line 1, the second to line 2, up to line 40, the highest line number a cell can show.
class SheetLineSender {
public:
    static constexpr int Address = 17;
    static constexpr int TimeOut = 2000; // ms, 2000 more over the LAN
    static constexpr int Tries = 2;
    static constexpr int LastLine = 40;

    SheetLineSender(device::OperationGuard& guard, device::Prompter& prompter)
        : guard_(guard), prompter_(prompter)
    {
    }

    // Sends the entries' texts (trimmed) at `brightness` (1..3). The number of lines sent; 0 when
    // another operation ran or the link did not open (with its message).
    int XlsExecute(const QList<NameEntry>& entries, int brightness);

private:
    device::OperationGuard& guard_;
    device::Prompter& prompter_;
};

} // namespace lumetra::timing
