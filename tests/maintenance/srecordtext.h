#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace lumetra::testing {

// One S-record line (no line end) of type `type` holding `body` (address and data bytes), with the
// byte count and checksum worked out; `checksumDelta` spoils the checksum.
inline QByteArray sRecordLine(char type, const QByteArray& body, int checksumDelta = 0)
{
    QByteArray bytes;
    bytes.append(char(body.size() + 1));
    bytes.append(body);
    quint8 sum = 0;
    for (char b : bytes)
        sum = quint8(sum + quint8(b));
    bytes.append(char(quint8(0xFF - sum + checksumDelta)));
    return "S" + QByteArray(1, type) + bytes.toHex().toUpper();
}

// The address of an S1 (2 bytes), S2 (3) or S3 (4) record, big-endian, followed by its data.
inline QByteArray sRecordBody(char type, quint32 address, const QByteArray& data)
{
    const int length = type == '3' || type == '7' ? 4 : type == '2' || type == '8' ? 3 : 2;
    QByteArray body;
    for (int i = length - 1; i >= 0; --i)
        body.append(char((address >> (8 * i)) & 0xFF));
    return body + data;
}

// A whole data record line.
inline QByteArray dataRecord(char type, quint32 address, const QByteArray& data)
{
    return sRecordLine(type, sRecordBody(type, address, data));
}

} // namespace lumetra::testing
