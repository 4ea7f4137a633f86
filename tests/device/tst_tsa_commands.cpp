// The requests of the display command set: the bytes they send and what they make of the replies.

#include "bytes.h"
#include "clocktext.h"
#include "fakelink.h"
#include "frames.h"
#include "progress.h"
#include "tsa.h"
#include "valuecodec.h"
#include "virtualclock.h"

#include <QtTest>

using namespace lumetra::device;
using namespace lumetra::testing;

namespace {

struct Bench {
    VirtualClock clock;
    FakeSerialLink serial{clock};
    // There is no LAN link, so every request goes over the fake serial link. Address 17 is the
    // address expected in the frames below.
    TSA sa{clock, &serial, nullptr};

    Bench()
    {
        sa.UseLan = false;
        sa.Address = 17;
        sa.TimeOut = 2000;
        sa.Retries = 2;
        sa.OpenLink();
    }
    // Every request gets the same reply bytes.
    void replyWith(const QByteArray& bytes) { serial.responder = alwaysReply(bytes); }
    QByteArray lastWritten() const
    {
        return serial.writes.isEmpty() ? QByteArray() : serial.writes.last().bytes;
    }
};

// Keeps only the last position and whether show was called.
class RecordingProgress : public Progress {
public:
    void show() override { shown = true; }
    void setMaximum(int m) override { max = m; }
    int maximum() const override { return max; }
    void setPosition(int p) override { pos = p; }
    int position() const override { return pos; }
    bool shown = false;
    int max = 0;
    int pos = 0;
};

// The payload of a sum frame: everything between the address byte and the check byte.
QByteArray sumPayload(const QByteArray& frame)
{
    // The first 3 frame bytes and the final check byte are dropped.
    return frame.mid(3, frame.size() - 4);
}

} // namespace

class TestTsaCommands : public QObject {
    Q_OBJECT

private slots:
    void requestBytes_data()
    {
        // Each row pairs a call on TSA with the frame expected as its last write.
        QTest::addColumn<std::function<void(TSA&)>>("call");
        QTest::addColumn<QByteArray>("frame");
        const auto b = [](int address, const QByteArray& payload) { return frameB(address, payload); };
        // The date and time go as two-digit fields from seconds up to year: 09 05 14 03 03 11 for
        // 14:05:09 on 2011-03-03.
        QTest::newRow("write clock") << std::function<void(TSA&)>([](TSA& sa) {
            sa.WriteClock(QDateTime(QDate(2011, 3, 3), QTime(14, 5, 9)));
        }) << b(17, "OW090514030311");
        QTest::newRow("read clock") << std::function<void(TSA&)>([](TSA& sa) { sa.ReadClock(); })
                                    << b(17, "OR");
        QTest::newRow("status") << std::function<void(TSA&)>([](TSA& sa) {
            StatusRecord s;
            sa.ReadStatus(s);
        }) << b(17, "?");
        // Kind 0 takes no value. Kinds 3 and 4 put 0x80 plus the value in the last byte (0x85 for
        // 5, 0x8A for 10), but kind 2 sends 0x80 though given 9.
        QTest::newRow("test kind 0") << std::function<void(TSA&)>([](TSA& sa) { sa.TestCommand(0); })
                                     << b(17, QByteArray("T1\x80"));
        QTest::newRow("test kind 2") << std::function<void(TSA&)>([](TSA& sa) { sa.TestCommand(2, 9); })
                                     << b(17, QByteArray("T3\x80"));
        QTest::newRow("test kind 3") << std::function<void(TSA&)>([](TSA& sa) { sa.TestCommand(3, 5); })
                                     << b(17, QByteArray("T3\x85"));
        QTest::newRow("test kind 4 value 10")
            << std::function<void(TSA&)>([](TSA& sa) { sa.TestCommand(4, 10); })
            << b(17, QByteArray("T4\x8A"));
        // FanTest goes to address 0 whatever Address holds.
        QTest::newRow("fan test to address 0")
            << std::function<void(TSA&)>([](TSA& sa) { sa.FanTest(3); }) << b(0, QByteArray("T5\x83"));
        QTest::newRow("read setup") << std::function<void(TSA&)>([](TSA& sa) { sa.ReadSetup(); })
                                    << b(17, "PR");
        // WriteSetup(6) sends 0x86 followed by seven spaces.
        QTest::newRow("write setup") << std::function<void(TSA&)>([](TSA& sa) { sa.WriteSetup(6); })
                                     << b(17, QByteArray("PW\x86       "));
        QTest::newRow("read configuration") << std::function<void(TSA&)>([](TSA& sa) {
            ConfigurationRecord r;
            sa.ReadConfiguration(r);
        }) << hex("04 04 91 02 52 03 C2");
        QTest::newRow("identify") << std::function<void(TSA&)>([](TSA& sa) { sa.Identify(); })
                                  << frameC(17, 'I', {});
        QTest::newRow("identify at") << std::function<void(TSA&)>([](TSA& sa) { sa.IdentifyAt(4); })
                                     << frameA(4, "I", {});
        // Both arguments appear: 2 as the frame address and again as a byte, and 5 as 0x85.
        QTest::newRow("identify module")
            << std::function<void(TSA&)>([](TSA& sa) { sa.IdentifyModule(2, 5); })
            << frameA(2, QByteArray("X\x85\x02I"), {});
        QTest::newRow("boot probe") << std::function<void(TSA&)>([](TSA& sa) { sa.BootProbe(); })
                                    << b(17, "#I");
        // The frame uses FrameAddress 1. Write(0x3000, "A") shows as the text 00300041: the
        // address 3000 followed by the letter A as hex 41.
        QTest::newRow("boot request with block") << std::function<void(TSA&)>([](TSA& sa) {
            sa.FrameAddress = 1;
            sa.exchangeBootRequest(BootRequests::Write(0x3000, "A"));
        }) << frameA(1, "#W", "00300041");
    }
    void requestBytes()
    {
        QFETCH(std::function<void(TSA&)>, call);
        QFETCH(QByteArray, frame);
        Bench bench;
        // Every request is acknowledged, so each call runs to completion.
        bench.replyWith(hex("06"));
        call(bench.sa);
        QCOMPARE(toHex(bench.lastWritten()), toHex(frame));
    }

    void sendConfigurationSendsTheWholeBlock()
    {
        Bench bench;
        bench.replyWith(hex("06"));
        ConfigurationRecord r;
        r.Columns = 2;
        r.Rows = 1;
        QVERIFY(bench.sa.SendConfiguration(r));
        QCOMPARE(bench.sa.ErrorCode, 0);
        // The whole encoded record goes in one request, a 279-byte frame.
        QCOMPARE(toHex(bench.lastWritten()), toHex(frameC(17, 'S', EncodeConfiguration(r))));
        QCOMPARE(bench.lastWritten().size(), 272 + 7);
    }

    void ackRequestsClassifyTheReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("errorCode");
        // A data reply or garbage where an acknowledgement belongs gives 30, and no reply at all
        // gives 10.
        QTest::newRow("acknowledged") << hex("06") << true << 0;
        QTest::newRow("data where an ack belongs") << DataReply(17, "x") << false << 30;
        QTest::newRow("garbage") << hex("15 15") << false << 30;
        QTest::newRow("silence") << QByteArray() << false << 10;
    }
    void ackRequestsClassifyTheReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, result);
        QFETCH(int, errorCode);
        Bench bench;
        // Two copies of the reply, so a retried request gets the same answer.
        bench.serial.responder = replySequence({reply, reply});
        // A preset of 99 shows that every outcome writes ErrorCode, success included.
        bench.sa.ErrorCode = 99;
        QCOMPARE(bench.sa.WriteClock(QDateTime(QDate(2020, 1, 1), QTime())), result);
        QCOMPARE(bench.sa.ErrorCode, errorCode);
    }

    void readClock_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<int>("errorCode");
        // The reply fields read from seconds up: 09 59 14 31 12 11 gives 14:59:09 on 2011-12-31.
        QTest::newRow("valid") << DataReply(17, "095914311211")
                               << QDateTime(QDate(2011, 12, 31), QTime(14, 59, 9)) << 0;
        // Letters in a field give an invalid date and 10, not 30.
        QTest::newRow("letters in the year") << DataReply(17, "0959143112AB") << QDateTime() << 10;
        QTest::newRow("ack") << hex("06") << QDateTime() << 30;
        QTest::newRow("silence") << QByteArray() << QDateTime() << 10;
        QByteArray corrupted = DataReply(17, "095914311211");
        // Flipping bit 0x40 of the last byte breaks the check, so the reply is rejected with 30.
        corrupted[corrupted.size() - 1] = static_cast<char>(corrupted.back() ^ 0x40);
        QTest::newRow("bad check") << corrupted << QDateTime() << 30;
    }
    void readClock()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QDateTime, at);
        QFETCH(int, errorCode);
        Bench bench;
        bench.serial.responder = replySequence({reply, reply});
        QCOMPARE(bench.sa.ReadClock(), at);
        QCOMPARE(bench.sa.ErrorCode, errorCode);
    }

    void readStatus()
    {
        Bench bench;
        bench.replyWith(DataReply(17, hex("20 02 5E")));
        StatusRecord s;
        QVERIFY(bench.sa.ReadStatus(s));
        QCOMPARE(s.Temperature, 22);
        QVERIFY(!s.FlashError);
        QVERIFY(s.SensorError);

        QByteArray corrupted = DataReply(17, hex("20 02 5E"));
        // Zeroing the check byte makes the status reply rejected with 30.
        corrupted[corrupted.size() - 1] = 0;
        bench.replyWith(corrupted);
        QVERIFY(!bench.sa.ReadStatus(s));
        QCOMPARE(bench.sa.ErrorCode, 30);
    }

    void readSetupLeavesErrorCodeAsItWas()
    {
        Bench bench;
        bench.replyWith(DataReply(17, hex("05")));
        bench.sa.ErrorCode = 7;
        // Success turns 05 into 0x85 and leaves ErrorCode at 7. An acknowledgement instead of data
        // gives -1 and sets 30.
        QCOMPARE(bench.sa.ReadSetup(), 0x85);
        QCOMPARE(bench.sa.ErrorCode, 7);
        bench.replyWith(hex("06"));
        QCOMPARE(bench.sa.ReadSetup(), -1);
        QCOMPARE(bench.sa.ErrorCode, 30);
    }

    void readConfiguration()
    {
        Bench bench;
        ConfigurationRecord sent;
        sent.Columns = 1;
        sent.Rows = 2;
        sent.SlotLine[0][0] = 7;
        sent.SlotLine[0][1] = 8;
        sent.Brightness = {10, 50, 90};
        // The record is encoded and served back as the reply, so reading must restore the same
        // fields.
        bench.replyWith(DataReply(17, EncodeConfiguration(sent)));
        ConfigurationRecord read;
        QVERIFY(bench.sa.ReadConfiguration(read));
        QCOMPARE(bench.sa.ErrorCode, 0);
        QCOMPARE(read.SlotLine[0][1], 8);
        QCOMPARE(read.Brightness, sent.Brightness);
        QCOMPARE(read.SlotLine[1][0], 127); // a missing line inside the grid
    }

    void corruptedConfigurationIsNotUsed()
    {
        Bench bench;
        QByteArray reply = DataReply(17, EncodeConfiguration(ConfigurationRecord{}));
        // Changing one bit at byte 20 spoils the reply. The record passed in is left untouched, so
        // Columns stays 3.
        reply[20] = static_cast<char>(reply[20] ^ 0x01);
        bench.replyWith(reply);
        ConfigurationRecord read;
        read.Columns = 3;
        QVERIFY(!bench.sa.ReadConfiguration(read));
        QCOMPARE(bench.sa.ErrorCode, 30);
        QCOMPARE(read.Columns, 3);
    }

    void identify()
    {
        Bench bench;
        // The identity is cut at the first NUL and the junk after it dropped, and the preset 10 is
        // cleared on success.
        bench.replyWith(DataReply(17, QByteArray("KzPower V1.09\0junk", 18)));
        bench.sa.ErrorCode = 10;
        QCOMPARE(bench.sa.Identify(), QStringLiteral("KzPower V1.09"));
        QCOMPARE(bench.sa.ErrorCode, 0);
        bench.replyWith(hex("06"));
        QCOMPARE(bench.sa.IdentifyAt(3), QString());
        QCOMPARE(bench.sa.ErrorCode, 30);
        // A null responder leaves every request unanswered, giving 10.
        bench.serial.responder = nullptr;
        QCOMPARE(bench.sa.IdentifyModule(3, 1), QString());
        QCOMPARE(bench.sa.ErrorCode, 10);
    }

    void holdAndReleaseTakeTheirFixedTime_data()
    {
        QTest::addColumn<bool>("hold");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QByteArray>("frame");
        // Hold takes 8 × 200 + 2000 = 3600 and release 8 × 200 + 1000 = 2600. Both send eight
        // frames regardless of the TimeOut and Retries set, restore those two afterwards, and
        // return true though nothing answers.
        QTest::newRow("hold") << true << qint64(8 * 200 + 2000) << hex("04 04 A0 02 48 03 E9");
        QTest::newRow("release") << false << qint64(8 * 200 + 1000) << hex("04 04 A0 02 48 30 03 D9");
    }
    void holdAndReleaseTakeTheirFixedTime()
    {
        QFETCH(bool, hold);
        QFETCH(qint64, duration);
        QFETCH(QByteArray, frame);
        Bench bench; // nothing answers
        bench.sa.TimeOut = 1234;
        bench.sa.Retries = 3;
        QVERIFY(hold ? bench.sa.HoldAll() : bench.sa.ReleaseAll());
        QCOMPARE(bench.clock.now(), duration);
        QCOMPARE(bench.serial.writes.size(), 8);
        QCOMPARE(toHex(bench.lastWritten()), toHex(frame));
        QCOMPARE(bench.sa.TimeOut, 1234);
        QCOMPARE(bench.sa.Retries, 3);
    }

    void bootProbeRunsAt115200AndRestoresTheSpeed_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("errorCode");
        QTest::newRow("ack") << hex("06") << true << 0;
        QTest::newRow("identity") << DataReply(17, "BOOT") << true << 0;
        // An identity reply with no text gives false but leaves ErrorCode 0.
        QTest::newRow("empty identity") << DataReply(17, "") << false << 0;
        QTest::newRow("other") << hex("15") << false << 30;
        QTest::newRow("silence") << QByteArray() << false << 10;
    }
    void bootProbeRunsAt115200AndRestoresTheSpeed()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, result);
        QFETCH(int, errorCode);
        Bench bench;
        bench.serial.responder = replySequence({reply, reply});
        QCOMPARE(bench.sa.BootProbe(), result);
        QCOMPARE(bench.sa.ErrorCode, errorCode);
        // The probe is written at 115200, and the port is back at 9600 once the call returns.
        QCOMPARE(bench.serial.baudAtWrite.first(), 115200u);
        QCOMPARE(bench.serial.currentBaud, 9600u);
    }

    void memoryStreamOfNothingErasesAndVerifies()
    {
        Bench bench;
        bench.replyWith(hex("06"));
        // Address -1 is passed through to the frame unchanged.
        bench.sa.Address = -1;
        QVERIFY(bench.sa.SendMemoryStream({}, 2));
        // An empty stream still gets the erase and the verify, with no blocks. The memory area
        // appears as 0xF0 plus the area, here F2.
        QCOMPARE(bench.serial.writes.size(), 2);
        QCOMPARE(toHex(bench.serial.writes[0].bytes), toHex(frameD(-1, hex("47 45 00 01 F2"))));
        QCOMPARE(toHex(bench.serial.writes[1].bytes),
                 toHex(frameD(-1, hex("47 56 00 06 F2 00 00 00 00 00"))));
        QCOMPARE(bench.sa.MemoryArea, 2);
    }

    void memoryStreamOf300BytesGoesInThreeBlocks()
    {
        Bench bench;
        bench.replyWith(hex("06"));
        RecordingProgress progress;
        bench.sa.ProgressBar = &progress;
        QByteArray stream;
        for (int i = 0; i < 300; ++i)
            stream.append(static_cast<char>(i));
        QVERIFY(bench.sa.SendMemoryStream(stream, 0));
        QCOMPARE(bench.serial.writes.size(), 5);
        const struct {
            int offset;
            int size;
        } blocks[] = {{0, 128}, {128, 128}, {256, 44}};
        for (int i = 0; i < 3; ++i) {
            const QByteArray payload = sumPayload(bench.serial.writes[1 + i].bytes);
            QCOMPARE(payload.left(2), QByteArray("GW"));
            // The length field is the block size plus 4: the area byte and three offset bytes.
            QCOMPARE(GetBigEndian(payload.mid(2), 2), quint32(blocks[i].size + 4));
            QCOMPARE(static_cast<quint8>(payload[4]), quint8(0xF0));
            QCOMPARE(GetBigEndian(payload.mid(5), 3), quint32(blocks[i].offset));
            QCOMPARE(payload.mid(8), stream.mid(blocks[i].offset, blocks[i].size));
        }
        const QByteArray verify = sumPayload(bench.serial.writes[4].bytes);
        // The verify carries the length 0x012C, which is 300, followed by StreamSum16 of the
        // stream.
        QCOMPARE(toHex(verify), toHex(hex("47 56 00 06 F0 00 01 2C") + StreamSum16(stream, 300)));
        QVERIFY(progress.shown);
        // One step per write: 300 / 128 + 3 = 2 + 3 = 5, and the position ends at 5.
        QCOMPARE(progress.max, 300 / 128 + 3);
        QCOMPARE(progress.pos, 5);
    }

    void memoryStreamStopsAtTheFirstRefusedBlock()
    {
        Bench bench;
        bench.serial.responder = [](const QByteArray& frame, int) {
            // Frame byte 10 is payload byte 7, the low offset byte of a block request. It is 0x80
            // for offset 128, the second block.
            const bool secondBlock = frame.mid(3, 2) == "GW" && frame[10] == '\x80';
            return QList<Delivery>{{secondBlock ? hex("15") : hex("06"), 5, 0}};
        };
        QVERIFY(!bench.sa.SendMemoryStream(QByteArray(300, 'x'), 7));
        // The refused block leaves ErrorCode 10.
        QCOMPARE(bench.sa.ErrorCode, 10);
        // Erase, first block, then the second block twice; no verify.
        QCOMPARE(bench.serial.writes.size(), 4);
        // Frame byte 7 of the erase request carries area 7 as 0xF7.
        QCOMPARE(static_cast<quint8>(bench.serial.writes[0].bytes[7]), quint8(0xF7));
    }

    void timingSampleGoesToTheSerialPortAlways()
    {
        Bench bench;
        bench.sa.UseLan = true;
        // UseLan is true, yet the sample is written to the serial link, the only link this Bench
        // has.
        bench.sa.SendTimingSample();
        const QByteArray sample = bench.lastWritten();
        QCOMPARE(sample.size(), 24);
        // The sample is a fixed 24-byte line, compared whole.
        QCOMPARE(sample, QByteArray("\x02L0\tA  1\t12:11:11.111\t\r\n"));
    }
};

QTEST_APPLESS_MAIN(TestTsaCommands)
#include "tst_tsa_commands.moc"
