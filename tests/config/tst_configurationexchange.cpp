// Reading the sign's layout into the model and sending it back, against a scripted sign.

#include "configurationexchange.h"
#include "fakelink.h"
#include "frames.h"
#include "identity.h"
#include "operationguard.h"
#include "scriptedprompter.h"
#include "systemlayout.h"
#include "tglobal.h"
#include "tsa.h"
#include "virtualclock.h"
#include "windowstate.h"

#include <QtTest>

using namespace lumetra::config;
using namespace lumetra::device;
using namespace lumetra::testing;
using Answer = Prompter::Answer;

namespace {

// A sign that identifies itself with the given text and holds the given layout.
struct Bench {
    // Members are initialised in declaration order, and each one takes the ones above it. serial
    // needs clock, sa and glmod need serial, guard needs both, and exchange needs guard, layout,
    // state, prompter and global. Reordering them would hand over objects that are not yet built.
    VirtualClock clock;
    FakeSerialLink serial{clock};
    // TSA and TGLMOD are given the same fake serial link.
    TSA sa{clock, &serial, nullptr};
    TGLMOD glmod{clock, &serial, nullptr};
    OperationGuard guard{sa, glmod};
    SystemLayout layout;
    WindowState state;
    ScriptedPrompter prompter;
    TGlobal global{QStringLiteral("/nonexistent")};
    ConfigurationExchange exchange{guard, layout, state, prompter, global};
    ConfigurationRecord signLayout;
    // This is the text the sign sends back to the 'I' frame. Clearing it makes the sign silent. In
    // currentAndUnparsableVersionsAreReadNormally, 1.09 is read without an upgrade question.
    QString identity = QStringLiteral("KzPower V1.09");
    // Decides whether an 'S' frame gets an ACK byte or no answer at all.
    bool acknowledgeSend = true;
    bool updateStarted = false;

    Bench()
    {
        // The exchange must use the fake serial link, not a LAN link.
        sa.UseLan = false;
        signLayout.Columns = 2;
        signLayout.Rows = 1;
        for (int c = 0; c < 4; ++c) {
            signLayout.SlotLine[c][0] = c + 1;
            signLayout.SlotLine[c][1] = c + 5;
        }
        // Each request is matched against frameC with the same arguments: 'I' gets the identity,
        // and 'R' gets the encoded signLayout. Any frame longer than 5 bytes with 'S' at index 4
        // is taken as a send. An empty delivery list means the sign stays silent, and every other
        // frame gets no reply.
        serial.responder = [this](const QByteArray& frame, int) -> QList<Delivery> {
            if (frame == frameC(17, 'I', {}))
                return identity.isEmpty() ? QList<Delivery>{}
                                          : QList<Delivery>{{DataReply(17, identity.toLatin1())}};
            if (frame == frameC(17, 'R', {}))
                return {{DataReply(17, EncodeConfiguration(signLayout))}};
            if (frame.size() > 5 && frame[4] == 'S')
                return acknowledgeSend ? QList<Delivery>{{QByteArray(1, ACK)}} : QList<Delivery>{};
            return {};
        };
        // Firmware files count as present by default, so the upgrade tests choose the outcome
        // through the answer alone.
        exchange.firmwareFilesPresent = [] { return true; };
        exchange.startSystemUpdate = [this] {
            // The update is an operation of its own: the read has ended by then.
            updateStarted = !guard.Busy();
        };
        layout.AutoNumberLines(SystemLayout::LeftToRight); // 2 x 2 displays, lines 1..16
    }
};

} // namespace

class TestConfigurationExchange : public QObject {
    Q_OBJECT

private slots:
    // A version is read from the first number that stands apart from the name, so "GMX210" alone
    // gives -1. A comma counts as a decimal mark. Only one mark is read, so "V1.2.3" gives 1.2,
    // and "3.10" gives 3.1.
    void parseVersion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("version");
        QTest::newRow("V1.5") << "V1.5" << 1.5;
        QTest::newRow("v 2") << "v 2" << 2.0;
        QTest::newRow("KzCpu 3.10") << "KzCpu 3.10" << 3.1;
        QTest::newRow("comma") << "GMX210 V1,25" << 1.25;
        QTest::newRow("no digits") << "KzPower" << -1.0;
        QTest::newRow("digits in the name only") << "GMX210" << -1.0;
        QTest::newRow("one decimal mark") << "V1.2.3" << 1.2;
        QTest::newRow("empty") << "" << -1.0;
    }
    void parseVersion()
    {
        QFETCH(QString, text);
        QFETCH(double, version);
        // QCOMPARE on doubles uses a fuzzy comparison.
        QCOMPARE(ParseVersion(text), version);
    }

    void readPutsTheProgramOnline()
    {
        Bench b;
        b.exchange.LeggiConfigurazione();
        QVERIFY(b.state.Online);
        QVERIFY(!b.guard.Busy());
        QCOMPARE(b.layout.ColumnCount, 2);
        QCOMPARE(b.layout.RowCount, 1);
        QCOMPARE(b.layout.slot(1, 0).CellLine, (std::array<int, 4>{5, 6, 7, 8}));
        QVERIFY(b.layout.LayoutModified); // the sign differed from the model
        QVERIFY(b.prompter.messages.isEmpty());
        QVERIFY(!b.serial.isOpen()); // closed again
    }

    void readingAnEqualLayoutLeavesTheModifiedFlag()
    {
        Bench b;
        // The sign holds exactly the model's own record, so the read changes nothing and the flag
        // that was cleared must stay cleared.
        b.signLayout = BuildConfigurationRecord(b.layout);
        b.layout.LayoutModified = false;
        b.exchange.LeggiConfigurazione();
        QVERIFY(b.state.Online);
        QVERIFY(!b.layout.LayoutModified);
    }

    void recordsOutOfRangeAreAppliedWithCare()
    {
        Bench b;
        b.signLayout.Columns = 4;
        b.signLayout.Rows = 1;
        b.signLayout.SlotLine[0][0] = 41;
        b.signLayout.SlotDim[1] = 7;
        b.exchange.LeggiConfigurazione();
        QCOMPARE(b.layout.ColumnCount, 2); // 4 columns cannot be shown: the count stays
        QCOMPARE(b.layout.RowCount, 1);
        QCOMPARE(b.layout.slot(0, 0).CellLine[0], -1);
        QCOMPARE(b.layout.slot(1, 0).Dim, 1);
    }

    void oldFirmwareOffersTheUpgrade_data()
    {
        // Columns: the answer to the upgrade question, whether the firmware files are present, the
        // messages expected after the answer, and whether the update must start.
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("files");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("started");
        QTest::newRow("yes") << Answer::Yes << true << QStringList{} << true;
        QTest::newRow("yes, files missing")
            << Answer::Yes << false
            << QStringList{"There are some missing files. It's not possible to upgrade graphic display."}
            << false;
        QTest::newRow("no") << Answer::No << true << QStringList{} << false;
    }
    void oldFirmwareOffersTheUpgrade()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, files);
        QFETCH(QStringList, messages);
        QFETCH(bool, started);
        Bench b;
        // 1.05 is older than 1.09, so the question comes before any read. In every row the program
        // stays offline and the layout keeps its 2 rows.
        b.identity = QStringLiteral("KzPower V1.05");
        b.prompter.expectQuestion(QStringLiteral("Graphic display has not been updated. Upgrade system?"),
                                  answer);
        for (const QString& m : messages)
            b.prompter.expectMessage(m);
        // files is captured by value, so the lambda does not depend on the local after the slot
        // returns.
        b.exchange.firmwareFilesPresent = [files] { return files; };
        b.exchange.LeggiConfigurazione();
        QCOMPARE(b.updateStarted, started);
        QVERIFY(!b.state.Online);
        QCOMPARE(b.layout.ColumnCount, 2);
        QCOMPARE(b.layout.RowCount, 2); // not read
    }

    void currentAndUnparsableVersionsAreReadNormally_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::newRow("1.09 is current") << "KzPower V1.09";
        // An identity without a number parses as -1 and is still read like a current version.
        QTest::newRow("no number") << "KzPower";
        QTest::newRow("newer") << "KzPower V2.00";
    }
    void currentAndUnparsableVersionsAreReadNormally()
    {
        QFETCH(QString, identity);
        Bench b;
        b.identity = identity;
        b.exchange.LeggiConfigurazione();
        QVERIFY(b.prompter.questions.isEmpty());
        QVERIFY(b.state.Online);
    }

    void silentSignIsReported()
    {
        Bench b;
        // An empty identity makes the sign give no answer, so the message is shown and the program
        // stays offline.
        b.identity.clear();
        b.prompter.expectMessage(
            QStringLiteral("The display is not answering, please check the connection."));
        b.exchange.LeggiConfigurazione();
        QVERIFY(!b.state.Online);

        Bench forced;
        forced.identity.clear();
        forced.prompter.expectMessage(
            QStringLiteral("The display is not answering, please check the connection."));
        // With ForceOnline set, the same silence still leaves the program online.
        forced.state.ForceOnline = true;
        forced.exchange.LeggiConfigurazione();
        QVERIFY(forced.state.Online);
    }

    void linkThatCannotBeOpened()
    {
        Bench b;
        // An openResult of 1 makes the fake link fail to open. Both the read and the send report
        // this, which is why the message is expected twice. ForceOnline does not put the program
        // online when the link cannot be opened, and the guard is left free.
        b.serial.openResult = 1;
        b.state.ForceOnline = true;
        b.prompter.expectMessage(QStringLiteral("Check serial port: scripted failure"))
            .expectMessage(QStringLiteral("Check serial port: scripted failure"));
        QCOMPARE(b.exchange.LeggiConfigurazione(), ConfigurationExchange::ReadResult::LinkFailed);
        QVERIFY(!b.state.Online);
        QCOMPARE(b.exchange.InviaConfigurazione(), ConfigurationExchange::SendResult::LinkFailed);
        QVERIFY(!b.guard.Busy());
    }

    void clockReadingKeepsTheLinkOpen()
    {
        Bench b;
        // While clock reading is set on the guard, the link stays open after the read; clearing
        // the flag closes it.
        b.guard.setClockReading(true);
        b.exchange.LeggiConfigurazione();
        QVERIFY(b.serial.isOpen());
        b.guard.setClockReading(false); // stopping closes it
        QVERIFY(!b.serial.isOpen());
    }

    void sendRefusesBadLines()
    {
        Bench repeated;
        repeated.layout.slot(1, 1).CellLine[0] = 1;
        repeated.prompter.expectMessage(
            QStringLiteral("Some lines are repeated. It's not possible to send configuration."));
        repeated.exchange.InviaConfigurazione();
        QVERIFY(repeated.serial.writes.isEmpty());

        Bench undefined;
        undefined.layout.slot(1, 1).CellLine[3] = -1;
        undefined.prompter.expectMessage(
            QStringLiteral("Some lines are not defined. It's not possible to send configuration."));
        undefined.exchange.InviaConfigurazione();
        QVERIFY(undefined.serial.writes.isEmpty());
    }

    void sendPutsTheProgramOnline()
    {
        Bench b;
        // An acknowledged send puts the program online and clears ProgramListRead. The last frame
        // written is the 'S' frame carrying the model's encoded record.
        b.state.ProgramListRead = true;
        b.exchange.InviaConfigurazione();
        QVERIFY(b.state.Online);
        QVERIFY(!b.state.ProgramListRead);
        QCOMPARE(b.serial.writes.last().bytes,
                 frameC(17, 'S', EncodeConfiguration(BuildConfigurationRecord(b.layout))));

        Bench silent;
        // Without an ACK, the send reports silence and leaves the program offline.
        silent.acknowledgeSend = false;
        silent.prompter.expectMessage(
            QStringLiteral("The display is not answering, please check the connection."));
        silent.exchange.InviaConfigurazione();
        QVERIFY(!silent.state.Online);
    }

    void recordOfTheModel()
    {
        SystemLayout layout;
        // The layout is 3 by 2, and the record index is row * 3 + column. slot(2, 1) maps to 5 and
        // slot(1, 0) maps to 1. Index 6 lies past the six displays and holds the defaults, height
        // 1 and line -1.
        layout.SetColumnCount(3);
        layout.SetRowCount(2);
        layout.slot(2, 1).Dim = 2;
        layout.slot(2, 1).CellLine = {9, 8, 7, 6};
        layout.slot(1, 0).CronoMark[0] = 1;
        layout.slot(0, 0).CronoHeight = 2;
        const ConfigurationRecord r = BuildConfigurationRecord(layout);
        QCOMPARE(r.SlotDim[5], 2);
        QCOMPARE(r.SlotLine[0][5], 9);
        QVERIFY(r.SlotCrono[1]);
        QCOMPARE(r.SlotHeight[3], 2);
        QCOMPARE(r.SlotDim[6], 1); // beyond the displays
        QCOMPARE(r.SlotLine[0][6], -1);
    }
};

// No application object is built; the clock is virtual and the link is fake.
QTEST_APPLESS_MAIN(TestConfigurationExchange)
#include "tst_configurationexchange.moc"
