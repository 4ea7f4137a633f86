// The memory-bank engine: writing, reading and listing banks against a scripted display.

#include "bankheader.h"
#include "bytes.h"
#include "fakelink.h"
#include "frames.h"
#include "progress.h"
#include "tglmod.h"
#include "valuecodec.h"
#include "virtualclock.h"

#include <QtTest>

#include <map>

using namespace lumetra::device;
using namespace lumetra::testing;

namespace {

// A display with 16 banks behind the scripted link. Each request kind can be answered with a
// fixed status byte instead, to script refusals.
struct ScriptedBanks {
    // Keyed by the bank index carried in requests. Bench sets Bank to 3, and the tests find that
    // bank under index 2.
    std::map<int, QByteArray> headers; // bank index -> 256-byte header
    // Block data per bank index, rebuilt from block write requests.
    std::map<int, QByteArray> data;
    // The raw reply to each open, block or close request. Tests overwrite these to script
    // refusals, or use an empty array for no answer.
    QByteArray openAnswer = hex("06");
    QByteArray writeAnswer = hex("06");
    QByteArray closeAnswer = hex("06");
    // silent leaves every request unanswered, and storeOnClose false keeps a close from storing
    // its header.
    bool silent = false;
    bool storeOnClose = true;

    QList<Delivery> answer(const QByteArray& frame)
    {
        // A frame under 9 bytes has no payload. The payload is everything after the first 7 frame
        // bytes except the last byte, and its first byte is the request kind.
        if (silent || frame.size() < 9)
            return {};
        const QByteArray payload = frame.mid(7, frame.size() - 8);
        switch (payload[0]) {
        case 'S':
            return {{openAnswer}};
        case 'C':
            // The close payload carries the 256-byte header after its kind byte, stored under the
            // value of payload byte 3, the header's third byte.
            if (storeOnClose)
                headers[static_cast<quint8>(payload[3])] = payload.mid(1);
            return {{closeAnswer}};
        case 'W': {
            const int bank = static_cast<quint8>(payload[1]);
            const auto offset = static_cast<qsizetype>(GetBigEndian(payload.mid(2), 3));
            // Payload byte 1 is the bank and bytes 2 to 4 the big-endian offset. Resizing to the
            // offset before appending drops anything at or past it, so blocks written in order
            // rebuild the file exactly and a resent block replaces itself.
            data[bank].resize(offset);
            data[bank].append(payload.mid(5));
            return {{writeAnswer}};
        }
        case 'R': {
            const int bank = static_cast<quint8>(payload[1]);
            const quint32 offset = GetBigEndian(payload.mid(2), 3);
            const int count = static_cast<int>(GetBigEndian(payload.mid(5), 2));
            // A read at HeaderOffset returns the stored header, or 256 bytes of 0xFF for a bank
            // never closed. Any other offset returns up to count data bytes from the stored data.
            if (offset == TGLMOD::HeaderOffset) {
                const auto h = headers.find(bank);
                return {{BankDataReply(h != headers.end() ? h->second : QByteArray(256, '\xFF'))}};
            }
            return {{BankDataReply(data[bank].mid(offset, count))}};
        }
        }
        return {};
    }
};

// The virtual clock is shared by both fake links and the engine, so timeouts and pauses advance
// clock.now() and are recorded in clock.sleeps instead of taking real time.
struct Bench {
    VirtualClock clock;
    FakeSerialLink serial{clock};
    FakeLanLink lan{clock};
    TGLMOD glmod{clock, &serial, &lan};
    ScriptedBanks banks;

    Bench()
    {
        // The serial link is used for bank 3 of a two-by-one module grid. Every written frame is
        // routed to ScriptedBanks, and the link is opened so each test starts connected.
        glmod.UseLan = false;
        glmod.Bank = 3;
        glmod.ModulesAcross = 2;
        glmod.ModulesDown = 1;
        serial.responder = [this](const QByteArray& frame, int) { return banks.answer(frame); };
        glmod.OpenLink();
    }
    QList<char> requestKinds() const
    {
        QList<char> kinds;
        for (const Written& w : serial.writes)
            kinds.append(w.bytes.size() > 7 ? w.bytes[7] : '?');
        return kinds;
    }
};

// A byte pattern that changes from each byte to the next, so a dropped or shifted byte shows up in
// the comparison.
QByteArray counting(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>(i * 7));
    return bytes;
}

// Every position is kept so tests can check the whole sequence the engine reported.
class RecordingProgress : public Progress {
public:
    void show() override {}
    void setMaximum(int m) override { max = m; }
    int maximum() const override { return max; }
    void setPosition(int p) override { positions.append(p); }
    int position() const override { return positions.isEmpty() ? 0 : positions.last(); }
    int max = 0;
    QList<int> positions;
};

} // namespace

class TestTglmod : public QObject {
    Q_OBJECT

private slots:
    void serialOpenNamesThePortAsTheDisplayEngineDoes()
    {
        Bench b;
        b.glmod.PortNumber = 2;
        // The port number becomes the \\.\COMn device name at 9600 baud. Setting openResult to 1
        // makes the fake open fail, and ErrorCode follows it.
        QCOMPARE(b.glmod.OpenLink(), 0);
        QCOMPARE(b.serial.device, QStringLiteral("\\\\.\\COM2"));
        QCOMPARE(b.serial.currentBaud, 9600u);
        b.glmod.PortNumber = 12;
        QCOMPARE(b.glmod.OpenLink(), 0);
        QCOMPARE(b.serial.device, QStringLiteral("\\\\.\\COM12"));
        b.serial.openResult = 1;
        QCOMPARE(b.glmod.OpenLink(), 1);
        QCOMPARE(b.glmod.ErrorCode, 1);
    }

    void aWriteThatFailsEndsTheExchangeAtOnce()
    {
        Bench b;
        QCOMPARE(b.glmod.OpenLink(), 0);
        b.serial.close(); // the adapter is pulled out: writes fail from now on
        const qint64 start = b.clock.now();
        b.glmod.Payload = "R";
        QVERIFY(!b.glmod.Exchange());
        // With writes failing, the exchange ends without any wait: no virtual time passes.
        QCOMPARE(b.clock.now() - start, 0);
        QCOMPARE(b.glmod.ErrorCode, 10);
    }

    void aLanThatCannotBeReachedLeavesAnErrorCode()
    {
        Bench b;
        b.lan.openResult = 1;
        b.glmod.UseLan = true;
        QCOMPARE(b.glmod.OpenLink(), 1);
        QCOMPARE(b.glmod.ErrorCode, 1);
    }

    void exchangeWithoutReplyTriesThenPauses()
    {
        Bench b;
        b.banks.silent = true;
        b.glmod.TimeOut = 2000;
        b.glmod.PollStep = 200;
        b.glmod.Payload = hex("58");
        QVERIFY(!b.glmod.Exchange());
        // With nothing answering, the exchange takes two full TimeOut waits plus another 300: 2 ×
        // 2000 + 300 = 4300 on the virtual clock.
        QCOMPARE(b.clock.now(), 2 * 2000 + 300);
        QCOMPARE(b.glmod.ErrorCode, 10);
        // Comparing hex text makes a mismatch print readable bytes.
        QCOMPARE(toHex(b.serial.writes[0].bytes), toHex(hex("04 04 30 47 41 00 01 58 19")));
    }

    void lanSendsPauseAfterEveryRequest()
    {
        Bench b;
        b.glmod.UseLan = true;
        b.lan.responder = alwaysReply(hex("06"));
        QCOMPARE(b.glmod.OpenLink(), 0);
        const qint64 start = b.clock.now();
        b.glmod.PollStep = 50;
        QVERIFY(b.glmod.Exchange());
        // On the LAN link the exchange is followed by a pause of 600 plus one PollStep: 600 + 50 =
        // 650.
        QCOMPARE(b.clock.now() - start, 600 + 50);
    }

    void sendFileWritesHeaderBlocksAndClose()
    {
        Bench b;
        RecordingProgress progress;
        b.glmod.ProgressBar = &progress;
        const QByteArray file = counting(600);
        QVERIFY(b.glmod.SendFile(file, "DEMO.prg", 0x12345678));
        // 600 bytes go in blocks of 256, 256 and 88, between the open request and the close.
        QCOMPARE(b.requestKinds(), (QList<char>{'S', 'W', 'W', 'W', 'C'}));
        QCOMPARE(b.banks.data[2], file);
        const QByteArray open = b.serial.writes[0].bytes;
        // 8 frame bytes surround a 257-byte payload: the kind byte, then the 256-byte header
        // starting at frame byte 8.
        QCOMPARE(open.size(), 8 + 257);
        QCOMPARE(open.mid(8, 256), BuildFileHeader({3, 2, 1}, file, 0x12345678, "DEMO.prg"));
        const QByteArray lastBlock = b.serial.writes[3].bytes;
        // Frame bytes 5 and 6 hold the payload length: kind, bank and three offset bytes make 5,
        // plus the 88 data bytes left. Bytes 9 to 11 hold the offset 2 × 256 = 512.
        QCOMPARE(GetBigEndian(lastBlock.mid(5), 2), quint32(5 + 88));
        QCOMPARE(GetBigEndian(lastBlock.mid(9), 3), quint32(512));
        // Percent after each block, truncated: 256 / 600 gives 42, 512 / 600 gives 85, and the
        // last block gives 100.
        QCOMPARE(progress.positions, (QList<int>{42, 85, 100}));
        QCOMPARE(b.glmod.PollStep, 50);
    }

    void sendFileWithoutStreamStoresTheHeaderAlone()
    {
        Bench b;
        // With no stream, only the open request carrying the header is sent.
        QVERIFY(b.glmod.SendFile(std::nullopt, "", 0));
        QCOMPARE(b.requestKinds(), (QList<char>{'S'}));
    }

    void sendFileOutcomes_data()
    {
        QTest::addColumn<QByteArray>("openAnswer");
        QTest::addColumn<QByteArray>("writeAnswer");
        QTest::addColumn<QByteArray>("closeAnswer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("errorCode");
        // kinds lists the request kinds in order. A trailing R is a read-back of the header, and
        // the test expects StoredWithoutAcknowledgement exactly then.
        QTest::addColumn<QString>("kinds");
        // The open request is sent again until acknowledged, then the last answer decides.
        QTest::newRow("nothing to send") << hex("11") << hex("06") << hex("06") << true << 0 << "SS";
        // The acknowledgement is accepted even when it is the third byte of the reply.
        QTest::newRow("ack in byte 2") << hex("00 00 06") << hex("06") << hex("06") << true << 0 << "SWC";
        QTest::newRow("refused") << hex("09") << hex("06") << hex("06") << false << 43 << "SS";
        QTest::newRow("no answer") << QByteArray() << hex("06") << hex("06") << false << 43 << "SS";
        // A refused block is sent three times, then the send fails with no close.
        QTest::newRow("block refused") << hex("06") << hex("15") << hex("06") << false << 42 << "SWWW";
        // A close that is not acknowledged: the bank's header, read back, holds the file.
        QTest::newRow("close answered wrongly, file stored")
            << hex("06") << hex("06") << hex("15") << true << 0 << "SWCR";
        // The close is sent twice without an answer before the header is read back.
        QTest::newRow("close unanswered, file stored")
            << hex("06") << hex("06") << QByteArray() << true << 0 << "SWCCR";
    }
    void sendFileOutcomes()
    {
        QFETCH(QByteArray, openAnswer);
        QFETCH(QByteArray, writeAnswer);
        QFETCH(QByteArray, closeAnswer);
        QFETCH(bool, result);
        QFETCH(int, errorCode);
        QFETCH(QString, kinds);
        Bench b;
        b.banks.openAnswer = openAnswer;
        b.banks.writeAnswer = writeAnswer;
        b.banks.closeAnswer = closeAnswer;
        // A 100-byte file fits in one block.
        QCOMPARE(b.glmod.SendFile(QByteArray(100, 'x'), "A.PRG", 0), result);
        if (!result)
            QCOMPARE(b.glmod.ErrorCode, errorCode);
        QCOMPARE(b.glmod.StoredWithoutAcknowledgement, kinds.endsWith(QLatin1Char('R')));
        QString sent;
        for (char k : b.requestKinds())
            sent.append(QLatin1Char(k));
        QCOMPARE(sent, kinds);
    }

    void anUnacknowledgedCloseWhoseFileIsNotThereFails()
    {
        Bench b;
        b.banks.closeAnswer = hex("15");
        b.banks.headers[2] = QByteArray(256, '\xFF'); // the sign kept an erased header
        // With storeOnClose false the preset erased header stays. The read-back after the
        // unacknowledged close finds no file, so the send fails with 44 and the flag stays false.
        b.banks.storeOnClose = false;
        QVERIFY(!b.glmod.SendFile(QByteArray(100, 'x'), "A.PRG", 0));
        QCOMPARE(b.glmod.ErrorCode, 44);
        QVERIFY(!b.glmod.StoredWithoutAcknowledgement);
    }

    void openFileWaitsFifteenSecondsForADecision()
    {
        Bench b;
        b.banks.openAnswer = hex("15");
        b.glmod.TimeOut = 2000;
        b.glmod.PollStep = 100;
        // Every open is refused, so OpenFile keeps asking for 15000 of virtual time and returns 3.
        // The upper bound leaves room for two timeouts of the last exchange plus up to 1000.
        QCOMPARE(b.glmod.OpenFile(QByteArray(1, 'x'), "A.PRG", 0), 3);
        QVERIFY(b.clock.now() >= 15000);
        QVERIFY(b.clock.now() < 15000 + 2 * 2000 + 1000);
    }

    void refusedBlocksSlowThePollingDown()
    {
        Bench b;
        b.banks.writeAnswer = hex("15");
        b.glmod.PollStep = 10;
        QVERIFY(!b.glmod.WriteBlock(QByteArray(10, 'x'), 0, 256));
        // After refused blocks PollStep has gone from 10 to 40, and two sleeps of 100 are
        // recorded.
        QCOMPARE(b.glmod.PollStep, 40);
        QCOMPARE(b.clock.sleeps.count(100), 2);
    }

    void fullBankRoundTrips()
    {
        Bench b;
        const QByteArray file = counting(65280);
        QVERIFY(b.glmod.SendFile(file, "FULL.PRG", 0));
        // 65280 bytes are 255 blocks of 256, so there is one open, 255 block writes and one close.
        // ReceiveFile then reads the file back.
        QCOMPARE(b.serial.writes.size(), 1 + 255 + 1);
        QByteArray back;
        QVERIFY(b.glmod.ReceiveFile(back));
        QCOMPARE(back, file);
    }

    void receiveFileOfAnEmptyBankTakesOneRequest()
    {
        Bench b;
        // A header for an empty file. ReceiveFile stops after the header read and clears the
        // target, so "old" is gone.
        b.banks.headers[2] = BuildFileHeader({3, 1, 1}, QByteArray(), 0, "EMPTY.PRG");
        QByteArray back("old");
        QVERIFY(b.glmod.ReceiveFile(back));
        QVERIFY(back.isEmpty());
        QCOMPARE(b.serial.writes.size(), 1);
    }

    void receiveFileFailures()
    {
        Bench silent;
        silent.banks.silent = true;
        QByteArray back;
        QVERIFY(!silent.glmod.ReceiveFile(back));
        // With no answer to the header read, ReceiveFile fails with 41.
        QCOMPARE(silent.glmod.ErrorCode, 41);

        // A header claiming more than a bank holds is damaged: nothing is read after it.
        Bench huge;
        huge.banks.headers[2] = BuildFileHeader({3, 1, 1}, QByteArray(10, 'x'), 0, "BIG.PRG");
        // Four header bytes from index 4 are overwritten with a large value, making the header
        // claim more than a bank holds.
        huge.banks.headers[2].replace(4, 4, hex("7F FF FF FF"));
        QVERIFY(!huge.glmod.ReceiveFile(back));
        QCOMPARE(huge.glmod.ErrorCode, 41);
        QCOMPARE(huge.serial.writes.size(), 1);
    }

    void strayBytesBeforeTheHeaderAreRejected()
    {
        Bench b;
        // Two bytes come before the data reply. ReadBlock rejects the reply with 20 instead of
        // skipping them, and the target stays empty.
        b.serial.responder = alwaysReply(hex("04 00") + BankDataReply(QByteArray(256, '\xFF')));
        QByteArray target;
        QVERIFY(!b.glmod.ReadBlock(target, TGLMOD::HeaderOffset, 256));
        QCOMPARE(b.glmod.ErrorCode, 20);
        QVERIFY(target.isEmpty());
    }

    void programListOfASilentDisplayStopsAfterFiveBanks()
    {
        Bench b;
        b.banks.silent = true;
        QStringList list{"x"}, names{"stale"}, infos{"stale"};
        QVERIFY(!b.glmod.ReadProgramList(list, names, infos)); // it gave up: the list says nothing
        // Five banks, each asked Retries times before the engine gives up.
        QCOMPARE(b.serial.writes.size(), 5 * b.glmod.Retries);
        // names and infos are reset to 16 empty entries, one per bank, even though the read
        // failed.
        QCOMPARE(names, QStringList(16, QString()));
        QCOMPARE(infos, QStringList(16, QString()));
        QVERIFY(list.isEmpty());
        QCOMPARE(toHex(b.serial.writes[0].bytes.mid(7, 7)), toHex(hex("52 00 FF FF FF 01 00")));
    }

    void programListDescribesEveryUsedBank()
    {
        Bench b;
        const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 8));
        // Only bank indices 0, 4 and 15 get headers; every other bank reads back as erased.
        b.banks.headers[0] = BuildFileHeader({1, 2, 1}, QByteArray(6528, 'x'), packFileTime(at), "SHOW.PRG");
        b.banks.headers[4] = BuildFileHeader({5, 3, 1}, QByteArray(65280, 'x'), 0, "OTHER.PRG");
        b.banks.headers[15] = BuildFileHeader({16, 2, 1}, QByteArray(), 0, "LAST.PBF");
        QStringList list, names, infos;
        QVERIFY(b.glmod.ReadProgramList(list, names, infos));
        QCOMPARE(names[0], QStringLiteral("SHOW.PRG"));
        // The size is shown as a percentage of 65280 with two decimals (6528 / 65280 = 10.00),
        // then the packed time as hh:mm:ss and dd/mm/yy.
        QCOMPARE(infos[0], QStringLiteral("10.00;05:06:08   04/03/26;1"));
        // A full bank gives 100.00, and a time of 0 leaves the time field empty.
        QCOMPARE(infos[4], QStringLiteral("100.00;;0"));
        QCOMPARE(names[1], QString());
        QCOMPARE(names[15], QStringLiteral("LAST.PBF"));

        // With the fourth argument true, only the last used bank is reported. The last request
        // carried bank index 15 in frame byte 8, the payload's bank byte.
        QVERIFY(b.glmod.ReadProgramList(list, names, infos, true));
        QCOMPARE(names, QStringList{QStringLiteral("LAST.PBF")});
        QCOMPARE(infos.size(), 1);
        QCOMPARE(static_cast<quint8>(b.serial.writes.last().bytes[8]), quint8(15));
    }
};

QTEST_APPLESS_MAIN(TestTglmod)
#include "tst_tglmod.moc"
