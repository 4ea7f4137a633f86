// When the engines take a reply (once the line is quiet, or as soon as it is whole) and how they
// pace requests to the LAN adapter, on virtual time.

#include "bytes.h"
#include "connectionsettings.h"
#include "fakelink.h"
#include "frames.h"
#include "lanpacing.h"
#include "tglmod.h"
#include "tsa.h"
#include "virtualclock.h"

#include <QtTest>

using namespace lumetra::device;
using namespace lumetra::testing;

namespace {

// Both engines on a scripted serial line and a scripted LAN link, on virtual time.
struct Bench {
    VirtualClock clock;
    FakeSerialLink serial{clock};
    FakeLanLink lan{clock};
    TSA sa{clock, &serial, &lan};
    TGLMOD glmod{clock, &serial, &lan};

    explicit Bench(ReplyTiming replies, bool useLan = false)
    {
        ConnectionSettings settings;
        settings.UseLan = useLan;
        settings.LanAddress = QStringLiteral("127.0.0.1");
        settings.LanPort = 4001;
        settings.timing.replies = replies;
        applyConnection(settings, sa, glmod);
        sa.Address = 17;
    }
    template <class F> qint64 timed(F&& f)
    {
        const qint64 start = clock.now();
        f();
        return clock.now() - start;
    }
};

QByteArray withWrongCheck(QByteArray reply)
{
    reply.back() = static_cast<char>(reply.back() ^ 0x55);
    return reply;
}

// The exact wire time of one byte at 9600 baud, 8N1.
constexpr double ByteMs = 10000.0 / 9600;

// Replays the writes into an adapter that passes bytes on at 9600 baud: the most it ever held.
double mostHeld(const QList<Written>& writes)
{
    double emptyAt = 0;
    double most = 0;
    for (const Written& w : writes) {
        const double at = static_cast<double>(w.at);
        const double held = qMax(0.0, emptyAt - at) / ByteMs + static_cast<double>(w.bytes.size());
        most = qMax(most, held);
        emptyAt = qMax(emptyAt, at) + static_cast<double>(w.bytes.size()) * ByteMs;
    }
    return most;
}

} // namespace

class TestLinkTiming : public QObject {
    Q_OBJECT

private slots:
    void displayRepliesAreTakenWhenWholeOrWhenTheLineIsQuiet_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("quietLine");
        QTest::addColumn<qint64>("completeReplies");
        // The reply starts 5 ms after the request, a byte a millisecond; the quiet line polls every
        // 100 ms and takes the reply at the first poll that sees no new byte.
        const QByteArray data = DataReply(17, "12:00:00");
        QTest::newRow("acknowledge") << hex("06") << qint64(200) << qint64(5);
        QTest::newRow("data reply") << data << qint64(200) << qint64(5 + data.size() - 1);
        // Not whole: taken once no byte came for a quiet step, and refused by the command as ever.
        QTest::newRow("data reply with a wrong check")
            << withWrongCheck(data) << qint64(200) << qint64(5 + data.size() - 1 + 100);
        QTest::newRow("data reply cut short") << data.left(6) << qint64(200) << qint64(5 + 5 + 100);
        QTest::newRow("boot loader's refusal") << hex("15") << qint64(200) << qint64(5 + 100);
    }
    void displayRepliesAreTakenWhenWholeOrWhenTheLineIsQuiet()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qint64, quietLine);
        QFETCH(qint64, completeReplies);
        for (const ReplyTiming rule : {ReplyTiming::QuietLine, ReplyTiming::CompleteReplies}) {
            Bench b(rule);
            QVERIFY(b.sa.OpenLink());
            b.serial.responder = [reply](const QByteArray&, int) { return QList<Delivery>{{reply, 5, 1}}; };
            b.sa.Payload = "OR";
            const qint64 taken = b.timed([&] {
                b.sa.SendFrame();
                QVERIFY(b.sa.ReceiveReply(false));
            });
            QCOMPARE(taken, rule == ReplyTiming::QuietLine ? quietLine : completeReplies);
            QCOMPARE(b.sa.Reply.left(reply.size()), reply);
            QCOMPARE(b.sa.Reply.size(), ReplyCapacity);
        }
    }

    void bankRepliesAreTakenWhenWhole_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qint64>("completeReplies");
        const QByteArray block = BankDataReply(QByteArray(256, 'b'));
        QTest::newRow("acknowledge") << hex("06") << qint64(5);
        QTest::newRow("refusal") << hex("09") << qint64(5);
        QTest::newRow("nothing to send") << hex("11") << qint64(5);
        QTest::newRow("block") << block << qint64(5 + block.size() - 1);
        // An acknowledge behind two zero bytes is no form known to be whole: the quiet step (50 ms).
        QTest::newRow("late acknowledge") << hex("00 00 06") << qint64(5 + 2 + 50);
    }
    void bankRepliesAreTakenWhenWhole()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qint64, completeReplies);
        Bench b(ReplyTiming::CompleteReplies);
        QCOMPARE(b.glmod.OpenLink(), 0);
        b.glmod.PollStep = 50;
        b.serial.responder = [reply](const QByteArray&, int) { return QList<Delivery>{{reply, 5, 1}}; };
        b.glmod.Payload = "R";
        QCOMPARE(b.timed([&] { QVERIFY(b.glmod.Exchange()); }), completeReplies);
        QCOMPARE(b.glmod.ReplyCount, static_cast<int>(reply.size()));
        QCOMPARE(b.glmod.Reply.left(reply.size()), reply);
    }

    void whatFollowsAWholeReplyIsDroppedBeforeTheNextRequest()
    {
        Bench b(ReplyTiming::CompleteReplies);
        QVERIFY(b.sa.OpenLink());
        const QByteArray data = DataReply(17, "21");
        // Every answer is followed by a stray byte one millisecond after its last.
        b.serial.responder = [data](const QByteArray&, int) {
            return QList<Delivery>{{data, 5, 1}, {hex("FF"), 5 + static_cast<int>(data.size()), 0}};
        };
        QByteArray read;
        for (int i = 0; i < 3; ++i) {
            b.sa.Payload = "OT";
            QVERIFY(b.sa.Exchange());
            QCOMPARE(b.sa.Reply.left(data.size() + 1), data + QByteArray(1, '\0'));
            QVERIFY(b.sa.ExtractData(read));
            QCOMPARE(read, QByteArray("21"));
        }
        // Each request after the first waited for the stray byte and dropped it.
        QCOMPARE(b.serial.writes[1].at - b.serial.writes[0].at,
                 qint64(5 + data.size() - 1 + ReplyReceiver::SerialSettleMs));
    }

    void aWholeReplyIsTakenWithoutWhatCameWithIt_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("acknowledge and a stray byte") << hex("06") << hex("FF");
        QTest::newRow("data reply and a second answer") << DataReply(17, "7") << hex("06");
    }
    void aWholeReplyIsTakenWithoutWhatCameWithIt()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, after);
        Bench b(ReplyTiming::CompleteReplies);
        QVERIFY(b.sa.OpenLink());
        // Both arrive in one read, 5 ms after the request.
        b.serial.responder = alwaysReply(reply + after, 5);
        b.sa.Payload = "OT";
        QCOMPARE(b.timed([&] { QVERIFY(b.sa.Exchange()); }), 5);
        QCOMPARE(b.sa.Reply.left(reply.size() + 1), reply + QByteArray(1, '\0'));
    }

    void theWholeReplyRuleGivesUpAtTheTimeOut()
    {
        Bench b(ReplyTiming::CompleteReplies);
        QVERIFY(b.sa.OpenLink());
        b.sa.TimeOut = 2000;
        b.sa.Retries = 2;
        b.sa.Payload = "OR";
        QCOMPARE(b.timed([&] { QVERIFY(!b.sa.Exchange()); }), 2 * 2000 + 200);
        QCOMPARE(b.sa.ErrorCode, int(TSA::NoReply));
        b.sa.AbortRequested = true;
        QCOMPARE(b.timed([&] { QVERIFY(!b.sa.Exchange()); }), 1 + 200 + 1);
    }

    void thePacedWireNeverOverfillsTheAdapter_data()
    {
        QTest::addColumn<int>("buffer");
        QTest::addColumn<int>("blockSize");
        QTest::newRow("request larger than the buffer") << 64 << 500;
        QTest::newRow("request that fits") << 256 << 100;
    }
    void thePacedWireNeverOverfillsTheAdapter()
    {
        QFETCH(int, buffer);
        QFETCH(int, blockSize);
        Bench b(ReplyTiming::CompleteReplies, true);
        b.sa.timing.lanPacing = b.glmod.timing.lanPacing = LanPacing::PacedByWire;
        b.sa.timing.adapterBuffer = b.glmod.timing.adapterBuffer = buffer;
        QVERIFY(b.sa.OpenLink());
        QByteArray sent;
        const qint64 took = b.timed([&] {
            for (int i = 0; i < 3; ++i) {
                b.sa.Payload = "M";
                b.sa.DataBlock = QByteArray(blockSize, 'a');
                b.sa.SendFrameBlock();
                sent += b.sa.Frame;
            }
        });
        QByteArray written;
        for (const Written& w : std::as_const(b.lan.writes))
            written += w.bytes;
        QCOMPARE(written, sent);
        QVERIFY2(mostHeld(b.lan.writes) <= buffer, qPrintable(QString::number(mostHeld(b.lan.writes))));
        // No fixed pause: the time is what the bytes beyond the room kept take on the line, with its
        // margin.
        const double least = static_cast<double>(sent.size() - buffer) * ByteMs;
        const double most = static_cast<double>(sent.size() - adapterRoom(9600, buffer)) * ByteMs * 1.1;
        QVERIFY2(took >= least && took <= most, qPrintable(QString::number(took)));
    }

    void bothEnginesPaceAgainstTheOneAdapter()
    {
        Bench b(ReplyTiming::CompleteReplies, true);
        b.sa.timing.lanPacing = b.glmod.timing.lanPacing = LanPacing::PacedByWire;
        b.sa.timing.adapterBuffer = b.glmod.timing.adapterBuffer = 64;
        QVERIFY(b.sa.OpenLink());
        // A text line fills the adapter; the memory-bank request that follows waits for room.
        b.sa.SendTextLine(QByteArray(59, 't'), 200, false, 1, 1);
        const qint64 lineSent = b.clock.now();
        b.glmod.Payload = "R";
        b.glmod.SendFrame();
        QVERIFY(mostHeld(b.lan.writes) <= 64);
        QVERIFY(b.lan.writes.last().at > lineSent);
    }

    void fixedPausesKeepTheirPauses()
    {
        Bench b(ReplyTiming::CompleteReplies, true);
        b.sa.timing.lanPacing = b.glmod.timing.lanPacing = LanPacing::FixedPauses;
        QVERIFY(b.sa.OpenLink());
        b.sa.Payload = "OR";
        QCOMPARE(b.timed([&] { b.sa.SendFrame(); }), 350);
        b.glmod.Payload = "R";
        QCOMPARE(b.timed([&] { b.glmod.SendFrame(); }), 600);
        QCOMPARE(b.lan.writes.size(), 2); // each request whole
    }
};

QTEST_GUILESS_MAIN(TestLinkTiming)
#include "tst_linktiming.moc"
