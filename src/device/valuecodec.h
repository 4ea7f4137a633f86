#pragma once

// Value encodings shared by the display protocol and the memory-bank protocol.
// Pure functions over bytes: no I/O, no state.

#include <cstdint>
#include <QByteArray>
#include <QByteArrayView>

namespace lumetra::device {

// The address byte of a framed request: -1 (all units) is '0'; any other address is its low
// 8 bits with bit 7 set.
quint8 frameAddressByte(int frameAddress);

// A value 0..127 sent with bit 7 set.
inline quint8 highBit(int value)
{
    return static_cast<quint8>(value | 0x80);
}
// A received high-bit byte read back as its value.
inline int fromHighBit(quint8 byte)
{
    return byte & 0x7F;
}
// A small value sent as the character '0' + value.
inline char digit(int value)
{
    return static_cast<char>('0' + value);
}

// The low n bytes of a non-negative value, most significant first.
QByteArray PutBigEndian(quint32 value, int n);
// The inverse of PutBigEndian: the first n bytes of the view, most significant first.
quint32 GetBigEndian(QByteArrayView bytes, int n);

// n characters, most significant first, each '0' + one hexadecimal digit of the value
// (10..15 become ':' ';' '<' '=' '>' '?').
QByteArray PutNibbleDigits(quint32 value, int n);
// Every byte becomes two characters: 0x30 + high nibble, then 0x30 + low nibble.
QByteArray PutNibblePairs(QByteArrayView bytes);
// One ASCII hexadecimal digit: '0'..'9' give 0..9, characters above '9' give character - 0x37.
int HexDigitValue(char character);

// XOR of count bytes from start.
quint8 XorCheck(QByteArrayView bytes, qsizetype start, qsizetype count);
// 8-bit sum of the first count bytes.
quint8 AddCheck(QByteArrayView bytes, qsizetype count);
// 16-bit sum of the first limit bytes, as two bytes, high first.
QByteArray StreamSum16(QByteArrayView stream, qsizetype limit);
// 32-bit sum of every byte, as four bytes, high first.
QByteArray StreamSum32(QByteArrayView stream);

} // namespace lumetra::device
