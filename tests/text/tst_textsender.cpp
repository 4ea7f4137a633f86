// Sending text cells and the scrolling row, on virtual time against a scripted link.

#include "fakelink.h"
#include "framedecoder.h"
#include "frames.h"
#include "operationguard.h"
#include "scriptedprompter.h"
#include "systemlayout.h"
#include "textsender.h"
#include "tsa.h"
#include "virtualclock.h"
#include "windowstate.h"

#include <QtTest>

using namespace lumetra;
using namespace lumetra::text;
using namespace lumetra::testing;

namespace {

// Both engines share one fake serial link with SA kept off the LAN, and the layout is numbered
// left to right so that every cell has a line.
struct Bench {
    VirtualClock clock;
    FakeSerialLink serial{clock};
    device::TSA sa{clock, &serial, nullptr};
    device::TGLMOD glmod{clock, &serial, nullptr};
    device::OperationGuard guard{sa, glmod};
    config::SystemLayout layout;
    TextPage page;
    device::WindowState state;
    ScriptedPrompter prompter;
    TextSender sender{guard, clock, layout, page, state, prompter};

    Bench()
    {
        sa.UseLan = false;
        layout.AutoNumberLines(config::SystemLayout::LeftToRight);
    }
    // Each write is decoded as one frame, matching one frame per write.
    QList<device::DecodedFrame> sent() const
    {
        QList<device::DecodedFrame> frames;
        for (const Written& w : serial.writes)
            frames.append(device::decodeFrame(w.bytes));
        return frames;
    }
};

} // namespace

class TestTextSender : public QObject {
    Q_OBJECT

private slots:
    // Field cells send the section byte, O and the field code; plain text beginning with § keeps
    // it as that byte; a counter sends the value it shows.
    void payloads()
    {
        Bench b;
        b.page.ToggleField({0, 0, 0}, FieldKind::Time);
        b.page.ToggleField({0, 0, 1}, FieldKind::Humidity);
        b.page.cell({0, 0, 2}).Text = QStringLiteral("§ab");
        b.page.cell({0, 0, 3}).Type = FieldKind::CountUp;
        b.page.cell({0, 0, 3}).Text = QStringLiteral("00:01:02");
        QCOMPARE(b.sender.CellPayload({0, 0, 0}), QByteArray("\xA7O4"));
        QCOMPARE(b.sender.CellPayload({0, 0, 1}), QByteArray("\xA7OH"));
        QCOMPARE(b.sender.CellPayload({0, 0, 2}), QByteArray("\xA7"
                                                             "ab"));
        QCOMPARE(b.sender.CellPayload({0, 0, 3}), QByteArray("00:01:02"));
    }

    void blinkingTimeCell()
    {
        Bench b;
        b.page.ToggleField({1, 0, 0}, FieldKind::Time);
        b.page.cell({1, 0, 0}).Blink = true;
        QVERIFY(b.sender.SendSelected(CellRef{1, 0, 0}));
        QCOMPARE(b.serial.writes.size(), 1);
        QCOMPARE(b.serial.writes[0].bytes, device::textLineFrame("\xA7O4", 3, true, 3, 1));
        QVERIFY(!b.serial.isOpen());
        QVERIFY(!b.guard.Busy());
    }

    // The selected cell goes out with its trailing spaces and the brightness setting, and decodes
    // as eight characters; SendLine trims the spaces before sending.
    void selectedTextIsSentUntrimmedAndAllTrimmed()
    {
        Bench b;
        b.page.cell({0, 0, 0}).Text = QStringLiteral("AB   ");
        b.sender.settings.brightness = 2;
        b.sender.SendSelected(CellRef{0, 0, 0});
        QCOMPARE(b.sent().last().text, QByteArray("AB      "));
        QCOMPARE(b.sent().last().raw, device::textLineFrame("AB   ", 1, false, 2, 1));
        b.sender.SendLine({0, 0, 0});
        QCOMPARE(b.serial.writes.last().bytes, device::textLineFrame("AB", 1, false, 2, 1));
    }

    // A missing selection and a cell whose line is -1 each bring their message; while a
    // DisplayOperation holds the guard, all three sends fail without a prompt or a write.
    void refusals()
    {
        Bench b;
        b.prompter.expectMessage(QStringLiteral("Select the text to send"))
            .expectMessage(QStringLiteral("There is no line. Set the number line in the page 'Line conf.'."));
        QVERIFY(!b.sender.SendSelected(std::nullopt));
        b.layout.slot(0, 0).CellLine[0] = -1;
        QVERIFY(!b.sender.SendSelected(CellRef{0, 0, 0}));
        {
            // While another operation runs, nothing is said and nothing is sent.
            device::DisplayOperation running(b.guard, {});
            QVERIFY(!b.sender.SendSelected(CellRef{1, 0, 0}));
            QVERIFY(!b.sender.sendCells(false));
            QVERIFY(!b.sender.SendScrollRow(true));
        }
        QCOMPARE(b.serial.writes.size(), 0);

        Bench closed;
        // With the link failing to open, the error shows in the message and the guard is free
        // afterwards.
        closed.serial.openResult = 1;
        closed.prompter.expectMessage(QStringLiteral("Check serial port: scripted failure"));
        QVERIFY(!closed.sender.sendCells(false));
        QVERIFY(!closed.guard.Busy());
    }

    void allSendsEveryUsedCellTenMillisecondsApart()
    {
        Bench b;
        b.layout.SetRowCount(1);
        b.layout.SetColumnCount(2);
        b.layout.slot(0, 0).Dim = 2;
        b.layout.AutoNumberLines(config::SystemLayout::LeftToRight);
        QVERIFY(b.sender.sendCells(false));
        QCOMPARE(b.serial.writes.size(), 5);
        for (int i = 1; i < 5; ++i)
            QCOMPARE(b.serial.writes[i].at - b.serial.writes[i - 1].at, 10);
        QList<int> lines;
        for (const auto& f : b.sent())
            lines.append(f.line);
        QCOMPARE(lines, (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(b.sent()[0].text, QByteArray(8, ' '));

        b.serial.writes.clear();
        b.page.cell({1, 0, 2}).Text = QStringLiteral("X");
        QVERIFY(b.sender.sendCells(true));
        QCOMPARE(b.serial.writes.size(), 1);
        QCOMPARE(b.sent()[0].line, 4);
    }

    void scrollingRow()
    {
        Bench b;
        b.page.scroll() = ScrollRow{QStringLiteral("Hello world  "), true, 2, 2};
        b.sender.settings.scrollSpeed = 7;
        QVERIFY(b.sender.SendScrollRow(true));
        QCOMPARE(b.serial.writes[0].bytes, device::textLineFrame("Hello world", 130, false, 3, 2));
        QCOMPARE(b.serial.writes[1].bytes, device::textLineFrame("7", 96, false, 3, 2));
        QCOMPARE(b.serial.writes[1].at - b.serial.writes[0].at, 10);

        b.serial.writes.clear();
        QVERIFY(b.sender.SendScrollRow(false));
        QCOMPARE(b.sent()[0].line, 144);
        QCOMPARE(b.sent()[0].text, QByteArray("12345678"));
        QCOMPARE(b.sent()[1].line, 96);
    }

    // Offline, a counter is not sent and the link is never opened. Online, the link is opened on
    // the first value and left open for the next.
    void countersKeepTheLinkOpenWhileOnline()
    {
        Bench b;
        b.page.cell({0, 0, 0}).Type = FieldKind::CountUp;
        b.page.cell({0, 0, 0}).Text = QStringLiteral("00:00:01");
        QVERIFY(!b.sender.sendCounter({0, 0, 0})); // offline: nothing leaves
        QCOMPARE(b.serial.openCalls, 0);

        b.state.Online = true;
        QVERIFY(b.sender.sendCounter({0, 0, 0}));
        b.page.cell({0, 0, 0}).Text = QStringLiteral("00:00:02");
        QVERIFY(b.sender.sendCounter({0, 0, 0}));
        // Opened once and left open, so that each value leaves at once.
        QCOMPARE(b.serial.openCalls, 1);
        QVERIFY(b.serial.isOpen());
        QCOMPARE(b.sent().last().text, QByteArray("00:00:02"));
        QVERIFY(!b.guard.Busy());
    }
};

QTEST_APPLESS_MAIN(TestTextSender)
#include "tst_textsender.moc"
