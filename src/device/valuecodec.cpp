/*
 * Encodes and checks device values with pure functions: fixed-width big-endian integers,
 * hexadecimal digits written as '0' plus the digit, and 8-, 16- and 32-bit checks over byte
 * ranges. The functions that read a view stop at its end, so a view that is too short gives a
 * partial result.
 */
#include "valuecodec.h"

namespace lumetra::device {

quint8 frameAddressByte(int frameAddress)
{
    if (frameAddress == -1)
        return '0';
    // For example, 0x105 keeps 0x05 and becomes 0x85.
    return static_cast<quint8>((frameAddress & 0xFF) | 0x80);
}

QByteArray PutBigEndian(quint32 value, int n)
{
    QByteArray out(n, '\0');
    // Filled from the last byte backward, so bits above 8n are dropped: 0x12345 with n = 2 gives
    // 0x23 0x45.
    for (int i = n - 1; i >= 0; --i) {
        out[i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return out;
}

quint32 GetBigEndian(QByteArrayView bytes, int n)
{
    quint32 value = 0;
    // A one-byte view with n = 4 gives just that byte's value.
    for (int i = 0; i < n && i < bytes.size(); ++i)
        value = (value << 8) | static_cast<quint8>(bytes[i]);
    return value;
}

QByteArray PutNibbleDigits(quint32 value, int n)
{
    QByteArray out(n, '0');
    for (int i = n - 1; i >= 0; --i) {
        // For example, 0xAB with n = 2 gives ':' ';'.
        out[i] = static_cast<char>('0' + (value & 0x0F));
        value >>= 4;
    }
    return out;
}

QByteArray PutNibblePairs(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<quint8>(c);
        out.append(static_cast<char>(0x30 + (b >> 4)));
        out.append(static_cast<char>(0x30 + (b & 0x0F)));
    }
    return out;
}

int HexDigitValue(char character)
{
    const auto c = static_cast<quint8>(character);
    // For example, 'A' (0x41) gives 10.
    return c <= '9' ? c - '0' : c - 0x37;
}

quint8 XorCheck(QByteArrayView bytes, qsizetype start, qsizetype count)
{
    quint8 x = 0;
    for (qsizetype i = start; i < start + count && i < bytes.size(); ++i)
        x ^= static_cast<quint8>(bytes[i]);
    return x;
}

quint8 AddCheck(QByteArrayView bytes, qsizetype count)
{
    quint8 sum = 0;
    for (qsizetype i = 0; i < count && i < bytes.size(); ++i)
        sum = static_cast<quint8>(sum + static_cast<quint8>(bytes[i]));
    return sum;
}

QByteArray StreamSum16(QByteArrayView stream, qsizetype limit)
{
    quint16 sum = 0;
    for (qsizetype i = 0; i < limit && i < stream.size(); ++i)
        sum = static_cast<quint16>(sum + static_cast<quint8>(stream[i]));
    return PutBigEndian(sum, 2);
}

QByteArray StreamSum32(QByteArrayView stream)
{
    quint32 sum = 0;
    for (char c : stream)
        sum += static_cast<quint8>(c);
    return PutBigEndian(sum, 4);
}

} // namespace lumetra::device
