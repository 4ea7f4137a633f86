// Connection settings shared by both engines and the bracket operations run in.

#include "connectionsettings.h"
#include "fakelink.h"
#include "linkbracket.h"
#include "tglmod.h"
#include "tsa.h"
#include "virtualclock.h"

#include <QtTest>

using namespace lumetra::device;
using namespace lumetra::testing;

class TestConnection : public QObject {
    Q_OBJECT

private slots:
    void settingsReachBothEngines()
    {
        VirtualClock clock;
        TSA sa(clock, nullptr, nullptr);
        TGLMOD glmod(clock, nullptr, nullptr);
        const ConnectionSettings settings{true, 7, QStringLiteral("/dev/pts/3"), QStringLiteral("10.0.0.9"),
                                          4001};
        ApplyConnection(settings, sa, glmod);
        QCOMPARE(ConnectionOf(sa), settings);
        QCOMPARE(glmod.UseLan, true);
        QCOMPARE(glmod.PortNumber, 7);
        QCOMPARE(glmod.PortDevice, QStringLiteral("/dev/pts/3"));
        QCOMPARE(glmod.LanAddress, QStringLiteral("10.0.0.9"));
        QCOMPARE(glmod.LanPort, 4001);
    }

    void textsOfTheConnection()
    {
        QCOMPARE(AdjustTimeOut(true, 2000), 4000);
        QCOMPARE(AdjustTimeOut(false, 300), 300);
        QCOMPARE(OpenFailureMessage(true), QStringLiteral("It's not possible to open connection"));
        QCOMPARE(OpenFailureMessage(false), QStringLiteral("Check serial port"));
        ConnectionSettings s;
        s.PortNumber = 3;
        QCOMPARE(ConnectionIndicatorText(s, false), QStringLiteral("Com 3"));
        s.UseLan = true;
        s.LanAddress = QStringLiteral("192.0.2.1");
        QCOMPARE(ConnectionIndicatorText(s, true), QStringLiteral("Active LAN  : 192.0.2.1"));
        QCOMPARE(ConnectionIndicatorText(s, false), QStringLiteral("Not Active LAN  : 192.0.2.1"));
    }

    void bracketSetsOpensAndCloses()
    {
        VirtualClock clock;
        FakeSerialLink serial(clock);
        TSA sa(clock, &serial, nullptr);
        sa.UseLan = false;
        {
            LinkBracket<TSA> link(sa, {17, 3000, 1});
            QVERIFY(link.opened());
            QVERIFY(serial.isOpen());
            QCOMPARE(sa.Address, 17);
            QCOMPARE(sa.TimeOut, 3000);
            QCOMPARE(sa.Retries, 1);
        }
        QVERIFY(!serial.isOpen());
        {
            LinkBracket<TSA> link(sa, {17, 300, 1}, LinkUse::KeepOpen); // the clock reading keeps the port open
            QVERIFY(link.opened());
        }
        QVERIFY(serial.isOpen());
        const int opens = serial.openCalls;
        {
            // Running counters use the open port as it is and leave it open.
            LinkBracket<TSA> link(sa, {17, 2000, 2}, LinkUse::Reuse);
            QVERIFY(link.opened());
            QCOMPARE(sa.TimeOut, 2000);
        }
        QCOMPARE(serial.openCalls, opens);
        QVERIFY(serial.isOpen());
    }

    void bracketOverTheLanAddsTwoSeconds()
    {
        VirtualClock clock;
        FakeLanLink lan(clock);
        TGLMOD glmod(clock, nullptr, &lan);
        glmod.UseLan = true;
        LinkBracket<TGLMOD> link(glmod, {0, 2000, 2});
        QVERIFY(link.opened());
        QCOMPARE(glmod.TimeOut, 4000);
    }

    void bracketThatCannotOpenSaysWhy()
    {
        VirtualClock clock;
        FakeSerialLink serial(clock);
        serial.openResult = 1;
        TSA sa(clock, &serial, nullptr);
        sa.UseLan = false;
        LinkBracket<TSA> link(sa, {});
        QVERIFY(!link.opened());
        QCOMPARE(link.failureMessage(), QStringLiteral("Check serial port"));
        QCOMPARE(link.failureReason(), QStringLiteral("scripted failure"));
        QCOMPARE(sa.ErrorCode, 1);
    }
};

QTEST_APPLESS_MAIN(TestConnection)
#include "tst_connection.moc"
