// Exchanges over real links made by the test: a pseudo-terminal pair and a loopback TCP server,
// with the real clock.

#include "clocktext.h"
#include "eventloopclock.h"
#include "frames.h"
#include "ptypair.h"
#include "tcplink.h"
#include "tglmod.h"
#include "tncomm32.h"
#include "tsa.h"

#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace lumetra::device;
using lumetra::testing::PtyPair;

namespace {

// Runs the engines over real links made by the test: a pseudo-terminal pair served through a
// socket notifier, and a loopback TCP server. EventLoopClock times the exchanges, so replies
// arrive while the engines wait. SignTime is the clock time the far end reports, and Answer
// decides what the far end sends for the bytes gathered so far. Further tests cover a far end that
// disappears mid-reply and a TCP port that nothing listens on.
const QDateTime SignTime(QDate(2026, 12, 12), QTime(21, 30, 4));

// What the far end answers to a whole request: the clock to "OR", an acknowledge to the bank
// engine's header request, nothing to anything else.
QByteArray Answer(const QByteArray& request)
{
    if (request == frameB(17, "OR"))
        return DataReply(17, encodeClockText(SignTime));
    // Only the start of the request is compared, so any bank request to every unit gets the same
    // 256-byte reply.
    if (request.startsWith(QByteArray("\x04\x04\x30GA", 5)))
        return BankDataReply(QByteArray(256, '\xFF'));
    // An empty answer means the request is not recognised yet, and the bytes keep gathering.
    return {};
}

} // namespace

class TestLinksIntegration : public QObject {
    Q_OBJECT

private slots:
    void exchangeOverAPseudoTerminal()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        QByteArray pending;
        // The notifier fires when the engine's bytes reach the master side.
        QSocketNotifier notifier(pty.master(), QSocketNotifier::Read);
        connect(&notifier, &QSocketNotifier::activated, this, [&] {
            pending += pty.receive();
            if (const QByteArray answer = Answer(pending); !answer.isEmpty()) {
                // The buffer is cleared after each answer, so the next request is matched from its
                // first byte.
                pending.clear();
                pty.send(answer);
            }
        });

        EventLoopClock clock;
        TNComm32 serial;
        TSA sa(clock, &serial, nullptr);
        sa.UseLan = false;
        sa.PortDevice = pty.slavePath();
        sa.Address = 17;
        sa.TimeOut = 2000;
        // These bytes reach the slave side before it is opened; the clock reading still matching
        // below shows that they do not spoil the reply.
        pty.send("stale bytes from before");
        // The wait lets the stale bytes arrive before the link opens.
        QTest::qWait(50);
        QVERIFY(sa.OpenLink());
        QCOMPARE(sa.ReadClock(), SignTime);
        QCOMPARE(sa.ErrorCode, 0);
        sa.CloseLink();
        // Closing a serial link closes the port, unlike the LAN link below.
        QVERIFY(!serial.Enabled());

        TGLMOD glmod(clock, &serial, nullptr);
        glmod.UseLan = false;
        glmod.PortDevice = pty.slavePath();
        // TGLMOD::OpenLink returns 0 on success, whereas TSA's is checked as true.
        QCOMPARE(glmod.OpenLink(), 0);
        QVERIFY(glmod.RequestHeader(0));
        int count = 0;
        QVERIFY(glmod.ParseReply(count));
        // The count is the 256 data bytes of Answer's bank reply.
        QCOMPARE(count, 256);
        glmod.CloseLink();
    }

    void deviceVanishingMidExchange()
    {
        // The pair is held through a pointer so that the notifier's handler can destroy it in the
        // middle of the exchange.
        auto pty = std::make_unique<PtyPair>();
        QVERIFY(pty->ok());
        EventLoopClock clock;
        TNComm32 serial;
        TSA sa(clock, &serial, nullptr);
        sa.UseLan = false;
        sa.PortDevice = pty->slavePath();
        sa.Address = 17;
        sa.TimeOut = 300;
        QVERIFY(sa.OpenLink());
        // The far end answers half a reply and goes away.
        QSocketNotifier notifier(pty->master(), QSocketNotifier::Read);
        connect(&notifier, &QSocketNotifier::activated, this, [&] {
            // Disabling the notifier first stops it from firing again on a closed descriptor.
            notifier.setEnabled(false);
            pty->send("\x04\x04");
            pty.reset();
        });
        QCOMPARE(sa.ReadClock(), QDateTime());
        // Either the no-answer code or the wrong-reply code is accepted, because which one arises
        // depends on when the closed end is seen.
        QVERIFY(sa.ErrorCode == 10 || sa.ErrorCode == 30);
        sa.CloseLink();
    }

    void exchangeOverLoopbackTcp()
    {
        QTcpServer server;
        // Port 0 lets the system pick a free port.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QList<QTcpSocket*> peers;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket* peer = server.nextPendingConnection();
            peers.append(peer);
            // Each connection gets its own buffer, shared so that the handler's copy keeps it
            // alive.
            auto pending = std::make_shared<QByteArray>();
            connect(peer, &QTcpSocket::readyRead, peer, [peer, pending] {
                *pending += peer->readAll();
                if (const QByteArray answer = Answer(*pending); !answer.isEmpty()) {
                    pending->clear();
                    peer->write(answer);
                }
            });
        });

        EventLoopClock clock;
        QTcpSocket socket;
        TcpLink lan(socket);
        TSA sa(clock, nullptr, &lan);
        sa.UseLan = true;
        sa.LanAddress = QStringLiteral("127.0.0.1");
        sa.LanPort = server.serverPort();
        sa.Address = 17;
        sa.TimeOut = 2000;
        QVERIFY(sa.OpenLink());
        QCOMPARE(sa.ReadClock(), SignTime);
        sa.CloseLink();
        QVERIFY(lan.isOpen()); // the LAN link stays connected between operations

        // The bank engine reuses the connected socket.
        TGLMOD glmod(clock, nullptr, &lan);
        glmod.UseLan = true;
        glmod.LanAddress = sa.LanAddress;
        glmod.LanPort = sa.LanPort;
        glmod.LanPause = 0;
        QCOMPARE(glmod.OpenLink(), 0);
        QVERIFY(glmod.RequestHeader(3));
        // A single accepted connection shows that the bank engine did not reconnect.
        QCOMPARE(peers.size(), 1);
    }

    void closedLoopbackPortIsNotReachable()
    {
        QTcpServer probe;
        // Listening on port 0 and closing at once gives a port that nothing listens on.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();

        EventLoopClock clock;
        QTcpSocket socket;
        TcpLink lan(socket);
        TSA sa(clock, nullptr, &lan);
        sa.UseLan = true;
        sa.LanAddress = QStringLiteral("127.0.0.1");
        sa.LanPort = port;
        QVERIFY(!sa.OpenLink());
        // A failed open leaves a reason in linkFailure.
        QVERIFY(!sa.linkFailure().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLinksIntegration)
#include "tst_links_integration.moc"
