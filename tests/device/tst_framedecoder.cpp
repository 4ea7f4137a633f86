// The wire decoder: every frame form of both protocols, in either direction.

#include "bankheader.h"
#include "bytes.h"
#include "framedecoder.h"
#include "frames.h"

#include <QtTest>

using namespace lumetra::device;
using lumetra::testing::hex;
using Kind = DecodedFrame::Kind;

// Registers DecodedFrame::Kind so the data tables can carry it, then checks decodeFrame and
// describeFrame. decodeFrame reads one frame from the start of a byte stream and reports its kind,
// the bytes it used, whether its check holds, and the fields of that kind; describeFrame renders
// that result as text. The samples come from the encoders or are written as hex. Further slots
// split a mixed stream frame by frame, show that a cut frame waits for more bytes with nothing
// consumed, and show that a frame that never ends is given up as one stray byte.
Q_DECLARE_METATYPE(DecodedFrame::Kind)

class TestFrameDecoder : public QObject {
    Q_OBJECT

private slots:
    void frames_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("description");
        // For A, B and C the payload is the bytes between 02 and 03, so A's command and block come
        // back joined.
        QTest::newRow("B") << hex("04 04 91 02 4F 52 03 8D") << Kind::XorFrame << 17 << QByteArray("OR")
                           << "B to 17: \"OR\" check ok";
        QTest::newRow("A") << frameA(3, "#W", "003000") << Kind::XorFrame << 3 << QByteArray("#W003000")
                           << "A to 3: \"#W003000\" check ok";
        QTest::newRow("C") << hex("04 04 91 02 52 03 C2") << Kind::XorFrame << 17 << QByteArray("R")
                           << "C to 17: \"R\" check ok";
        // For D the payload is every byte between the address and the check.
        QTest::newRow("D") << hex("04 04 91 47 45 00 01 F0 16") << Kind::SumFrame << 17
                           << hex("47 45 00 01 F0") << "D to 17: GE area 0 check ok";
        // An address byte of 0x30 decodes as -1, meaning every unit.
        QTest::newRow("D write") << frameD(-1, hex("47 57 00 06 F2 00 00 80 41 42")) << Kind::SumFrame << -1
                                 << hex("47 57 00 06 F2 00 00 80 41 42")
                                 << "D to all: GW area 2 offset 128, 2 bytes check ok";
        // Address and payload are not compared for text lines; their line, brightness and padded
        // text appear in the description.
        QTest::newRow("text line") << hex("02 33 31 48 45 4C 4C 4F 20 20 20 0A") << Kind::TextLine << -1
                                   << QByteArray() << "text line 3, brightness 1: \"HELLO   \"";
        QTest::newRow("blinking text line")
            << textLineFrame("AB", 12, true, 2, 1) << Kind::TextLine << -1 << QByteArray()
            << "text line 12, brightness 2, blinking: \"AB      \"";
        // A free-form line keeps its text unpadded, and a byte such as 0xA7 is shown as a \x
        // escape.
        QTest::newRow("free-form text line")
            << textLineFrame("\xA7S", 130, false, 1, 2) << Kind::TextLine << -1 << QByteArray()
            << "text line 130, brightness 1: \"\\xA7S\"";
        QTest::newRow("speed line 96 (short form above 0x80)")
            << textLineFrame("7", 96, false, 3, 2) << Kind::TextLine << -1 << QByteArray()
            << "text line 96, brightness 3: \"7       \"";
        QTest::newRow("scroll stop on 144")
            << textLineFrame("12345678", 144, false, 3, 1) << Kind::TextLine << -1 << QByteArray()
            << "text line 144, brightness 3: \"12345678\"";
        // A bank request's payload is the data after "GA" and its two-byte length.
        QTest::newRow("bank request 0x58") << hex("04 04 30 47 41 00 01 58 19") << Kind::BankRequest << -1
                                           << hex("58") << "bank request: X check ok";
        QTest::newRow("bank header read")
            << bankFrame(hex("52 02 FF FF FF 01 00")) << Kind::BankRequest << -1
            << hex("52 02 FF FF FF 01 00") << "bank request: read header of bank 3 check ok";
        QTest::newRow("bank open") << bankFrame("S" +
                                                BuildFileHeader({6, 1, 1}, QByteArray("AB"), 0, "PAGE.PRG"))
                                   << Kind::BankRequest << -1
                                   << "S" + BuildFileHeader({6, 1, 1}, QByteArray("AB"), 0, "PAGE.PRG")
                                   << "bank request: open bank 6, 2 bytes, \"PAGE.PRG\" check ok";
        QTest::newRow("bank data reply") << BankDataReply("ABC") << Kind::BankDataReply << -1
                                         << QByteArray("ABC") << "bank data reply: 3 bytes check ok";
        QTest::newRow("data reply") << DataReply(17, "090514030311") << Kind::DataReply << 17
                                    << QByteArray("090514030311")
                                    << "data reply from 17: \"090514030311\" check ok";
        // A single control byte forms a whole frame of its own, and 0x15 counts as stray.
        QTest::newRow("ack") << hex("06") << Kind::Ack << -1 << QByteArray() << "ACK";
        QTest::newRow("nak") << hex("09") << Kind::Nak << -1 << QByteArray() << "NAK (refused)";
        QTest::newRow("nothing to send")
            << hex("11") << Kind::NothingToSend << -1 << QByteArray() << "nothing to send (0x11)";
        QTest::newRow("stray") << hex("15") << Kind::Stray << -1 << QByteArray() << "stray byte \\x15";
    }
    void frames()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Kind, kind);
        QFETCH(int, address);
        QFETCH(QByteArray, payload);
        QFETCH(QString, description);
        const DecodedFrame f = decodeFrame(bytes);
        QCOMPARE(f.kind, kind);
        // Each sample is exactly one frame, so the decoder must consume all of it.
        QCOMPARE(f.length, bytes.size());
        QVERIFY(f.checkOk);
        // Address and payload are compared only for the kinds that carry them.
        if (kind != Kind::TextLine && kind != Kind::Ack && kind != Kind::Nak && kind != Kind::NothingToSend &&
            kind != Kind::Stray) {
            QCOMPARE(f.address, address);
            QCOMPARE(f.payload, payload);
        }
        QCOMPARE(describeFrame(f), description);

        // The same frame with its last byte altered: the check byte is flagged, or the line is unfinished.
        if (f.kind == Kind::TextLine || bytes.size() < 2)
            return;
        QByteArray altered = bytes;
        // XOR with 0x5A always changes the byte, so the check no longer matches.
        altered[altered.size() - 1] = static_cast<char>(altered.back() ^ 0x5A);
        const DecodedFrame bad = decodeFrame(altered);
        // A wrong check byte does not change the kind; it clears checkOk, and the description then
        // ends in "CHECK WRONG".
        QCOMPARE(bad.kind, kind);
        QVERIFY(!bad.checkOk);
        QVERIFY(describeFrame(bad).endsWith(QStringLiteral("CHECK WRONG")));
    }

    void textLineBytes()
    {
        const DecodedFrame f = decodeFrame(textLineFrame("\xA7PRG5", 1, false, 3, 1));
        QCOMPARE(f.line, 1);
        QCOMPARE(f.brightness, 3);
        // The text is padded to eight bytes even when it starts with 0xA7, and the line and
        // brightness come back as numbers.
        QCOMPARE(f.text, QByteArray("\xA7PRG5   "));
    }

    void aStreamSplitsIntoItsFrames()
    {
        const QByteArray stream = hex("15") + frameB(17, "OR") + hex("06") +
                                  textLineFrame("X", 2, false, 1, 1) + bankFrame(hex("58"));
        QList<Kind> kinds;
        // Each decode starts where the last frame ended; the length check stops the loop from
        // spinning on a frame that consumed nothing.
        for (qsizetype at = 0; at < stream.size();) {
            const DecodedFrame f = decodeFrame(QByteArrayView(stream).sliced(at));
            QVERIFY(f.length > 0);
            kinds.append(f.kind);
            at += f.length;
        }
        QCOMPARE(kinds,
                 (QList<Kind>{Kind::Stray, Kind::XorFrame, Kind::Ack, Kind::TextLine, Kind::BankRequest}));
    }

    void unfinishedFramesWaitForMore_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("04") << hex("04");
        QTest::newRow("04 04 91") << hex("04 04 91");
        QTest::newRow("B without check") << hex("04 04 91 02 4F 52 03");
        QTest::newRow("D cut") << hex("04 04 91 47 45 00 01");
        QTest::newRow("bank cut") << hex("04 04 30 47 41 01 00 58");
        QTest::newRow("text line without LF") << hex("02 33 31 48");
        // A data reply starts with a single 04 before its address.
        QTest::newRow("data reply cut") << hex("04 91 02 44 20 41");
    }
    void unfinishedFramesWaitForMore()
    {
        QFETCH(QByteArray, bytes);
        // Incomplete with a length of 0 tells the caller to keep the bytes and wait for more.
        QCOMPARE(decodeFrame(bytes).kind, Kind::Incomplete);
        QCOMPARE(decodeFrame(bytes).length, 0);
    }

    void endlessFrameIsGivenUp()
    {
        // A frame start is followed by 2000 bytes and no 03.
        const QByteArray junk = hex("04 04 91 02") + QByteArray(2000, 'x');
        const DecodedFrame f = decodeFrame(junk);
        // Giving up reports only the first byte as stray, so the next decode starts one byte
        // later.
        QCOMPARE(f.kind, Kind::Stray);
        QCOMPARE(f.length, 1);
    }
};

QTEST_APPLESS_MAIN(TestFrameDecoder)
#include "tst_framedecoder.moc"
