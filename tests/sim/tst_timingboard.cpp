// The timing device's lines on the simulated sign: read from the link, the competitor looked up in
// the names image of memory area 7, name and result shown on the display marked for them.

#include "bankheader.h"
#include "configurationrecord.h"
#include "faultplan.h"
#include "fingerprintfont.h"
#include "framedecoder.h"
#include "frames.h"
#include "programbytes.h"
#include "signface.h"
#include "signresponder.h"
#include "signsession.h"
#include "signview.h"
#include "timingboard.h"
#include "timingline.h"
#include "wirelog.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::sim;
using lumetra::testing::glyphAt;
using lumetra::testing::textAt;

namespace {

// What the PC's test button sends on the timing device's behalf.
const QByteArray Sample("\x02L0\x09"
                        "A  1\x09"
                        "12:11:11.111\x09\x0D\x0A");

// Pads a name to one full record of SignState::NameRecordSize bytes with trailing spaces; longer
// text is kept whole, not cut.
QByteArray Record(const QByteArray& text)
{
    return text.leftJustified(SignState::NameRecordSize, ' ');
}

// Competitors 1 and 2 by name, 3 only spaces, 4 a name in Windows-1252, 5 a record cut short by
// the end of the image.
QByteArray Names()
{
    // Five records back to back, the last one only the four bytes of NERI, so the image ends
    // partway through record 5.
    return Record("ROSSI MARIO") + Record("  BIANCHI LUCA") + Record({}) + Record("NICOL\xD2 ANNA") + "NERI";
}

// Two displays side by side: the first shows lines 1..4, the second lines 5..8 and, when
// `marked`, the timing result.
device::ConfigurationRecord twoDisplays(bool marked)
{
    // Only the fields set below differ from a default ConfigurationRecord.
    device::ConfigurationRecord layout;
    layout.Columns = 2;
    layout.Rows = 1;
    for (int e = 0; e < 2; ++e)
        for (int cell = 0; cell < 4; ++cell)
            layout.SlotLine[cell][e] = 4 * e + cell + 1;
    // Index 1 is the second display, reported as "display 2" in notes and in renderSign.
    layout.SlotCrono[1] = marked;
    return layout;
}

// A simulated sign with its responder wired to a layout and the names image, counting changes and
// keeping notes for the tests.
struct Installation {
    SignUnits units;
    SignState state;
    FaultPlan faults{FaultOptions{}};
    // Declared after units, state and faults, so those members are built before the responder that
    // takes them.
    SignResponder responder{units, state, faults};
    int changes = 0;
    QStringList notes;

    explicit Installation(const device::ConfigurationRecord& layout)
    {
        // The layout reaches the responder only in its encoded form, as the sign would store it.
        state.configuration = device::EncodeConfiguration(layout);
        // Every installation starts with the same five name records in the names area.
        state.memoryAreas[SignState::NamesArea] = Names();
        // Both callbacks capture this, so an Installation must stay where it was built.
        responder.onChange = [this] { ++changes; };
        responder.onNote = [this](const QString& note) { notes << note; };
    }
    // Everything the installation answers to the bytes, frame by frame.
    QByteArray send(const QByteArray& bytes)
    {
        QByteArray answers;
        // Walks the bytes frame by frame; each decoded frame moves the offset by its length, and
        // any trailing part that does not yet form a frame is dropped.
        for (qsizetype at = 0; at < bytes.size();) {
            const device::DecodedFrame frame = device::decodeFrame(QByteArrayView(bytes).sliced(at));
            if (frame.kind == device::DecodedFrame::Kind::Incomplete)
                break;
            at += frame.length;
            // A frame the responder answers with nothing adds no bytes, which is how the tests see
            // that a timing line gets no reply.
            if (const auto answer = responder.respond(frame))
                answers += *answer;
        }
        return answers;
    }
};

} // namespace

// Tests reading timing lines, looking up names, and what the sign shows and answers once a result
// arrives.
class TstTimingBoard : public QObject {
    Q_OBJECT
    const SignFace face{testing::fingerprintFont()};

private slots:
    void timingLinesAreRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A row with -1 expects Read to return nothing, and its result column goes unchecked.
        QTest::addColumn<int>("competitor"); // -1: not a timing line
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("the sample") << Sample << 1 << QByteArray("12:11:11.111");
        // Spaces before the result are dropped: "  0:45.20" reads as "0:45.20".
        QTest::newRow("competitor 12")
            << QByteArray("\x02L0\tA 12\t  0:45.20\t\r\n") << 12 << QByteArray("0:45.20");
        QTest::newRow("three digits, another channel")
            << QByteArray("\x02L1\tB123\t1:02.3\t\r\n") << 123 << QByteArray("1:02.3");
        // A lone LF still ends the line, even with no TAB after the result and no CR.
        QTest::newRow("no closing TAB, no CR")
            << QByteArray("\x02L0\tA  7\t9.99\n") << 7 << QByteArray("9.99");
        // Frames built as text lines are never taken for timing lines, even when their text holds
        // TABs.
        QTest::newRow("a text line") << device::textLineFrame("HELLO", 1, false, 3, 1) << -1 << QByteArray();
        QTest::newRow("a text line holding TABs")
            << device::textLineFrame("A\t1\t2", 21, false, 0, 1) << -1 << QByteArray();
        QTest::newRow("two fields") << QByteArray("\x02L0\tA  1\r\n") << -1 << QByteArray();
        QTest::newRow("no number") << QByteArray("\x02L0\tA   \t12:00\t\r\n") << -1 << QByteArray();
        QTest::newRow("letters after the number")
            << QByteArray("\x02L0\tA 1x\t12:00\t\r\n") << -1 << QByteArray();
        QTest::newRow("seven digits") << QByteArray("\x02L0\t1234567\t12:00\t\r\n") << -1 << QByteArray();
        QTest::newRow("control byte in the result")
            << QByteArray("\x02L0\tA  1\t12\x01:00\t\r\n") << -1 << QByteArray();
        QTest::newRow("tag too long") << QByteArray("\x02L0A\tA  1\t1\t\r\n") << -1 << QByteArray();
        QTest::newRow("no tag") << QByteArray("\x02\tA  1\t1\t\r\n") << -1 << QByteArray();
        // The sample without its final LF is refused.
        QTest::newRow("no LF") << Sample.chopped(1) << -1 << QByteArray();
        QTest::newRow("STX LF") << QByteArray("\x02\n") << -1 << QByteArray();
        QTest::newRow("nothing") << QByteArray() << -1 << QByteArray();
    }
    void timingLinesAreRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, competitor);
        QFETCH(QByteArray, result);
        const auto line = TimingLine::Read(bytes);
        // has_value must match whether the row expects a competitor.
        QCOMPARE(line.has_value(), competitor >= 0);
        if (line) {
            QCOMPARE(line->competitor, competitor);
            QCOMPARE(line->result, result);
        }
    }

    void namesAreLookedUp_data()
    {
        QTest::addColumn<int>("competitor");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("first record") << 1 << QByteArray("ROSSI MARIO");
        // Spaces around the name are trimmed on both sides.
        QTest::newRow("centred record") << 2 << QByteArray("BIANCHI LUCA");
        // A record holding only spaces gives an empty name.
        QTest::newRow("record of spaces") << 3 << QByteArray();
        // The byte 0xD2 comes back unchanged, with no text conversion.
        QTest::newRow("Windows-1252") << 4 << QByteArray("NICOL\xD2 ANNA");
        QTest::newRow("record cut by the end") << 5 << QByteArray("NERI");
        // Competitors are counted from 1, so 0 and any number past the last record give an empty
        // name.
        QTest::newRow("past the end") << 6 << QByteArray();
        QTest::newRow("far past the end") << 999999 << QByteArray();
        QTest::newRow("competitor 0") << 0 << QByteArray();
    }
    void namesAreLookedUp()
    {
        QFETCH(int, competitor);
        QFETCH(QByteArray, name);
        QCOMPARE(TimingBoard::nameOf(Names(), competitor), name);
    }

    void aRecordEndsAtAZeroByte()
    {
        // The zero bytes after ROSSI make the second name empty, even though VERDI follows in the
        // image.
        QCOMPARE(TimingBoard::nameOf(Record("ROSSI") + QByteArray(16, '\0') + Record("VERDI"), 2),
                 QByteArray());
        // Only the bytes before the zero are kept: AB.
        QCOMPARE(TimingBoard::nameOf(QByteArray("AB\0CD", 5), 1), QByteArray("AB"));
    }

    void theMarkedDisplayShowsNameAndResult()
    {
        Installation sign(twoDisplays(true));
        sign.state.lines[1] = "LEFT";
        sign.state.lines[6] = "UNDER";
        QCOMPARE(sign.send(Sample), QByteArray()); // no answer
        // A single change notice covers the whole timing line.
        QCOMPARE(sign.changes, 1);
        QCOMPARE(sign.state.timingShown, (TimingShown{1, "ROSSI MARIO", "12:11:11.111"}));
        QCOMPARE(sign.notes,
                 QStringList{"timing: competitor 1 \"ROSSI MARIO\", result \"12:11:11.111\" on display 2"});

        // The second display starts 96 pixels in; row 0 holds the name and row 8 the result.
        const QImage bitmap = face.render(sign.state, 0);
        // The 16 cells read from x 96 take in the name, then five cells where no fingerprint glyph
        // can be read.
        QCOMPARE(textAt(bitmap, 96, 0, 16), QByteArray("ROSSI MARIO#####")); // over the text of line 6
        QCOMPARE(textAt(bitmap, 96, 8, 13), QByteArray("12:11:11.111#"));
        QCOMPARE(textAt(bitmap, 0, 0, 4), QByteArray("LEFT")); // the other display keeps its text
        QVERIFY(renderSign(sign.state)
                    .contains("timing on display 2: competitor 1 \"ROSSI MARIO\", \"12:11:11.111\""));
    }

    void aCompetitorWithoutANameShowsTheResultAlone()
    {
        Installation sign(twoDisplays(true));
        sign.send("\x02L0\tA 12\t0:45.20\t\r\n");
        QCOMPARE(sign.state.timingShown, (TimingShown{12, {}, "0:45.20"}));
        QVERIFY(sign.notes.value(0).contains("competitor 12 (no name in memory area 7)"));
        const QImage bitmap = face.render(sign.state, 0);
        // -1 means no glyph was drawn where the name would start.
        QCOMPARE(glyphAt(bitmap, 96, 0), -1);
        QCOMPARE(textAt(bitmap, 96, 8, 7), QByteArray("0:45.20"));
    }

    // Three columns by two rows, where SlotHeight 2 makes the marked second display's result cover
    // the 2 x 2 block from display 2.
    void atHeightTwoTheResultFillsABlockOfFourDisplays()
    {
        device::ConfigurationRecord layout;
        layout.Columns = 3;
        layout.Rows = 2;
        layout.SlotCrono[1] = true;
        layout.SlotHeight[1] = 2;
        layout.SlotLine[0][0] = 1;
        Installation sign(layout);
        sign.state.lines[1] = "LEFT";
        sign.send(Sample);
        QVERIFY(sign.notes.value(0).endsWith("on the 2 x 2 displays from display 2"));
        const QImage bitmap = face.render(sign.state, 0);
        // 288 x 32 is three displays of 96 across and two of 16 down.
        QCOMPARE(bitmap.size(), QSize(288, 32));
        // Twice the size: halved, the block reads as one display's two rows.
        const QImage block = bitmap.copy(96, 0, 192, 32).scaled(96, 16);
        QCOMPARE(textAt(block, 0, 0, 11), QByteArray("ROSSI MARIO"));
        QCOMPARE(textAt(block, 0, 8, 12), QByteArray("12:11:11.111"));
        QCOMPARE(textAt(bitmap, 0, 0, 4), QByteArray("LEFT"));
    }

    void withoutAMarkedDisplayNothingIsShown()
    {
        Installation sign(twoDisplays(false));
        sign.state.lines[5] = "UNDER";
        const QImage before = face.render(sign.state, 0);
        QCOMPARE(sign.send(Sample), QByteArray());
        QCOMPARE(sign.changes, 0);
        QVERIFY(!sign.state.timingShown);
        // The timing line is not stored as text in any line either.
        QVERIFY(!sign.state.lines.contains(21)); // not taken for a text line either
        QCOMPARE(sign.notes, QStringList{"timing: competitor 1, result \"12:11:11.111\": no display carries "
                                         "the timing mark, nothing shown"});
        // The rendered sign is the same pixels as before the sample arrived.
        QCOMPARE(face.render(sign.state, 0), before);
    }

    void aResultArrivingWhileAProgramPlaysLiesOverIt()
    {
        device::ConfigurationRecord layout = twoDisplays(false);
        // Moves the timing mark to the first display, leaving the second free for the program's
        // text.
        layout.SlotCrono[0] = true;
        Installation sign(layout);
        const QByteArray program = testing::programBytes(
            testing::stepRecord('A', 2, 0, 3, true, testing::fieldRecord(5, "HELLO") + '\0'));
        sign.state.banks[0] = {device::BuildFileHeader({1, 2, 1}, program, 0, "SHOW.PRG"), program};
        sign.state.runningBank = 1;
        sign.send(Sample);
        const QImage bitmap = face.render(sign.state, 500);
        QCOMPARE(textAt(bitmap, 0, 0, 11), QByteArray("ROSSI MARIO"));
        // The program's field is still drawn on the second display while the result sits on the
        // first.
        QCOMPARE(textAt(bitmap, 96, 0, 5), QByteArray("HELLO")); // the program plays on beside it
    }

    void theResultStaysUntilATextOrProgramChangesItsDisplay_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("stays");
        QTest::newRow("text to the other display") << device::textLineFrame("HELLO", 1, false, 3, 1) << true;
        QTest::newRow("brightness to every unit") << device::textLineFrame("", 96, false, 2, 1) << true;
        QTest::newRow("scrolling row below it") << device::textLineFrame("RUN", 130, false, 3, 1) << true;
        QTest::newRow("text to the marked display")
            << device::textLineFrame("HELLO", 7, false, 3, 1) << false;
        QTest::newRow("empty text to the marked display")
            << device::textLineFrame("", 5, false, 3, 1) << false;
        QTest::newRow("scrolling row over it") << device::textLineFrame("RUN", 129, false, 3, 1) << false;
        QTest::newRow("clear code") << device::textLineFrame("1234567890", 0x90, false, 3, 1) << false;
        QTest::newRow("program stopped") << device::textLineFrame("\xA7PRG99", 1, false, 3, 1) << false;
    }
    // Sends the sample first, then one other frame, and checks whether the result outlives that
    // frame.
    void theResultStaysUntilATextOrProgramChangesItsDisplay()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, stays);
        Installation sign(twoDisplays(true));
        sign.send(Sample);
        sign.send(frame);
        QCOMPARE(sign.state.timingShown.has_value(), stays);
        // The result's first five cells on the marked display must show exactly when the result
        // stays.
        QCOMPARE(textAt(face.render(sign.state, 0), 96, 8, 5) == "12:11", stays);
    }

    void aSessionAnswersTheFramesAroundATimingLineOnly()
    {
        QTemporaryDir dir;
        const QString logPath = dir.filePath("wire.log");
        Installation sign(twoDisplays(true));
        WireLog log(logPath);
        QByteArray written;
        SignSession session(sign.responder, sign.faults, log, 0,
                            [&written](const QByteArray& bytes) { written += bytes; });
        const QByteArray status = device::frameB(17, "?");
        // The sample is split after 9 bytes, so the session has to put the timing line back
        // together across two receive calls.
        session.receive(status + Sample.left(9));
        session.receive(Sample.mid(9) + status);
        // Only the two status frames are answered; the timing line between them adds nothing to
        // what is written.
        QCOMPARE(written, sign.send(status) + sign.send(status));
        // value_or keeps the check valid when nothing is shown, since a default TimingShown is
        // compared instead.
        QCOMPARE(sign.state.timingShown.value_or(TimingShown{}).competitor, 1);
        QFile file(logPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("<- timing line: competitor 1, result \"12:11:11.111\""));
    }
};

// Runs each private slot as a test under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TstTimingBoard)
#include "tst_timingboard.moc"
