/*
 * Collects serial port names through a replaceable PortEnumerator, keeps those containing the
 * filter and can turn them into sorted port numbers by SerialPortMap's scheme. RefreshSerialPorts
 * builds a fresh list through ListSerialPorts and assigns it over the caller's list only when the
 * two differ.
 */
#include "serialportlist.h"

#include "serialportmap.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace lumetra::device {

QStringList systemSerialPorts()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.append(info.systemLocation());
    return names;
}

bool ListSerialPorts(QStringList& list, const QString& filter, bool sort, const PortEnumerator& ports)
{
    list.clear();
    if (!ports)
        return false;
    for (const QString& name : ports()) {
        if (!name.isEmpty() && name.contains(filter))
            list.append(name);
    }
    // Example: /dev/ttyUSB0 and /dev/ttyS2 become 101 and 3 and are listed as "3", "101"; a name
    // that maps to 0 is dropped.
    if (sort) {
        QList<int> numbers;
        for (const QString& name : std::as_const(list)) {
            if (const int number = SerialPortMap::portNumber(name); number > 0)
                numbers.append(number);
        }
        std::sort(numbers.begin(), numbers.end());
        list.clear();
        for (int number : std::as_const(numbers))
            list.append(QString::number(number));
    }
    return true;
}

int RefreshSerialPorts(QStringList& list, const QString& filter, bool sort, const PortEnumerator& ports)
{
    QStringList fresh;
    if (!ListSerialPorts(fresh, filter, sort, ports))
        return 0;
    if (fresh != list)
        list = fresh;
    return static_cast<int>(list.size());
}

} // namespace lumetra::device
