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

// Checks how ConnectionSettings reach the two engines, the texts built from them, the parsing of
// typed serial and TCP ports, and LinkBracket. LinkBracket copies an operation's address, timeout
// and retries into an engine and opens its link for the bracket's scope. Fake links over a
// VirtualClock count opens and script failures, so no real port is touched. By default a bracket
// closes the link when its scope ends; a LinkUse argument can keep the link open or reuse one that
// is already open.
class TestConnection : public QObject {
    Q_OBJECT

private slots:
    void settingsReachBothEngines()
    {
        VirtualClock clock;
        TSA sa(clock, nullptr, nullptr);
        TGLMOD glmod(clock, nullptr, nullptr);
        // The fields are, in order: UseLan, PortNumber, PortDevice, LanAddress, LanPort and
        // timing.
        const ConnectionSettings settings{true,
                                          7,
                                          QStringLiteral("/dev/pts/3"),
                                          QStringLiteral("10.0.0.9"),
                                          4001,
                                          LinkTiming::recommended()};
        applyConnection(settings, sa, glmod);
        // connectionOf reads the TSA's fields back into settings, so this equality shows that
        // every field arrived; the bank engine's fields are compared one by one below.
        QCOMPARE(connectionOf(sa), settings);
        QCOMPARE(glmod.UseLan, true);
        QCOMPARE(glmod.PortNumber, 7);
        QCOMPARE(glmod.PortDevice, QStringLiteral("/dev/pts/3"));
        QCOMPARE(glmod.LanAddress, QStringLiteral("10.0.0.9"));
        QCOMPARE(glmod.LanPort, 4001);
        QCOMPARE(glmod.timing, LinkTiming::recommended());
    }

    void textsOfTheConnection()
    {
        // Over the LAN a timeout of 2000 becomes 4000; over serial the timeout stays as given.
        QCOMPARE(AdjustTimeOut(true, 2000), 4000);
        QCOMPARE(AdjustTimeOut(false, 300), 300);
        // The argument selects the LAN wording or the serial wording.
        QCOMPARE(openFailureMessage(true), QStringLiteral("It's not possible to open connection"));
        QCOMPARE(openFailureMessage(false), QStringLiteral("Check serial port"));
        ConnectionSettings s;
        s.PortNumber = 3;
        // The second argument marks the LAN link as active; the serial text shows only "Com" and
        // the number.
        QCOMPARE(connectionIndicatorText(s, false), QStringLiteral("Com 3"));
        s.UseLan = true;
        s.LanAddress = QStringLiteral("192.0.2.1");
        s.LanPort = 4001;
        QCOMPARE(connectionIndicatorText(s, true), QStringLiteral("Active LAN  : 192.0.2.1:4001"));
        QCOMPARE(connectionIndicatorText(s, false), QStringLiteral("Not Active LAN  : 192.0.2.1:4001"));
    }

    void typedSerialPorts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("device");
        // The numbers 3, 101 and 1005 are accepted while -1, 301 and 1000 are not, so only some
        // numeric ranges count as ports.
        QTest::newRow("COM3 by number") << "3" << true << 3 << "";
        QTest::newRow("first USB adapter") << "101" << true << 101 << "";
        QTest::newRow("a pseudo-terminal") << "1005" << true << 1005 << "";
        // A device path is stored exactly as typed.
        QTest::newRow("by-id path, kept as typed") << "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0" << true
                                                   << 0 << "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0";
        QTest::newRow("a path outside the numbers") << "/dev/ttyAMA0" << true << 0 << "/dev/ttyAMA0";
        QTest::newRow("-1") << "-1" << false << 0 << "";
        QTest::newRow("301") << "301" << false << 0 << "";
        QTest::newRow("1000") << "1000" << false << 0 << "";
        QTest::newRow("COM1") << "COM1" << false << 0 << "";
        QTest::newRow("empty") << "" << false << 0 << "";
    }
    void typedSerialPorts()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(int, number);
        QFETCH(QString, device);
        ConnectionSettings settings;
        // Starting from an earlier path shows whether parsing overwrote PortDevice or left it
        // alone.
        settings.PortDevice = QStringLiteral("/dev/previous");
        QString error;
        QCOMPARE(parseSerialPort(typed, settings, error), accepted);
        if (!accepted) {
            QVERIFY2(error.startsWith(QStringLiteral("\"%1\" is not a serial port").arg(typed)),
                     qPrintable(error));
            QCOMPARE(settings.PortDevice, QStringLiteral("/dev/previous")); // nothing changed
            return;
        }
        // An accepted number clears PortDevice to empty, so the number takes the place of the
        // earlier path.
        QCOMPARE(settings.PortDevice, device);
        if (device.isEmpty())
            QCOMPARE(settings.PortNumber, number);
        // The indicator shows the typed number or the device path after "Com ".
        QCOMPARE(connectionIndicatorText(settings, false),
                 QStringLiteral("Com ") + (device.isEmpty() ? typed : device));
    }

    void lanPorts()
    {
        ConnectionSettings settings;
        QString error;
        QVERIFY(parseLanPort(QStringLiteral("4001"), settings, error));
        QCOMPARE(settings.LanPort, 4001);
        // Zero, values above 65535, non-digits and empty text are all refused with the same form
        // of message.
        for (const char* bad : {"0", "70000", "x", ""}) {
            QVERIFY(!parseLanPort(QString::fromLatin1(bad), settings, error));
            QCOMPARE(error,
                     QStringLiteral("\"%1\" is not a TCP port (1-65535)").arg(QString::fromLatin1(bad)));
        }
        // Refused input leaves the last accepted port in place.
        QCOMPARE(settings.LanPort, 4001);
    }

    void bracketSetsOpensAndCloses()
    {
        VirtualClock clock;
        FakeSerialLink serial(clock);
        TSA sa(clock, &serial, nullptr);
        sa.UseLan = false;
        {
            // The braces hold the address, timeout and retries, which are copied into the engine
            // when the bracket is made.
            LinkBracket<TSA> link(sa, {17, 3000, 1});
            QVERIFY(link.opened());
            QVERIFY(serial.isOpen());
            QCOMPARE(sa.Address, 17);
            QCOMPARE(sa.TimeOut, 3000);
            QCOMPARE(sa.Retries, 1);
        }
        // Leaving the scope without a LinkUse closes the port.
        QVERIFY(!serial.isOpen());
        {
            LinkBracket<TSA> link(sa, {17, 300, 1},
                                  LinkUse::KeepOpen); // the clock reading keeps the port open
            QVERIFY(link.opened());
        }
        QVERIFY(serial.isOpen());
        // Counting the opens made so far lets the test show that the Reuse bracket opens nothing.
        const int opens = serial.openCalls;
        {
            // Running counters use the open port as it is and leave it open.
            LinkBracket<TSA> link(sa, {17, 2000, 2}, LinkUse::Reuse);
            QVERIFY(link.opened());
            // Reuse still applies the new timeout even though it skips opening.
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
        // A LAN bracket raises the 2000 timeout to 4000, matching AdjustTimeOut.
        QCOMPARE(glmod.TimeOut, 4000);
    }

    void bracketThatCannotOpenSaysWhy()
    {
        VirtualClock clock;
        FakeSerialLink serial(clock);
        // The fake port's Open returns 1, so the bracket sees a failure.
        serial.openResult = 1;
        TSA sa(clock, &serial, nullptr);
        sa.UseLan = false;
        LinkBracket<TSA> link(sa, {});
        QVERIFY(!link.opened());
        // The message is the serial wording of openFailureMessage, the reason is the fake link's
        // text, and ErrorCode takes the value that Open returned.
        QCOMPARE(link.failureMessage(), QStringLiteral("Check serial port"));
        QCOMPARE(link.failureReason(), QStringLiteral("scripted failure"));
        QCOMPARE(sa.ErrorCode, 1);
    }
};

QTEST_APPLESS_MAIN(TestConnection)
#include "tst_connection.moc"
