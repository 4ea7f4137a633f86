#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>

namespace lumetra::device {

// The sign's clock as twelve digits: seconds, minutes, hours, day, month, year - 2000.
// 14:05:09 on 3 March 2011 is "090514030311".
QByteArray encodeClockText(const QDateTime& at);
// The date and time of a clock text; invalid when a field is not two digits or the date or time
// does not exist.
QDateTime DecodeClockText(QByteArrayView text);

} // namespace lumetra::device
