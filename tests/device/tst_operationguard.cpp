// One operation at a time: every kind of operation started from inside another's pump (where the
// window lets user input run) is refused, the running one completes with the same bytes as when it
// runs alone, and the program is busy during every exchange and idle after it.

#include "busyindication.h"
#include "configurationexchange.h"
#include "operationguard.h"
#include "scriptedprompter.h"
#include "simulatedpeer.h"
#include "systemlayout.h"
#include "textsender.h"
#include "tglobal.h"
#include "virtualclock.h"
#include "windowstate.h"

#include <QtTest>

using namespace lumetra;
using namespace lumetra::testing;

namespace {

enum class Kind {
    ConfigRead,
    ConfigSend,
    SendSelected,
    SendLine,
    SendAll,
    SendNotEmpty,
    ScrollStart,
    ScrollStop,
    Counter,
    BankList
};

const QList<Kind> AllKinds = {Kind::ConfigRead, Kind::ConfigSend,   Kind::SendSelected, Kind::SendLine,
                              Kind::SendAll,    Kind::SendNotEmpty, Kind::ScrollStart,  Kind::ScrollStop,
                              Kind::Counter,    Kind::BankList};

const char* Name(Kind kind)
{
    switch (kind) {
    case Kind::ConfigRead:
        return "configuration read";
    case Kind::ConfigSend:
        return "configuration send";
    case Kind::SendSelected:
        return "send selected";
    case Kind::SendLine:
        return "send line";
    case Kind::SendAll:
        return "send all";
    case Kind::SendNotEmpty:
        return "send not empty";
    case Kind::ScrollStart:
        return "scrolling start";
    case Kind::ScrollStop:
        return "scrolling stop";
    case Kind::Counter:
        return "counter update";
    case Kind::BankList:
        return "bank list";
    }
    return "";
}

// Counts what the window would show: the busy indication on and off.
struct Indication : device::BusyIndication {
    QList<bool> shown;
    void showBusy(bool busy) override { shown.append(busy); }
};

// The program's operations over a LAN link answered by the simulated installation.
struct Program {
    VirtualClock clock;
    FakeLanLink lan{clock};
    FakeSerialLink serial{clock};
    SimulatedPeer peer;
    device::TSA sa{clock, &serial, &lan};
    device::TGLMOD glmod{clock, &serial, &lan};
    device::OperationGuard guard{sa, glmod};
    Indication indication;
    config::SystemLayout layout;
    device::WindowState state;
    ScriptedPrompter prompter;
    config::TGlobal global{QStringLiteral("/nonexistent")};
    config::ConfigurationExchange exchange{guard, layout, state, prompter, global};
    text::TextPage page;
    text::TextSender sender{guard, clock, layout, page, state, prompter};
    int writesWhileIdle = 0;

    explicit Program(bool useLan = true)
    {
        const device::ConnectionSettings settings{useLan, 1, {}, QStringLiteral("127.0.0.1"), 4001, {}};
        device::applyConnection(settings, sa, glmod);
        guard.setIndication(&indication);
        const Responder answer = peer.answering();
        const Responder noting = [this, answer](const QByteArray& written, int index) {
            if (!guard.Busy())
                ++writesWhileIdle;
            return answer(written, index);
        };
        lan.responder = noting;
        serial.responder = noting;
        layout.SetColumnCount(2);
        layout.AutoNumberLines(config::SystemLayout::LeftToRight);
        state.Online = true;
        page.cell({0, 0, 0}).Text = QStringLiteral("Hello");
        page.cell({1, 0, 1}).Type = text::FieldKind::CountUp;
        page.cell({1, 0, 1}).Text = QStringLiteral("00:00:07");
        page.scroll().Text = QStringLiteral("Scrolling");
        // Long idle before: the first wait of an operation lets input run at once.
        clock.advance(10000);
    }

    // Runs one operation; whether it ran (was not refused).
    bool run(Kind kind)
    {
        using Read = config::ConfigurationExchange::ReadResult;
        using Send = config::ConfigurationExchange::SendResult;
        switch (kind) {
        case Kind::ConfigRead:
            return exchange.LeggiConfigurazione() != Read::Refused;
        case Kind::ConfigSend:
            return exchange.InviaConfigurazione() != Send::Refused;
        case Kind::SendSelected:
            return sender.SendSelected(text::CellRef{0, 0, 0});
        case Kind::SendLine:
            return sender.SendLine({0, 0, 1});
        case Kind::SendAll:
            return sender.sendCells(false);
        case Kind::SendNotEmpty:
            return sender.sendCells(true);
        case Kind::ScrollStart:
            return sender.SendScrollRow(true);
        case Kind::ScrollStop:
            return sender.SendScrollRow(false);
        case Kind::Counter:
            return sender.sendCounter({1, 0, 1});
        case Kind::BankList: {
            device::BankOperation op(guard, {160, 2000, 2});
            QStringList list, names, infos;
            return !op.refused() && op.opened() && op.engine().ReadProgramList(list, names, infos);
        }
        }
        return false;
    }
    QList<QByteArray> written() const
    {
        QList<QByteArray> out;
        for (const Written& w : lan.writes + serial.writes)
            out.append(w.bytes);
        return out;
    }
};

} // namespace

class TestOperationGuard : public QObject {
    Q_OBJECT

private slots:
    void nestedOperationsAreRefused_data()
    {
        QTest::addColumn<bool>("lan");
        QTest::addColumn<int>("outer");
        QTest::addColumn<int>("inner");
        // Over the LAN every operation lets input run while it checks the connection. On the serial
        // line a single text line or a counter's value leaves without any wait, so nothing can
        // start inside it.
        const QList<Kind> waitingOnSerial = {Kind::ConfigRead,   Kind::ConfigSend,  Kind::SendAll,
                                             Kind::SendNotEmpty, Kind::ScrollStart, Kind::ScrollStop,
                                             Kind::BankList};
        for (bool lan : {true, false}) {
            for (Kind outer : lan ? AllKinds : waitingOnSerial) {
                for (Kind inner : AllKinds)
                    QTest::addRow("%s inside %s, %s", Name(inner), Name(outer), lan ? "lan" : "serial")
                        << lan << int(outer) << int(inner);
            }
        }
    }
    void nestedOperationsAreRefused()
    {
        QFETCH(bool, lan);
        QFETCH(int, outer);
        QFETCH(int, inner);
        Program alone(lan);
        QVERIFY(alone.run(Kind(outer)));
        QVERIFY(!alone.written().isEmpty());

        Program p(lan);
        bool attempted = false;
        p.clock.onPump = [&] {
            if (attempted || !p.guard.Busy())
                return;
            attempted = true;
            const qsizetype before = p.lan.writes.size();
            QVERIFY2(!p.run(Kind(inner)), "a second operation ran inside the first");
            QCOMPARE(p.lan.writes.size(), before);
        };
        QVERIFY(p.run(Kind(outer)));
        QVERIFY2(attempted, "the operation never let input run");
        QCOMPARE(p.written(), alone.written());
        QCOMPARE(p.writesWhileIdle, 0);
        QVERIFY(!p.guard.Busy());
        // A counter's value is not shown as busy: it would take the focus every second.
        QCOMPARE(p.indication.shown,
                 Kind(outer) == Kind::Counter ? QList<bool>{} : (QList<bool>{true, false}));
        QCOMPARE(p.state.Online, alone.state.Online);
    }

    void connectingWaitsForTheRunningOperation()
    {
        Program p;
        const device::ConnectionSettings other{true, 1, {}, QStringLiteral("192.0.2.9"), 4002, {}};
        {
            device::DisplayOperation running(p.guard, {});
            QVERIFY(!p.guard.connectLink(other));
            QCOMPARE(p.sa.LanAddress, QStringLiteral("127.0.0.1"));
        }
        QVERIFY(p.guard.connectLink(other));
        QCOMPARE(p.glmod.LanAddress, QStringLiteral("192.0.2.9"));
    }

    void stoppingTheClockReadingClosesTheLinkOnceIdle()
    {
        Program p(false);
        p.guard.setClockReading(true);
        {
            device::DisplayOperation reading(p.guard, {});
            QVERIFY(reading.opened());
            p.guard.setClockReading(false);
            QVERIFY(p.serial.isOpen()); // not under the running operation
        }
        QVERIFY(!p.serial.isOpen());
    }

    void busyEndsOnEveryPath()
    {
        // A link that cannot open, a sign that does not answer: idle again afterwards, and the next
        // operation runs.
        Program p;
        p.lan.openResult = 1;
        p.prompter.expectMessage(QStringLiteral("It's not possible to open connection: scripted failure"));
        QVERIFY(!p.run(Kind::SendAll));
        QVERIFY(!p.guard.Busy());
        p.lan.openResult = 0;
        p.lan.responder = {};
        p.prompter.expectMessage(
            QStringLiteral("The display is not answering, please check the connection."));
        QVERIFY(p.run(Kind::ConfigRead));
        QVERIFY(!p.guard.Busy());
        QCOMPARE(p.indication.shown, (QList<bool>{true, false, true, false}));
    }
};

QTEST_APPLESS_MAIN(TestOperationGuard)
#include "tst_operationguard.moc"
