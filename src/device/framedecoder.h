#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace lumetra::device {

// One frame found in a byte stream of either direction.
struct DecodedFrame {
    enum class Kind {
        Incomplete,    // the stream ends inside a frame: wait for more bytes
        XorFrame,      // frames B, A and C: 04 04 A 02 payload 03 xor
        SumFrame,      // frame D: 04 04 A 'G' cmd length payload sum
        TextLine,      // 02 line brightness … 0A
        BankRequest,   // 04 04 '0' 'G' 'A' length payload sum
        BankDataReply, // 04 04 '0' 'G' 'D' length data sum
        DataReply,     // 04 A 02 'D' x data 03 xor
        Ack,           // 06
        Nak,           // 09
        NothingToSend, // 11
        Stray,         // a byte that starts no frame
    };

    Kind kind = Kind::Incomplete;
    qsizetype length = 0; // bytes of the stream the frame takes
    int address = -1;     // the unit address (-1 for the all-units form), where the frame has one
    QByteArray payload;   // XOR, sum and bank frames: the payload; data replies: the data
    bool checkOk = true;  // whether the check byte is right (frames that have one)
    QByteArray raw;       // the frame's bytes

    // For a text line: the line number, brightness and text (blink code removed).
    int line = 0;
    int brightness = 0;
    bool blink = false;
    int height = 1; // rows of the long form (scrolling rows): 1 or 2
    QByteArray text;
};

// Finds the frame that starts at the beginning of the stream. Bytes that start no frame come back
// one at a time as Stray; a frame cut off by the end of the stream comes back as Incomplete.
DecodedFrame decodeFrame(QByteArrayView stream);

// The unit address of an address byte: '0' is -1 (all units), others are the byte without bit 7.
int addressOfByte(quint8 byte);

// Which of the XOR frame forms a payload travels in: "C" for the configuration, identify and
// similar one-byte-command requests with a binary block, "A" for requests with a text block,
// "B" otherwise.
QString xorFrameForm(QByteArrayView payload);

// One line of text describing a frame, for the wire decoder and the simulator's log.
QString describeFrame(const DecodedFrame& frame);

// Bytes as readable text: printable ASCII as is, everything else as \xNN.
QString readableBytes(QByteArrayView bytes);

} // namespace lumetra::device
