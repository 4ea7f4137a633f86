#pragma once

// Frame builders and reply parsers of the display protocol and of the memory-bank protocol.
// Pure functions: the engines own the buffers, the links and the clock.

#include <QByteArray>
#include <QByteArrayView>

namespace lumetra::device {

// Sizes of the engines' fixed buffers; builders and parsers never go past them.
inline constexpr int PayloadCapacity = 256;
inline constexpr int DataBlockCapacity = 512;
inline constexpr int FrameCapacity = 1024;
inline constexpr int ReplyCapacity = 1024;
inline constexpr int BankPayloadCapacity = 512;
inline constexpr int BankDataCapacity = 256;

// Control bytes of the display protocol.
inline constexpr char EOT = 0x04;
inline constexpr char STX = 0x02;
inline constexpr char ETX = 0x03;
inline constexpr char ACK = 0x06;
inline constexpr char NAK = 0x09;           // memory-bank protocol: the display refuses the file
inline constexpr char NothingToSend = 0x11; // memory-bank protocol: the display needs nothing
inline constexpr char LF = 0x0A;

// Frame B: 04 04 A 02 payload 03 xor.
QByteArray frameB(int frameAddress, QByteArrayView payload);
// Frame A: frame B with a data block before 03. The block is copied as text: a zero byte ends the
// copy and the rest of the block is sent as zeros.
QByteArray frameA(int frameAddress, QByteArrayView payload, QByteArrayView dataBlock);
// Frame C: one command byte followed by a binary block, copied byte for byte.
QByteArray frameC(int frameAddress, char command, QByteArrayView dataBlock);
// Frame D (memory transfers): 04 04 A payload sum.
QByteArray frameD(int frameAddress, QByteArrayView payload);

// The text-line frame as sent: line numbers below 128 and 160 take the 8-character field form
// (160 never blinks); every other number takes the free-length form.
QByteArray textLineFrame(QByteArrayView text, int lineNumber, bool blink, int brightness, int height);
// The same layout for callers that build text-line records themselves: every line number of 128
// and above takes the free-length form.
QByteArray BuildTextLine(QByteArrayView text, bool blink, int brightness, int height, int lineNumber);

// Finds the data of a data reply (… A 02 'D' x data 03 check) in a received buffer and checks it.
// `data` receives at most capacity - 1 bytes (the caller's area keeps room for its terminating zero).
// Returns whether a start, an end and a right check byte were found.
bool ExtractData(QByteArrayView reply, QByteArray& data, int capacity);

// The length of the whole reply of the display protocol the received bytes start with: 1 for an
// acknowledge, up to its check byte for a data reply whose check verifies; 0 when they start with
// no reply known to be whole (a partial reply, an unknown form).
qsizetype wholeDisplayReply(QByteArrayView received);

// A unit's data reply as the units send it: 04, the unit's address byte, 02 'D', one byte that is
// not data (a space), the data, 03, and the XOR of everything from the address byte on.
QByteArray DataReply(int unitAddress, QByteArrayView data);

// The memory-bank request frame: 04 04 '0' 'G' 'A' length(2) payload sum.
QByteArray bankFrame(QByteArrayView payload);
// The header every memory-bank data reply starts with.
QByteArray bankReplyHeader();
// A memory-bank data reply: the header, the length, the data and the 8-bit sum of all before it.
QByteArray BankDataReply(QByteArrayView data);
// Reads a memory-bank data reply (header, length N, N data bytes, sum), which must start at byte 0.
// On success `data` holds the N bytes (1..256); otherwise it is empty and the result is false.
bool unpackBankReply(QByteArrayView reply, QByteArrayView header, QByteArray& data);

// The length of the whole reply of the memory-bank protocol the received bytes start with: 1 for a
// status byte (acknowledge, refusal, nothing to send), up to its sum for a data reply whose sum
// verifies; 0 otherwise.
qsizetype wholeBankReply(QByteArrayView received);

} // namespace lumetra::device
