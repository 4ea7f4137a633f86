// Value encoders and frame builders against the byte vectors of the protocol.

#include "bytes.h"
#include "frames.h"
#include "valuecodec.h"

#include <QtTest>

using namespace lumetra::device;
using lumetra::testing::hex;
using lumetra::testing::toHex;

// Checks the byte-level pieces of the device protocol against fixed vectors: the address byte, the
// big-endian and digit encoders, the XOR and additive checks, the four frame forms, text-line
// frames and the two reply parsers. Data-driven slots build each frame in the _data table and
// compare hex renderings, so a mismatch shows which byte differs. The builders are also checked to
// cut oversized input at their capacity constants.
class TestCodecs : public QObject {
    Q_OBJECT

private slots:
    void addressByte_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("expected");
        // A unit address becomes 0x80 plus the address, so 17 gives 0x91, while -1 for every unit
        // gives 0x30; 128 giving 0x80 shows that only the low seven bits are kept.
        QTest::newRow("all units") << -1 << 0x30;
        QTest::newRow("zero") << 0 << 0x80;
        QTest::newRow("power box") << 17 << 0x91;
        QTest::newRow("hold all") << 32 << 0xA0;
        QTest::newRow("127") << 127 << 0xFF;
        QTest::newRow("128 wraps") << 128 << 0x80;
    }
    void addressByte()
    {
        QFETCH(int, address);
        QFETCH(int, expected);
        QCOMPARE(frameAddressByte(address), expected);
    }

    void valueEncoders()
    {
        QCOMPARE(PutBigEndian(0x0102, 2), hex("01 02"));
        QCOMPARE(PutBigEndian(0xABCDEF, 3), hex("AB CD EF"));
        QCOMPARE(GetBigEndian(hex("AB CD EF"), 3), 0xABCDEFu);
        // Each nibble becomes '0' plus its value, so 0xA gives ':' and 0xF gives '?', not hex
        // letters.
        QCOMPARE(PutNibbleDigits(0x3000, 6), QByteArray("003000"));
        QCOMPARE(PutNibbleDigits(0xAF, 4), QByteArray("00:?"));
        // Each byte gives two such digits with the high nibble first, so 0xA5 gives ":5".
        QCOMPARE(PutNibblePairs(hex("A5 0F")), QByteArray(":50?"));
        QCOMPARE(HexDigitValue('7'), 7);
        QCOMPARE(HexDigitValue('A'), 10);
        QCOMPARE(HexDigitValue('F'), 15);
        // XOR from offset 0 over 5 bytes: 0x91^0x02 = 0x93, ^0x4F = 0xDC, ^0x52 = 0x8E, ^0x03 =
        // 0x8D.
        QCOMPARE(XorCheck(hex("91 02 4F 52 03"), 0, 5), 0x8D);
        // Only the low byte of the sum is kept: 0xFF + 0x02 = 0x101 gives 0x01.
        QCOMPARE(AddCheck(hex("FF 02"), 2), 0x01);
        // 300 x 255 = 76500 wraps to 10964 in sixteen bits; the next case shows that the length
        // limits the sum to the first two bytes, 1 + 2 = 3.
        QCOMPARE(StreamSum16(QByteArray(300, '\xFF'), 300), PutBigEndian(300 * 255 % 65536, 2));
        QCOMPARE(StreamSum16(hex("01 02 03"), 2), hex("00 03"));
        // 70000 x 255 = 17850000 does not fit in sixteen bits, so the 32-bit sum is needed.
        QCOMPARE(StreamSum32(QByteArray(70000, '\xFF')), PutBigEndian(70000u * 255u, 4));
    }

    void frames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("expected");
        // B, A and C frames are 04 04, the address byte, 02, the payload, 03, and then the XOR of
        // every byte from the address byte through 03.
        QTest::newRow("B: OR to 17") << frameB(17, "OR") << hex("04 04 91 02 4F 52 03 8D");
        QTest::newRow("B: all units") << frameB(-1, "H") << hex("04 04 30 02 48 03 79");
        QTest::newRow("A: empty block") << frameA(3, "I", {}) << hex("04 04 83 02 49 03 CB");
        // The block stops at its first zero byte and the rest of its length is filled with zeros,
        // so "AB\0CD" gives 41 42 00 00 00.
        QTest::newRow("A: block copied as text")
            << frameA(1, "#W", QByteArray("AB\0CD", 5)) << hex("04 04 81 02 23 57 41 42 00 00 00 03 F7");
        QTest::newRow("C: R with empty block") << frameC(17, 'R', {}) << hex("04 04 91 02 52 03 C2");
        // C copies its block as given, zero bytes included; the check is
        // 0x91^0x02^0x53^0x00^0x02^0x03^0x03 = 0xC2.
        QTest::newRow("C: binary block")
            << frameC(17, 'S', hex("00 02 03")) << hex("04 04 91 02 53 00 02 03 03 C2");
        // D has no 02 or 03, and its check is the low byte of the sum of every byte before it,
        // both 04s included: the sum 0x216 gives 0x16, and with no payload 0x04+0x04+0x91 = 0x99.
        QTest::newRow("D: GE to 17") << frameD(17, hex("47 45 00 01 F0"))
                                     << hex("04 04 91 47 45 00 01 F0 16");
        QTest::newRow("D: empty payload") << frameD(17, {}) << hex("04 04 91 99");
        QTest::newRow("text line 3") << textLineFrame("HELLO", 3, false, 1, 1)
                                     << hex("02 33 31 48 45 4C 4C 4F 20 20 20 0A");
        QTest::newRow("text line 12")
            << textLineFrame("HELLO", 12, false, 1, 1) << hex("02 43 31 48 45 4C 4C 4F 20 20 20 0A");
        QTest::newRow("text line cut at 8")
            << textLineFrame("ABCDEFGHIJ", 1, false, 2, 1) << hex("02 31 32 41 42 43 44 45 46 47 48 0A");
        // Blinking puts A7 42 in front of the text.
        QTest::newRow("text line blinking")
            << textLineFrame("AB", 40, true, 3, 1) << hex("02 5F 33 A7 42 41 42 20 20 20 20 20 20 0A");
        QTest::newRow("text line 160 never blinks")
            << textLineFrame("AB", 160, true, 1, 2) << hex("02 A0 31 41 42 20 20 20 20 20 20 0A");
        QTest::newRow("text line free form") << textLineFrame(QByteArray("\xA7PRG3"), 200, false, 1, 2)
                                             << hex("02 C8 31 32 A7 50 52 47 33 0A");
        QTest::newRow("built text line 160 is free form")
            << BuildTextLine("AB", false, 1, 2, 160) << hex("02 A0 31 32 41 42 0A");
        // The bank request is a D frame to every unit holding "GA", a two-byte length and the
        // data.
        QTest::newRow("bank request 0x58") << bankFrame(hex("58")) << hex("04 04 30 47 41 00 01 58 19");
    }
    void frames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, expected);
        QCOMPARE(toHex(frame), toHex(expected));
    }

    void buildersStayInsideTheirBuffers()
    {
        // The six framing bytes are 04 04, the address, 02, 03 and the check; for A, the command
        // byte is counted in addition to the block.
        QCOMPARE(frameB(1, QByteArray(400, 'x')).size(), PayloadCapacity + 6);
        QCOMPARE(frameA(1, "P", QByteArray(900, 'x')).size(), 1 + DataBlockCapacity + 6);
        QCOMPARE(textLineFrame(QByteArray(5000, 'x'), 200, false, 1, 1).size(), FrameCapacity);
    }

    void extractData_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("data");
        // The check is computed in place, so this reply is valid by construction; the data follows
        // the "D " after 02.
        const QByteArray good = hex("04 04 91 02 44 20 41 42 43 03") +
                                char(0x91 ^ 0x02 ^ 0x44 ^ 0x20 ^ 0x41 ^ 0x42 ^ 0x43 ^ 0x03);
        QByteArray altered = good;
        // Index 10 is the check byte.
        altered[10] = static_cast<char>(altered[10] ^ 0x01);
        QTest::newRow("worked example") << good << 128 << true << QByteArray("ABC");
        // A wrong check or a missing 03 makes the result false, yet the data found is still copied
        // out.
        QTest::newRow("altered check") << altered << 128 << false << QByteArray("ABC");
        // The area holds one byte fewer than the capacity given: 3 keeps "AB", and 128 keeps 127
        // bytes in the last case.
        QTest::newRow("area smaller than data") << good << 3 << true << QByteArray("AB");
        QTest::newRow("no end") << hex("04 04 91 02 44 20 41 42 43") << 128 << false << QByteArray("ABC");
        QTest::newRow("no start") << hex("04 04 91 03 00") << 128 << false << QByteArray();
        QTest::newRow("02 D at the very start")
            << hex("02 44 20 41 03 00") << 128 << false << QByteArray("A");
        QTest::newRow("empty") << QByteArray() << 128 << false << QByteArray();
        QTest::newRow("full buffer, no end")
            << QByteArray(512, '\x02') + QByteArray(512, 'D') << 128 << false << QByteArray(127, 'D');
    }
    void extractData()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, capacity);
        QFETCH(bool, valid);
        QFETCH(QByteArray, data);
        QByteArray out;
        QCOMPARE(ExtractData(reply, out, capacity), valid);
        QCOMPARE(out, data);
    }

    void parseBankReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("data");
        const auto withSum = [](QByteArray bytes) {
            // The additive check of every byte so far is appended as the last byte.
            return bytes.append(static_cast<char>(AddCheck(bytes, bytes.size())));
        };
        const QByteArray good = withSum(hex("04 04 30 47 44 00 03 41 42 43"));
        QByteArray badSum = good;
        badSum[10] = static_cast<char>(badSum[10] + 1);
        QTest::newRow("good") << good << true << QByteArray("ABC");
        // Unlike ExtractData, a failed bank reply leaves the output empty.
        QTest::newRow("bad sum") << badSum << false << QByteArray();
        // The reply must start with the header itself, so a leading status byte makes it fail.
        QTest::newRow("stray bytes before the header") << hex("06") + good << false << QByteArray();
        // The two-byte length 0x0100 claims 256 bytes where only one follows; a zero length in the
        // next row fails too.
        QTest::newRow("length points past the data")
            << withSum(hex("04 04 30 47 44 01 00 41")) << false << QByteArray();
        QTest::newRow("no data") << withSum(hex("04 04 30 47 44 00 00")) << false << QByteArray();
        QTest::newRow("header only") << hex("04 04 30 47 44") << false << QByteArray();
        QTest::newRow("a status byte") << hex("06") << false << QByteArray();
    }
    void parseBankReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, valid);
        QFETCH(QByteArray, data);
        QByteArray out;
        QCOMPARE(unpackBankReply(reply, bankReplyHeader(), out), valid);
        QCOMPARE(out, data);
    }
};

QTEST_APPLESS_MAIN(TestCodecs)
#include "tst_codecs.moc"
