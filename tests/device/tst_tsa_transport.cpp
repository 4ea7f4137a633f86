// The display protocol engine's transport: opening, waiting, retrying and draining, on virtual time.

#include "bytes.h"
#include "fakelink.h"
#include "frames.h"
#include "tsa.h"
#include "virtualclock.h"

#include <QtTest>

using namespace lumetra::device;
using namespace lumetra::testing;

namespace {

// An engine on a scripted serial line and a scripted LAN link, on virtual time.
struct Bench {
    // The clock is declared first because both fake links and the engine are built from it, and
    // members are initialised in declaration order, so moving it down would hand them a clock not
    // yet constructed.
    VirtualClock clock;
    FakeSerialLink serial{clock};
    FakeLanLink lan{clock};
    // The engine gets both links at once; UseLan, set in the constructor, decides which of them
    // OpenLink and the exchanges go through.
    TSA sa{clock, &serial, &lan};

    // Every bench gets the same LAN endpoint and the same address 17, so a serial row and a LAN
    // row of one test differ only in UseLan.
    explicit Bench(bool useLan = false)
    {
        sa.UseLan = useLan;
        sa.LanAddress = QStringLiteral("127.0.0.1");
        sa.LanPort = 4001;
        sa.Address = 17;
    }
    bool open() { return sa.OpenLink(); }
    // Reads the virtual clock before and after the call, so the result is exact milliseconds of
    // simulated waiting and tests can compare it with QCOMPARE instead of a tolerance.
    template <class F> qint64 timed(F&& f)
    {
        const qint64 start = clock.now();
        f();
        return clock.now() - start;
    }
};

} // namespace

class TestTsaTransport : public QObject {
    Q_OBJECT

private slots:
    void silenceTakesEveryTryAndThePausesBetween_data()
    {
        QTest::addColumn<bool>("lan");
        QTest::addColumn<int>("retries");
        QTest::addColumn<qint64>("expected");
        // 2 x TimeOut + 200 ms between the tries; over the LAN each send adds its 350 ms pause.
        QTest::newRow("serial, 2 tries") << false << 2 << qint64(2 * 2000 + 200);
        // No pause follows the last try, so three tries cost three time-outs but only two pauses:
        // 3 x 2000 + 2 x 200 = 6400 ms.
        QTest::newRow("serial, 3 tries") << false << 3 << qint64(3 * 2000 + 2 * 200);
        // Each LAN try is a 350 ms pause, then the 2000 ms wait; two tries plus the one pause
        // between them come to 2 x 2350 + 200 = 4900 ms.
        QTest::newRow("LAN, 2 tries") << true << 2 << qint64(2 * (350 + 2000) + 200);
    }
    void silenceTakesEveryTryAndThePausesBetween()
    {
        QFETCH(bool, lan);
        QFETCH(int, retries);
        QFETCH(qint64, expected);
        Bench b(lan);
        QVERIFY(b.open());
        b.sa.TimeOut = 2000;
        b.sa.Retries = retries;
        b.sa.FrameAddress = 17;
        b.sa.Payload = "OR";
        bool replied = true;
        // The whole retry loop runs inside timed(), so the total covers every wait and every pause
        // of the exchange.
        QCOMPARE(b.timed([&] { replied = b.sa.Exchange(); }), expected);
        QVERIFY(!replied);
        QCOMPARE(b.sa.ErrorCode, 10);
        // The writes are read from whichever link the row uses; one write per try shows that each
        // try sent the frame again.
        const auto& writes = lan ? b.lan.writes : b.serial.writes;
        QCOMPARE(writes.size(), retries);
        // Only the first write is compared byte for byte; the count above is what shows the
        // retries.
        QCOMPARE(writes[0].bytes, hex("04 04 91 02 4F 52 03 8D"));
    }

    void replyIsTakenOneQuietStepAfterItStops_data()
    {
        QTest::addColumn<bool>("lan");
        QTest::addColumn<bool>("fast");
        QTest::addColumn<qint64>("expected");
        // The reply is seen by the poll at 100 ms, and the poll at 200 ms finds nothing new, so
        // the receive ends there; with fast polling the same takes 20 + 20 = 40 ms.
        QTest::newRow("serial") << false << false << qint64(200);
        QTest::newRow("serial, fast") << false << true << qint64(40);
        // The time is measured from before SendFrame, so the LAN total includes the 350 ms send
        // pause, during which the reply was already waiting.
        QTest::newRow("LAN: reply came during the send pause") << true << false << qint64(350 + 250);
    }
    void replyIsTakenOneQuietStepAfterItStops()
    {
        QFETCH(bool, lan);
        QFETCH(bool, fast);
        QFETCH(qint64, expected);
        Bench b(lan);
        QVERIFY(b.open());
        (lan ? b.lan.responder : b.serial.responder) = alwaysReply(hex("06"), 5);
        b.sa.Payload = "OW";
        QCOMPARE(b.timed([&] {
            b.sa.SendFrame();
            QVERIFY(b.sa.ReceiveReply(fast));
        }),
                 expected);
        // Reply is always the full 1024 bytes; the zero after the one reply byte shows that the
        // unused part of the buffer is zero-filled.
        QCOMPARE(b.sa.Reply.size(), 1024);
        QCOMPARE(b.sa.Reply[0], '\x06');
        QCOMPARE(b.sa.Reply[1], '\0');
    }

    void tricklingReplyIsCutAtTheFirstQuietStep()
    {
        Bench b;
        QVERIFY(b.open());
        // The six bytes arrive one every 150 ms starting at 10 ms (10, 160, 310, ...), so the
        // third byte comes after the poll at 300 ms has already found the line quiet.
        b.serial.responder = [](const QByteArray&, int) { return QList<Delivery>{{"ABCDEF", 10, 150}}; };
        b.sa.Payload = "?";
        QVERIFY(b.sa.Exchange());
        // Bytes at 10 and 160 ms were seen by the polls at 100 and 200; none came by 300.
        QCOMPARE(b.clock.now(), 300);
        QCOMPARE(b.sa.Reply.left(3), QByteArray("AB\0", 3));
        // The rest stays in the port until the next open drains it.
        b.clock.advance(1000);
        // After 1000 ms more, the four bytes that were not read (C to F) have all arrived and are
        // still in the port.
        QCOMPARE(b.serial.bytesWaiting(), 4);
        QVERIFY(b.open());
        QCOMPARE(b.serial.bytesWaiting(), 0);
    }

    void replyLongerThanTheBufferLeavesTheRestWaiting()
    {
        Bench b;
        QVERIFY(b.open());
        b.serial.responder = alwaysReply(QByteArray(1500, 'x'));
        b.sa.Payload = "I";
        QVERIFY(b.sa.Exchange());
        QCOMPARE(b.sa.Reply, QByteArray(1024, 'x'));
        // Only one buffer's worth is read: 1500 - 1024 = 476 bytes are left for whoever reads
        // next.
        QCOMPARE(b.serial.bytesWaiting(), 1500 - 1024);
    }

    void noTriesSendsNothing()
    {
        Bench b;
        QVERIFY(b.open());
        b.sa.Retries = 0;
        // With Retries at 0 neither kind of exchange makes a try, yet both still fail and set
        // error code 10.
        QVERIFY(!b.sa.Exchange());
        QVERIFY(!b.sa.ExchangeSum(ACK));
        QCOMPARE(b.sa.ErrorCode, 10);
        QVERIFY(b.serial.writes.isEmpty());
    }

    void zeroTimeOutFailsWithoutWaiting()
    {
        Bench b;
        QVERIFY(b.open());
        b.sa.TimeOut = 0;
        b.sa.Retries = 1;
        // A zero time-out ends the wait before the first poll step, so an unanswered try costs no
        // virtual time at all.
        QCOMPARE(b.timed([&] { QVERIFY(!b.sa.Exchange()); }), 0);
        QCOMPARE(b.sa.ErrorCode, 10);
    }

    void abortEndsTheWaitAfterOneStep()
    {
        Bench b;
        QVERIFY(b.open());
        b.sa.AbortRequested = true;
        b.sa.TimeOut = 3000;
        b.sa.Retries = 2;
        // With AbortRequested set, each try gives up after a single 100 ms step instead of waiting
        // 3000 ms; two tries plus the 200 ms pause between them come to 400 ms.
        QCOMPARE(b.timed([&] { QVERIFY(!b.sa.Exchange()); }), 100 + 200 + 100);
        QCOMPARE(b.sa.ErrorCode, 10);
    }

    void sumExchangeCountsOnlyTheExpectedFirstByte()
    {
        Bench b;
        QVERIFY(b.open());
        // The first reply's first byte is not the expected one, so it counts as no reply and a
        // second try is made; the second reply's first byte matches.
        b.serial.responder = replySequence({hex("15"), hex("06")});
        b.sa.Payload = "GE";
        QVERIFY(b.sa.ExchangeSum(ACK));
        QCOMPARE(b.serial.writes.size(), 2);
        // 20 ms fast polling, 100 ms between tries.
        QCOMPARE(b.serial.writes[1].at, 40 + 100);

        b.serial.responder = alwaysReply(hex("15"));
        // When every reply starts with the wrong byte, all the tries are used up and the exchange
        // fails just as it would on silence.
        QVERIFY(!b.sa.ExchangeSum(ACK));
        QCOMPARE(b.sa.ErrorCode, 10);
    }

    void aWriteThatFailsEndsTheExchangeAtOnce()
    {
        Bench b;
        QVERIFY(b.open());
        b.serial.close(); // the adapter is pulled out: writes fail from now on
        const qint64 start = b.clock.now();
        b.sa.TimeOut = 2000;
        b.sa.Retries = 2;
        b.sa.Payload = "?";
        QVERIFY(!b.sa.Exchange());
        // A failed write ends the exchange at once, without waiting out any time-out or pause.
        QCOMPARE(b.clock.now() - start, 0); // not two time-outs
        QCOMPARE(b.sa.ErrorCode, 10);
    }

    void userInputIsNeverHeldLong_data()
    {
        QTest::addColumn<bool>("lan");
        QTest::newRow("serial") << false;
        QTest::newRow("lan") << true;
    }
    void userInputIsNeverHeldLong()
    {
        QFETCH(bool, lan);
        Bench b(lan);
        QVERIFY(b.open());
        // Pumps recorded while opening are cleared, so only those of the exchange count.
        b.clock.pumps.clear();
        const qint64 start = b.clock.now();
        b.sa.TimeOut = 5000;
        b.sa.Retries = 2;
        b.sa.Payload = "?";
        QVERIFY(!b.sa.Exchange()); // two unanswered tries, the pause between them and the LAN pauses
        // Across every wait and pause of the whole exchange, input runs at least every 250 ms.
        QList<qint64> points = b.clock.pumps;
        // The start and end times are added to the list, so the gaps before the first pump and
        // after the last one are checked as well.
        points.prepend(start);
        points.append(b.clock.now());
        for (qsizetype i = 1; i < points.size(); ++i)
            QVERIFY2(points[i] - points[i - 1] <= Clock::InputEveryMs,
                     qPrintable(QStringLiteral("held from %1 to %2").arg(points[i - 1]).arg(points[i])));
        // Makes sure the gap check above was not passed on a near-empty list of pumps.
        QVERIFY(b.clock.pumps.size() >= 40);
    }

    void serialOpenUsesThePortNumberOrTypedDevice()
    {
        Bench b;
        b.sa.PortNumber = 5;
        QVERIFY(b.open());
        // A bare port number is opened as the Windows device name for that COM port, at 9600 baud.
        QCOMPARE(b.serial.device, QStringLiteral("\\\\.\\COM5"));
        QCOMPARE(b.serial.currentBaud, 9600u);
        // Once PortDevice is set, it is used instead of PortNumber on the next open.
        b.sa.PortDevice = QStringLiteral("/dev/pts/7");
        QVERIFY(b.open());
        QCOMPARE(b.serial.device, QStringLiteral("/dev/pts/7"));
    }

    void serialOpenFailureLeavesErrorCode1()
    {
        Bench b;
        b.serial.openResult = 1;
        QVERIFY(!b.open());
        QCOMPARE(b.sa.ErrorCode, 1);
        // On a failed open, the link's own failure text is kept and can be read through
        // linkFailure().
        QCOMPARE(b.sa.linkFailure(), QStringLiteral("scripted failure"));
    }

    void openDrainsStaleBytes()
    {
        Bench b;
        b.serial.deliverAt(0, "stale");
        // The bytes already waiting in the port are drained by OpenLink, so the reply read
        // afterwards starts with the scripted byte and not with them.
        QVERIFY(b.open());
        QCOMPARE(b.serial.bytesWaiting(), 0);
        b.serial.responder = alwaysReply(hex("06"));
        b.sa.Payload = "OW";
        QVERIFY(b.sa.Exchange());
        QCOMPARE(b.sa.Reply[0], '\x06');
    }

    void unreachableLanGivesUpAfterThreeWaits()
    {
        Bench b(true);
        b.lan.opensBeforeOpen = 100;
        // Every connect attempt fails, and each costs 500 ms; after three attempts OpenLink gives
        // up, 1500 ms in all.
        QCOMPARE(b.timed([&] { QVERIFY(!b.open()); }), 1500);
        QCOMPARE(b.lan.openCalls, 3);
        QCOMPARE(b.lan.host, QStringLiteral("127.0.0.1"));
        QCOMPARE(b.lan.tcpPort, quint16(4001));
    }

    void lanConnectsOnTheSecondTry()
    {
        Bench b(true);
        b.lan.opensBeforeOpen = 1;
        // One failed attempt, then a connect that succeeds: two attempts at 500 ms each.
        QCOMPARE(b.timed([&] { QVERIFY(b.open()); }), 1000);
    }

    void activeLanLinkIsReusedUntilTheEndpointChanges()
    {
        Bench b(true);
        QVERIFY(b.open());
        const int closes = b.lan.closeCalls;
        // Opening again with the same endpoint takes no time and closes nothing.
        QCOMPARE(b.timed([&] { QVERIFY(b.open()); }), 0);
        QCOMPARE(b.lan.closeCalls, closes);

        // Changing the port makes the next open close the old connection and connect to the new
        // endpoint.
        b.sa.LanPort = 4002;
        QVERIFY(b.open());
        QCOMPARE(b.lan.closeCalls, closes + 1);
        QCOMPARE(b.lan.tcpPort, quint16(4002));
    }

    void closeLinkClosesOnlyTheSerialPort()
    {
        Bench serial;
        QVERIFY(serial.open());
        serial.sa.CloseLink();
        QVERIFY(!serial.serial.isOpen());

        Bench lan(true);
        QVERIFY(lan.open());
        lan.sa.CloseLink();
        // CloseLink leaves an open LAN connection open; only the serial port is closed.
        QVERIFY(lan.lan.isOpen());
    }

    void textLinesSkipTheLanPause()
    {
        Bench b(true);
        QVERIFY(b.open());
        // Text lines go out without the LAN send pause, whereas the SendFrame below waits the full
        // 350 ms before sending.
        QCOMPARE(b.timed([&] { b.sa.SendTextLine("HELLO", 3, false, 1, 1); }), 0);
        QCOMPARE(b.lan.writes.last().bytes, hex("02 33 31 48 45 4C 4C 4F 20 20 20 0A"));
        QCOMPARE(b.timed([&] { b.sa.SendFrame(); }), 350);
    }

    void vanishedLinkEndsTheExchangeWithNoReply()
    {
        Bench b;
        QVERIFY(b.open());
        b.serial.close(); // the adapter was pulled: writes fail and nothing arrives
        b.sa.Retries = 2;
        b.sa.TimeOut = 300;
        // A link that closed after opening ends the exchange with no reply and error code 10, like
        // a silent far end.
        QVERIFY(!b.sa.Exchange());
        QCOMPARE(b.sa.ErrorCode, 10);
    }
};

QTEST_APPLESS_MAIN(TestTsaTransport)
#include "tst_tsa_transport.moc"
