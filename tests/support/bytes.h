#pragma once

#include <QByteArray>
#include <QString>

namespace lumetra::testing {

// Bytes from hex text with spaces: hex("04 04 91") is the three bytes 0x04 0x04 0x91.
inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Bytes as spaced upper-case hex, for readable failure messages.
inline QString toHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace lumetra::testing
