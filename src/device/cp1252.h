#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace lumetra::device {

// Text in files and on the wire is Windows-1252. These two convert between it and the program's
// Unicode text; a character Windows-1252 lacks becomes '?'.
QByteArray toCp1252(const QString& text);
QString fromCp1252(QByteArrayView bytes);

} // namespace lumetra::device
