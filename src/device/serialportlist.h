#pragma once

#include <QStringList>

#include <functional>

namespace lumetra::device {

// Where the names of the serial ports present come from; the default asks the system.
using PortEnumerator = std::function<QStringList()>;
QStringList systemSerialPorts();

// Fills the list with the ports the system lists whose name contains the filter (an empty filter
// takes every non-empty name). With sort set, every entry becomes its decimal port number and the
// list is ordered by number; ports without a number are left out then. False when the ports cannot
// be enumerated.
bool ListSerialPorts(QStringList& list, const QString& filter, bool sort,
                     const PortEnumerator& ports = systemSerialPorts);

// Refreshes a list shown to the user: replaced only when the ports changed, so a selection in a
// drop-down showing it stays. Returns the number of entries, or 0 when the ports cannot be listed.
int RefreshSerialPorts(QStringList& list, const QString& filter, bool sort,
                       const PortEnumerator& ports = systemSerialPorts);

} // namespace lumetra::device
