// The serial port: port numbers and names, the port list, and the port itself on a pseudo-terminal.

#include "ptypair.h"
#include "serialportlist.h"
#include "serialportmap.h"
#include "tncomm32.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra::device;
using lumetra::testing::PtyPair;

// Each private slot is one Qt Test function, and a slot ending in _data fills the rows that the
// slot of the same name reads back through QFETCH.
class TestSerialPort : public QObject {
    Q_OBJECT

private slots:
    // The rows expect NumDaVet to read the first run of ASCII digits in the text. COM10A2 stops at
    // the letter and gives 10, text with no digits gives 0, and a run too long for an int
    // saturates at its maximum instead of wrapping.
    void numDaVet_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        // In C++ source "\\\\.\\COM12" is the text \\.\COM12, the device prefix form, and its
        // digits still give 12.
        QTest::newRow("device prefix 12") << QStringLiteral("\\\\.\\COM12") << 12;
        QTest::newRow("device prefix 7") << QStringLiteral("\\\\.\\COM7") << 7;
        QTest::newRow("COM3") << QStringLiteral("COM3") << 3;
        QTest::newRow("COM alone") << QStringLiteral("COM") << 0;
        QTest::newRow("first run only") << QStringLiteral("COM10A2") << 10;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("huge saturates")
            << QStringLiteral("COM99999999999") << std::numeric_limits<int>::max();
        // U+0663 is a digit in Unicode but not in ASCII, so the row expects it to be skipped and
        // the result to stay 0.
        QTest::newRow("arabic-indic digits are not digits") << QStringLiteral("COM\u0663") << 0;
    }
    void numDaVet()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(NumDaVet(text), number);
    }

    // The rows fix the number families. Numbers 1 to 100 map to /dev/ttyS with one subtracted,
    // from 101 to ttyUSB (101 gives ttyUSB0), from 201 to ttyACM (203 - 201 = 2), and from 1001 to
    // /dev/pts (1005 gives pts/4).
    void portMap_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("path");
        QTest::newRow("COM1") << 1 << QStringLiteral("/dev/ttyS0");
        QTest::newRow("COM100") << 100 << QStringLiteral("/dev/ttyS99");
        QTest::newRow("first USB adapter") << 101 << QStringLiteral("/dev/ttyUSB0");
        QTest::newRow("ACM") << 203 << QStringLiteral("/dev/ttyACM2");
        QTest::newRow("pseudo-terminal") << 1005 << QStringLiteral("/dev/pts/4");
    }
    void portMap()
    {
        // Each row is checked three ways: number to path, path back to number, and the \\.\COM
        // form of the number resolved to the same path.
        QFETCH(int, port);
        QFETCH(QString, path);
        QCOMPARE(SerialPortMap::devicePath(port), path);
        QCOMPARE(SerialPortMap::portNumber(path), port);
        QCOMPARE(SerialPortMap::resolve(QStringLiteral("\\\\.\\COM%1").arg(port)), path);
    }

    void portMapOddNames()
    {
        // A number outside the scheme is no device at all: nothing is opened for it.
        for (int port : {-1, 0, 301, 1000})
            QVERIFY(SerialPortMap::devicePath(port).isEmpty());
        // portNumber also accepts a COM name and reads its digits.
        QCOMPARE(SerialPortMap::portNumber(QStringLiteral("COM4")), 4);
        // ttyUSBx has no digits and /dev/null belongs to no mapped family, so both give 0.
        QCOMPARE(SerialPortMap::portNumber(QStringLiteral("/dev/ttyUSBx")), 0);
        QCOMPARE(SerialPortMap::portNumber(QStringLiteral("/dev/null")), 0);
        // resolve passes an absolute path through unchanged and puts /dev/ in front of a bare
        // device name.
        QCOMPARE(SerialPortMap::resolve(QStringLiteral("/dev/serial/by-id/usb-x")),
                 QStringLiteral("/dev/serial/by-id/usb-x"));
        QCOMPARE(SerialPortMap::resolve(QStringLiteral("ttyAMA0")), QStringLiteral("/dev/ttyAMA0"));
    }

    void listIsSortedByNumber()
    {
        // The enumerator returns names out of numeric order, so the sorting checked below is
        // visible.
        const PortEnumerator ports = [] { return QStringList{"COM10", "COM3", "COM1"}; };
        // The stale entry must be gone afterwards: the call replaces the list rather than
        // appending to it.
        QStringList list{"stale"};
        QVERIFY(ListSerialPorts(list, QString(), true, ports));
        QCOMPARE(list, (QStringList{"1", "3", "10"}));
        // With the third argument false the names come back in the enumerator's order, unsorted.
        QVERIFY(ListSerialPorts(list, QString(), false, ports));
        QCOMPARE(list, (QStringList{"COM10", "COM3", "COM1"}));
        // The filter keeps names containing "1", so COM3 drops out.
        QVERIFY(ListSerialPorts(list, QStringLiteral("1"), false, ports));
        QCOMPARE(list, (QStringList{"COM10", "COM1"}));
    }

    void listOfLinuxDevices()
    {
        // The empty entry and /dev/rfcomm0 map to no number and are left out, while the others
        // become 102 (ttyUSB1), 1 (ttyS0) and 201 (ttyACM0), sorted ascending.
        const PortEnumerator ports = [] {
            return QStringList{"/dev/ttyUSB1", "/dev/ttyS0", "", "/dev/ttyACM0", "/dev/rfcomm0"};
        };
        QStringList list;
        QVERIFY(ListSerialPorts(list, QString(), true, ports));
        QCOMPARE(list, (QStringList{"1", "102", "201"}));
        QVERIFY(ListSerialPorts(list, QStringLiteral("USB"), false, ports));
        QCOMPARE(list, QStringList{"/dev/ttyUSB1"});
        // An empty PortEnumerator makes the call report failure.
        QVERIFY(!ListSerialPorts(list, QString(), true, PortEnumerator()));
    }

    void refreshLeavesAnUnchangedListAlone()
    {
        QStringList ports{"COM3", "COM1"};
        const PortEnumerator enumerate = [&ports] { return ports; };
        QStringList shown;
        // RefreshSerialPorts returns how many ports it found.
        QCOMPARE(RefreshSerialPorts(shown, QString(), true, enumerate), 2);
        const QStringList before = shown;
        // A second refresh over the same ports must not reassign the list, which is why the shared
        // data pointer is compared.
        QCOMPARE(RefreshSerialPorts(shown, QString(), true, enumerate), 2);
        QVERIFY(shown.constData() == before.constData()); // the very same list, not a copy
        // A new port changes the content, so the list is rebuilt and sorted again.
        ports.append("COM2");
        QCOMPARE(RefreshSerialPorts(shown, QString(), true, enumerate), 3);
        QCOMPARE(shown, (QStringList{"1", "2", "3"}));
        // With no enumerator the count is 0.
        QCOMPARE(RefreshSerialPorts(shown, QString(), true, PortEnumerator()), 0);
    }

    void openOfAMissingDeviceFails()
    {
        TNComm32 port;
        port.DeviceName = QStringLiteral("/dev/lumetra-no-such-port");
        // Open returns 1 on failure, leaves the port disabled and keeps a readable reason. Reads
        // and writes on it then report false.
        QCOMPARE(port.Open(), 1);
        QVERIFY(!port.Enabled());
        QVERIFY(port.failureReason().contains(QStringLiteral("does not exist")));
        QByteArray buffer;
        QVERIFY(!port.Read(buffer, 100));
        QVERIFY(!port.Write("x"));
        QVERIFY(port.SetDTR()); // modem lines on a closed port report success
    }

    void openWithCheckOfAnUnlistedPortFails()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        TNComm32 port;
        // With CheckOnOpen set, Open requires the device to appear in the system's port list.
        port.CheckOnOpen = true;
        port.DeviceName = pty.slavePath(); // pseudo-terminals are never listed
        QCOMPARE(port.Open(), 1);
        QVERIFY(port.failureReason().contains(QStringLiteral("not listed")));
    }

    void bytesFlowBothWaysOnAPseudoTerminal()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        TNComm32 port;
        port.DeviceName = pty.slavePath();
        port.Baud = 9600;
        port.StopBits = 0;
        QCOMPARE(port.Open(), 0);
        QVERIFY(port.Enabled());
        QVERIFY(port.IsCommActive());
        // PortNumber follows SerialPortMap for the opened path, so a pts device gets its number
        // from that mapping.
        QCOMPARE(port.PortNumber(), SerialPortMap::portNumber(pty.slavePath()));

        QByteArray buffer;
        QVERIFY(!port.Read(buffer, 1000)); // nothing waiting: false at once
        QVERIFY(pty.send("HELLO"));
        // QTRY_COMPARE polls until all five bytes have reached the input queue, because they may
        // not arrive at once.
        QTRY_COMPARE(port.InQueCount(), 5);
        // Read takes only the bytes asked for and leaves the rest queued: 5 - 3 = 2.
        QVERIFY(port.Read(buffer, 3));
        QCOMPARE(buffer, QByteArray("HEL"));
        QCOMPARE(port.InQueCount(), 2);

        QVERIFY(port.Write("\x04\x04\x91"));
        // 0x1FF goes out as its low byte, 0xFF, as the expected bytes show.
        QVERIFY(port.WriteByte(0x1FF));
        QByteArray received;
        // QTRY_COMPARE evaluates its expression on every try, so the += gathers bytes that arrive
        // in pieces until all four are there.
        QTRY_COMPARE(received += pty.receive(), QByteArray("\x04\x04\x91\xFF"));

        port.SetBaud(19200); // accepted by a pseudo-terminal without a message
        port.Close();
        QVERIFY(!port.Enabled());
        QCOMPARE(port.InQueCount(), 2); // the last count seen
        QCOMPARE(port.PortNumber(), 0);
    }

    void aPortHeldByAnotherProgramCannotBeOpened()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        TNComm32 first;
        first.DeviceName = pty.slavePath();
        QCOMPARE(first.Open(), 0);
        TNComm32 second;
        second.DeviceName = pty.slavePath();
        // A second object opening a device the first already holds is refused with an "in use"
        // reason, while the first stays enabled.
        QCOMPARE(second.Open(), 1);
        QVERIFY(!second.Enabled());
        QVERIFY(second.failureReason().contains(QStringLiteral("in use")));
        QVERIFY(first.Enabled());
    }

    void aSecondNameForTheSameDeviceMeetsTheSameLock()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("sign"));
        // The symbolic link gives the pseudo-terminal a second path. Opening by the link and then
        // by the real path must meet the same lock, so the lock follows the device rather than the
        // name.
        QVERIFY(QFile::link(pty.slavePath(), link));
        TNComm32 first;
        first.DeviceName = link;
        QCOMPARE(first.Open(), 0);
        TNComm32 second;
        second.DeviceName = pty.slavePath();
        QCOMPARE(second.Open(), 1);
        QVERIFY2(second.failureReason().contains(QStringLiteral("in use")),
                 qPrintable(second.failureReason()));
        first.Close();
        QCOMPARE(second.Open(), 0); // free again once the first lets it go
    }

    void aVanishedDeviceFailsQuietly()
    {
        // The pair is held in a unique_ptr so it can be destroyed in the middle of the test.
        auto pty = std::make_unique<PtyPair>();
        QVERIFY(pty->ok());
        TNComm32 port;
        port.CheckAlways = true;
        port.DeviceName = pty->slavePath();
        // A pseudo-terminal is not listed by the system, so open it without the check first.
        port.CheckAlways = false;
        QCOMPARE(port.Open(), 0);
        port.CheckAlways = true;
        pty.reset(); // both ends of the far side go away, as when an adapter is pulled
        QByteArray buffer;
        QVERIFY(!port.Read(buffer, 10));
        // The results of these calls are not checked. The test only requires that they return
        // after the device is gone and that the port ends disabled.
        port.Write("x");
        port.InQueCount();
        port.Close();
        QVERIFY(!port.Enabled());
    }

    void setterMessagesGoToTheSink()
    {
        TNComm32 port;
        QStringList messages;
        port.setMessageSink([&messages](const QString& m) { messages.append(m); });
        port.SetBaud(4800); // closed: stored without a message
        QCOMPARE(port.Baud, 4800u);
        QVERIFY(messages.isEmpty());
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, which this file uses where the other two test
// files run without one.
QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_serialport.moc"
