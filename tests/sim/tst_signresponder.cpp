// The simulated installation's answers, request by request, without any link.

#include "bankheader.h"
#include "bootloaderrequests.h"
#include "bytes.h"
#include "framedecoder.h"
#include "frames.h"
#include "signface.h"
#include "signoptions.h"
#include "signresponder.h"
#include "signstatestore.h"
#include "signview.h"
#include "valuecodec.h"

#include <QTemporaryDir>
#include <QtTest>

#include <utility>

using namespace lumetra::device;
using namespace lumetra::sim;
using lumetra::testing::hex;

namespace {

// Ties a responder to the units, state and fault plan it answers from. Members are built in
// declaration order, so options exists before faults reads it, and all three exist before
// responder takes them. Tests read sign.state after ask, so the responder works on this very
// state.
struct Installation {
    SignUnits units;
    SignState state;
    FaultOptions options;
    FaultPlan faults{options};
    SignResponder responder{units, state, faults};
    int changes = 0;

    // The initializer list builds faults from the options member after options has taken the
    // argument, in place of the default initializer.
    explicit Installation(FaultOptions faultOptions = {}) : options(std::move(faultOptions)), faults(options)
    {
        // Counts every change the responder reports, so a test can see that something was stored.
        responder.onChange = [this] { ++changes; };
    }
    // The answer to a frame as it would arrive on the wire; "none" when no unit answers.
    QByteArray ask(const QByteArray& frame)
    {
        // An empty optional means no unit answered the decoded frame.
        const auto answer = responder.respond(decodeFrame(frame));
        return answer ? *answer : QByteArray("none");
    }
    // Wraps a bank-protocol payload in the frame that reaches the bank unit.
    QByteArray askBank(const QByteArray& payload) { return ask(bankFrame(payload)); }
};

// S opens a file in the bank with a header built from data and name; Close sends the same header
// after C.
QByteArray Open(int bank, const QByteArray& data, const QByteArray& name)
{
    return "S" + BuildFileHeader({bank, 1, 1}, data, 0, name);
}

QByteArray Close(int bank, const QByteArray& data, const QByteArray& name)
{
    return "C" + BuildFileHeader({bank, 1, 1}, data, 0, name);
}

// Bank numbers are one-based here but go on the wire less one, followed by a three-byte big-endian
// offset: Write(2, 256, b) sends W, 0x01, 0x00 0x01 0x00, then b.
QByteArray Write(int bank, quint32 offset, const QByteArray& bytes)
{
    return "W" + QByteArray(1, static_cast<char>(bank - 1)) + PutBigEndian(offset, 3) + bytes;
}

} // namespace

class TestSignResponder : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a frame with its exact reply: identities come from SignUnits, 0x06 accepts,
    // 0x15 refuses and none means silence. One power box answers at 17 and displays at 1 and 2,
    // and display 1 has a sixth LED module but no seventh.
    void unitsAnswerOnlyAtTheirAddresses_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("answer");
        const SignUnits units;
        QTest::newRow("power box identity")
            << frameC(17, 'I', {}) << DataReply(17, units.powerIdentity(17).toLatin1());
        QTest::newRow("display identity")
            << frameA(2, "I", {}) << DataReply(2, units.displayIdentity(2).toLatin1());
        QTest::newRow("LED module identity")
            << frameA(1, QByteArray("X\x86\x02I"), {}) << DataReply(1, units.ledIdentity(1, 6).toLatin1());
        QTest::newRow("no seventh LED module")
            << frameA(1, QByteArray("X\x87\x02I"), {}) << QByteArray("none");
        QTest::newRow("no third display") << frameA(3, "I", {}) << QByteArray("none");
        QTest::newRow("no second power box") << frameC(18, 'I', {}) << QByteArray("none");
        QTest::newRow("hold") << frameB(32, "H") << hex("06");
        QTest::newRow("fan test to 0") << frameB(0, QByteArray("T5\x83")) << hex("06");
        QTest::newRow("clock lives in the first power box") << frameB(2, "OR") << hex("15");
        QTest::newRow("unknown request") << frameB(17, "ZZ") << hex("15");
        // A frame whose check byte does not match gets no answer at all, not a refusal.
        QTest::newRow("wrong check is ignored") << hex("04 04 91 02 4F 52 03 00") << QByteArray("none");
        QTest::newRow("setup") << frameB(17, "PR") << DataReply(17, hex("80"));
    }
    void unitsAnswerOnlyAtTheirAddresses()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, answer);
        Installation sign;
        QCOMPARE(sign.ask(frame), answer);
    }

    void statusDataNeverHoldsAControlByte()
    {
        Installation sign;
        sign.state.flashError = sign.state.sensorError = true;
        sign.state.temperature = -69; // would be 0x03 if not held to the sensor's range
        QByteArray data;
        QVERIFY(ExtractData(sign.ask(frameB(17, "?")), data, 128));
        // With both error flags set, the two low bits of the second data byte are set.
        QCOMPARE(static_cast<quint8>(data[1]) & 0x03, 0x03);
        // Temperature goes out offset by 0x48, and -69 is held to -40, so the byte is -40 + 0x48 =
        // 0x20 rather than 3.
        QCOMPARE(static_cast<quint8>(data[2]) - 0x48, -40);
    }

    void memoryAreaIsWrittenAndVerified()
    {
        Installation sign;
        // Builds a request for area byte 0xF2: command, a two-byte length counting the area byte
        // plus rest, the area byte, then rest. For GW with a 3-byte offset and ABCD, rest is 7
        // bytes and the length is 8.
        const auto area2 = [](const char* command, const QByteArray& rest) {
            return frameD(-1, QByteArray(command) + PutBigEndian(static_cast<quint32>(rest.size() + 1), 2) +
                                  char(0xF2) + rest);
        };
        // GE carrying just the area byte, length 1, is accepted before the first write.
        QCOMPARE(sign.ask(frameD(-1, QByteArray("GE\x00\x01\xF2", 5))), hex("06"));
        QCOMPARE(sign.ask(area2("GW", PutBigEndian(0, 3) + "ABCD")), hex("06"));
        // Area byte 0xF2 is stored under key 2.
        QCOMPARE(sign.state.memoryAreas.value(2), QByteArray("ABCD"));
        // GV names a length, here 4, and a 16-bit sum. It passes only when the sum matches that
        // many stored bytes, so a zero sum, or a length of 5 over four stored bytes, is refused.
        QCOMPARE(sign.ask(area2("GV", PutBigEndian(4, 3) + StreamSum16("ABCD", 4))), hex("06"));
        QCOMPARE(sign.ask(area2("GV", PutBigEndian(4, 3) + hex("00 00"))), hex("15"));
        QCOMPARE(sign.ask(area2("GV", PutBigEndian(5, 3) + StreamSum16("ABCD", 4))), hex("15"));
    }

    void memoryWritesStayWithinTheAreas_data()
    {
        QTest::addColumn<int>("areaByte");
        QTest::addColumn<quint32>("offset");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("kept");
        // Each row first stores ABCD at offset 0 of area 0xF2, then writes xy. At 4 it appends and
        // at 1 it overwrites; any start past the current end, in an empty area or in an unknown
        // area is refused and leaves ABCD.
        QTest::newRow("appended") << 0xF2 << 4u << QByteArray("06") << QByteArray("ABCDxy");
        QTest::newRow("overwritten inside") << 0xF2 << 1u << QByteArray("06") << QByteArray("AxyD");
        QTest::newRow("a gap after the end") << 0xF2 << 5u << QByteArray("15") << QByteArray("ABCD");
        // 0xFFFFFF is the largest three-byte offset, far past the four stored bytes.
        QTest::newRow("the last offset there is")
            << 0xF2 << 0xFFFFFFu << QByteArray("15") << QByteArray("ABCD");
        QTest::newRow("a gap in an area never written")
            << 0xF3 << 1u << QByteArray("15") << QByteArray("ABCD");
        QTest::newRow("an area the sign has not") << 0x08 << 0u << QByteArray("15") << QByteArray("ABCD");
    }
    void memoryWritesStayWithinTheAreas()
    {
        QFETCH(int, areaByte);
        QFETCH(quint32, offset);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, kept);
        Installation sign;
        const auto request = [](const char* command, int areaByte, const QByteArray& rest) {
            return frameD(-1, QByteArray(command) + PutBigEndian(static_cast<quint32>(rest.size() + 1), 2) +
                                  char(areaByte) + rest);
        };
        QCOMPARE(sign.ask(request("GW", 0xF2, PutBigEndian(0, 3) + "ABCD")), hex("06"));
        // answer holds hex text, which hex() turns into the reply byte.
        QCOMPARE(sign.ask(request("GW", areaByte, PutBigEndian(offset, 3) + "xy")), hex(answer));
        QCOMPARE(sign.state.memoryAreas.value(2), kept);
        // Nothing else was made: a lying offset or area costs the sign no memory.
        QCOMPARE(sign.state.memoryAreas.keys(), QList<int>{2});
    }

    // Writes must join without gaps, and a close keeps the data only when it matches its header.
    // banks counts from 0, so bank 2 lands in banks[1].
    void bankFileIsKeptOnlyWhenWhole()
    {
        Installation sign;
        const QByteArray data(300, 'd');
        QCOMPARE(sign.askBank(Open(2, data, "A.PRG")), hex("06"));
        QCOMPARE(sign.askBank(Write(2, 0, data.left(256))), hex("06"));
        // Offset 300 lies past the 256 bytes written so far.
        QCOMPARE(sign.askBank(Write(2, 300, "x")), hex("15")); // leaves a gap
        QCOMPARE(sign.askBank(Write(2, 256, data.mid(256))), hex("06"));
        QCOMPARE(sign.askBank(Close(2, data, "A.PRG")), hex("06"));
        QCOMPARE(sign.state.banks[1].data, data);
        QCOMPARE(DecodeFileHeader(sign.state.banks[1].header).Name, QStringLiteral("A.PRG"));

        // A close whose header does not match what was written keeps the old file.
        QCOMPARE(sign.askBank(Open(2, QByteArray(10, 'n'), "B.PRG")), hex("06"));
        QCOMPARE(sign.askBank(Write(2, 0, QByteArray(9, 'n'))), hex("06"));
        // Nine bytes were written but the close header describes ten, so the close is refused.
        QCOMPARE(sign.askBank(Close(2, QByteArray(10, 'n'), "B.PRG")), hex("15"));
        QCOMPARE(sign.state.banks[1].data, data);
        QCOMPARE(sign.askBank(Write(3, 0, "x")), hex("15")); // no file open there
    }

    void blankHeaderErasesTheBank()
    {
        Installation sign;
        // Bank 5 sits at banks[4]. Its file is replaced by an open whose header has no data and a
        // name of spaces.
        sign.state.banks[4] = Bank{BuildFileHeader({5, 1, 1}, QByteArray("x"), 0, "OLD.PRG"), "x"};
        QCOMPARE(sign.askBank("S" + BuildFileHeader({5, 1, 1}, std::nullopt, 0, "    ")), hex("06"));
        // Erasing leaves an empty Bank, and the change is reported through onChange.
        QCOMPARE(sign.state.banks[4], Bank{});
        QVERIFY(sign.changes > 0);
        // An erased bank's header reads 0xFF.
        const QByteArray reply = sign.askBank(QByteArray("R\x04\xFF\xFF\xFF\x01\x00", 7));
        QByteArray header;
        // unpackBankReply pulls the header out of the read reply; all 256 bytes must read 0xFF.
        QVERIFY(unpackBankReply(reply, bankReplyHeader(), header));
        QCOMPARE(header, QByteArray(256, '\xFF'));
    }

    void oversizedFileIsRefusedAtOpen()
    {
        Installation sign;
        QByteArray header = BuildFileHeader({1, 1, 1}, QByteArray(10, 'x'), 0, "BIG.PRG");
        // Header bytes 4 to 7 become 0xFF01 in big-endian order, and the open itself is refused
        // before any data is sent.
        header.replace(4, 4, PutBigEndian(0xFF01, 4));
        QCOMPARE(sign.askBank("S" + header), QByteArray(1, NAK));
    }

    void bootLoaderChecksWhatWasWritten()
    {
        Installation sign;
        // Requests that carry a block go in frameA with that block and the others in frameB, both
        // to address 1.
        const auto ask = [&](const BootRequest& r) {
            return sign.ask(r.withBlock ? frameA(1, r.payload, r.block) : frameB(1, r.payload));
        };
        QCOMPARE(ask(BootRequests::wake()), hex("06"));
        QCOMPARE(ask(BootRequests::eraseSector(5)), hex("06"));
        QCOMPARE(ask(BootRequests::Write(0x3000, hex("01 02 03"))), hex("06"));
        // The written bytes 01 02 03 sum to 6, so the check with 6 passes and the check with 7
        // fails.
        QCOMPARE(ask(BootRequests::check(0x3000, 3, 6)), hex("06"));
        QCOMPARE(ask(BootRequests::check(0x3000, 3, 7)), hex("15"));
        QVERIFY(sign.state.bootLog.contains(QStringLiteral("check 1: ok")));
        // Display 1 sits in its boot loader and passes nothing on; display 2 reaches its module 2
        // once the module was woken.
        QCOMPARE(ask(BootRequests::forModule('2', BootRequests::Write(0xC200, hex("FF")))),
                 QByteArray("none"));
        const auto toDisplay2 = [&](const BootRequest& r) { return sign.ask(frameA(2, r.payload, r.block)); };
        // Module 2 under display 2 stays silent until ledWake reaches display 2.
        QCOMPARE(toDisplay2(BootRequests::forModule('2', BootRequests::Write(0xC200, hex("FF")))),
                 QByteArray("none"));
        QCOMPARE(sign.ask(frameB(2, BootRequests::ledWake().payload)), hex("06"));
        QCOMPARE(toDisplay2(BootRequests::forModule('2', BootRequests::Write(0xC200, hex("FF")))), hex("06"));
        QVERIFY(sign.state.bootLog.contains(QStringLiteral("wake 2.2")));
    }

    // Text line frames get no reply, and stored lines are padded to eight characters.
    void textLinesAndPrograms()
    {
        Installation sign;
        QCOMPARE(sign.ask(textLineFrame("HELLO", 3, false, 1, 1)), QByteArray("none"));
        QCOMPARE(sign.state.lines.value(3), QByteArray("HELLO   "));
        sign.ask(textLineFrame("\xA7PRG12", 1, false, 3, 1));
        QCOMPARE(sign.state.runningBank, 12);
        QVERIFY(!sign.state.lines.contains(1));
        sign.ask(textLineFrame("\xA7PRG99", 1, false, 3, 1));
        QCOMPARE(sign.state.runningBank, 0);
        // The clear code blanks the texts and the pictures shown, and is no text itself.
        sign.state.memoryAreas[2] = "page";
        sign.ask(textLineFrame("1234567890", 0xA0, false, 3, 1));
        QVERIFY(sign.state.lines.isEmpty());
        QVERIFY(!sign.state.memoryAreas.contains(2));
        // The scroll row's stop on the text units' line is no clear.
        sign.ask(textLineFrame("HELLO", 3, false, 1, 1));
        sign.ask(textLineFrame("12345678", 0x90, false, 3, 1));
        QCOMPARE(sign.state.lines.value(3), QByteArray("HELLO   "));
        sign.ask(textLineFrame("1234567890", 0x90, false, 3, 1));
        QVERIFY(!sign.state.lines.contains(3));
    }

    // Line 96 reaches every unit: an empty text sets the brightness level, which dims the face to
    // the level's percentage of the configuration; digits set the scroll speed.
    void brightnessLevelAndScrollSpeed()
    {
        Installation sign;
        SignFace face(lumetra::ledfont::LedFont{});
        // 4096 bytes of 0xFF light every dot, so any dimming changes the picture.
        sign.state.memoryAreas[0] = QByteArray(4096, '\xFF'); // a picture with every dot lit
        const QImage bright = face.picture(sign.state, 0);
        sign.ask(textLineFrame("", 96, false, 1, 1));
        QCOMPARE(sign.state.brightnessLevel, 1);
        sign.ask(textLineFrame("7", 96, false, 1, 1));
        QCOMPARE(sign.state.scrollSpeed, 7);
        QCOMPARE(sign.state.brightnessLevel, 1);
        QVERIFY(!sign.state.lines.contains(96));
        // Level 1 is 40 % by default: every lit dot is darker than at level 3.
        const QImage dim = face.picture(sign.state, 0);
        QCOMPARE(dim.size(), bright.size());
        QVERIFY(dim != bright);
    }

    // The row, column and line tests show on the face until the next text.
    void testsShowOnTheFace()
    {
        Installation sign;
        sign.state.configuration = sign.units.defaultConfiguration();
        SignFace face(lumetra::ledfont::LedFont{});
        // A dot counts as lit when the face rendered at time 0 is black there.
        const auto lit = [&](int x, int y) {
            return face.render(sign.state, 0).pixel(x, y) == qRgb(0, 0, 0);
        };
        // T3 with 0x80|4 lights row 4 across both displays, at x 10, 95 and 100, and no other row.
        sign.ask(frameB(17, QByteArray("T3") + char(0x80 | 4)));
        QVERIFY(lit(10, 4) && lit(95, 4) && lit(100, 4));
        QVERIFY(!lit(10, 5));
        // T4 with 0x80|9 lights column 9 of each display, at x 9 and 96 + 9, from top to bottom,
        // and replaces the row test.
        sign.ask(frameB(17, QByteArray("T4") + char(0x80 | 9)));
        QVERIFY(lit(9, 0) && lit(9, 15) && lit(96 + 9, 7));
        QVERIFY(!lit(10, 4));
        // T2 lights every dot until the next text arrives.
        sign.ask(frameB(17, "T2 "));
        QVERIFY(lit(0, 0) && lit(50, 12));
        sign.ask(textLineFrame("HI", 1, false, 3, 1));
        QVERIFY(!lit(50, 12));
    }

    void faults()
    {
        FaultOptions silent;
        silent.silentAddresses = {17};
        // A silenced address drops every answer there, while display 1 still answers with a frame
        // starting 0x04.
        QCOMPARE(Installation(silent).ask(frameB(17, "OR")), QByteArray("none"));
        QCOMPARE(Installation(silent).ask(frameA(1, "I", {})).left(1), hex("04"));

        FaultOptions corrupt;
        corrupt.corruptCheck = true;
        QByteArray data;
        // A spoiled check makes the data reply fail ExtractData.
        QVERIFY(!ExtractData(Installation(corrupt).ask(frameB(17, "OR")), data, 128));
        QCOMPARE(Installation(corrupt).ask(frameB(32, "H")),
                 hex("06")); // a status byte has no check to spoil

        FaultOptions lossy;
        lossy.dropProbability = 0.5;
        lossy.seed = 42;
        // Two installations with the same seed and drop probability lose the same replies; with
        // this seed the 40 tries include both lost and answered ones.
        Installation first(lossy), second(lossy);
        QList<bool> a, b;
        for (int i = 0; i < 40; ++i) {
            a.append(first.ask(frameB(32, "H")) == "none");
            b.append(second.ask(frameB(32, "H")) == "none");
        }
        QCOMPARE(a, b); // the same seed loses the same answers
        QVERIFY(a.contains(true) && a.contains(false));

        FaultOptions refusing;
        refusing.openAnswer = FaultOptions::OpenAnswer::NothingToSend;
        // The refusing open answer replaces the usual reply with the NothingToSend byte.
        QCOMPARE(Installation(refusing).askBank(Open(1, "x", "A.PRG")), QByteArray(1, NothingToSend));
    }

    void stateFolderKeepsWhatTheSignStores()
    {
        QTemporaryDir dir;
        SignState state;
        state.configuration = SignUnits{}.defaultConfiguration();
        state.memoryAreas[7] = "names";
        state.banks[15] = Bank{BuildFileHeader({16, 1, 1}, QByteArray("p"), 0, "P.PRG"), "p"};
        QString error;
        // Saves into a folder under the temporary directory, and prints the error text if saving
        // fails.
        QVERIFY2(SignStateStore(dir.filePath("state")).save(state, &error), qPrintable(error));
        SignState loaded;
        // A fresh store on the same path loads into an empty state, which must then hold the same
        // configuration, memory areas and banks.
        SignStateStore(dir.filePath("state")).load(loaded);
        QCOMPARE(loaded.configuration, state.configuration);
        QCOMPARE(loaded.memoryAreas, state.memoryAreas);
        QCOMPARE(loaded.banks, state.banks);
    }

    void viewShowsEachCellByItsLine()
    {
        SignUnits units;
        units.displays = 4;
        SignState state;
        state.configuration = units.defaultConfiguration();
        state.lines[5] = "FIVE    ";
        state.lines[130] = "scrolling";
        state.runningBank = 3;
        const QString view = renderSign(state);
        QVERIFY2(view.startsWith(QStringLiteral("sign: 2 x 2 displays\n")), qPrintable(view));
        QVERIFY(view.contains(QStringLiteral("display 2 (row 1, column 2)\n  |FIVE    |        |")));
        QVERIFY(view.contains(QStringLiteral("display 4 (row 2, column 2)")));
        QVERIFY(!view.contains(QStringLiteral("|   --   |"))); // no place without a display
        QVERIFY(view.contains(QStringLiteral("row 130: \"scrolling\"")));
        QVERIFY(view.contains(QStringLiteral("running: bank 3")));
    }

    void fieldsAreFilledInByTheSign()
    {
        SignState state;
        state.temperature = -3;
        state.humidity = 61;
        // Field codes are replaced by values from the state, such as temperature, humidity, time
        // and date, while plain text passes through unchanged.
        QCOMPARE(shownText(state, "\xA7OE"), QStringLiteral(" -3\u00B0C"));
        QCOMPARE(shownText(state, "\xA7OH"), QStringLiteral(" RH61%"));
        QCOMPARE(shownText(state, "\xA7O4").size(), 8);
        QVERIFY(QTime::fromString(shownText(state, "\xA7O4"), QStringLiteral("hh:mm:ss")).isValid());
        QVERIFY(QDate::fromString(shownText(state, "\xA7OB"), QStringLiteral("dd/MM/yy")).isValid());
        QCOMPARE(shownText(state, QByteArray("\xA7OR\x80km  ")), QStringLiteral("  51km  "));
        QCOMPARE(shownText(state, "plain"), QStringLiteral("plain"));
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("defaults") << QStringList{} << QString();
        QTest::newRow("everything") << QStringList{"--lan",     "0.0.0.0:4001", "--pty",
                                                   "/tmp/link", "--power",      "4",
                                                   "--baud",    "9600",         "--silent",
                                                   "17",        "--silent",     "bank",
                                                   "--drop",    "0.25",         "--open-answer",
                                                   "refuse"}
                                    << QString();
        // --pty may come without a link path when another option follows it.
        QTest::newRow("pty without link, then an option") << QStringList{"--pty", "--show"} << QString();
        // Each error row expects this exact message and a false return.
        QTest::newRow("too many power boxes")
            << QStringList{"--power", "5"} << "--power takes a whole number from 0 to 4";
        QTest::newRow("missing value") << QStringList{"--baud"} << "--baud needs a value";
        QTest::newRow("bad port") << QStringList{"--lan", "host:99999"}
                                  << "--lan takes [HOST:]PORT with a port from 0 to 65535";
        QTest::newRow("bad probability")
            << QStringList{"--drop", "2"} << "--drop takes a probability from 0 to 1";
        QTest::newRow("unknown") << QStringList{"--frob"} << "unknown option --frob";
        // One message covers every bad layout: more than 3 columns, more than ten displays, or no
        // COLUMNSxROWS form.
        const QString layout =
            QStringLiteral("--layout takes COLUMNSxROWS: 1 to 3 columns, 1 to 5 rows, at most 10 displays");
        QTest::newRow("layout too wide") << QStringList{"--layout", "4x1"} << layout;
        // 3 x 4 makes 12 displays, above the limit of 10.
        QTest::newRow("layout of 12") << QStringList{"--layout", "3x4"} << layout;
        QTest::newRow("layout not a grid") << QStringList{"--layout", "2"} << layout;
    }

    // The layout a sign starts with holds exactly its displays, as the window reads it back.
    void startingLayoutIsAWholeGrid_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("shape");
        QTest::newRow("default") << QStringList{} << "2 x 1";
        QTest::newRow("1") << QStringList{"--displays", "1"} << "1 x 1";
        QTest::newRow("4") << QStringList{"--displays", "4"} << "2 x 2";
        QTest::newRow("5") << QStringList{"--displays", "5"} << "1 x 5";
        QTest::newRow("6") << QStringList{"--displays", "6"} << "3 x 2";
        // Seven displays fit no full grid of at most 3 columns and 5 rows, so a 3 x 3 grid holds
        // them.
        QTest::newRow("7: no whole grid") << QStringList{"--displays", "7"} << "3 x 3";
        QTest::newRow("10") << QStringList{"--displays", "10"} << "2 x 5";
        QTest::newRow("layout 1x4") << QStringList{"--layout", "1x4"} << "1 x 4";
        // A later --displays overrides --layout, so three displays become 3 x 1.
        QTest::newRow("layout then displays") << QStringList{"--layout", "1x4", "--displays", "3"} << "3 x 1";
    }
    void startingLayoutIsAWholeGrid()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, shape);
        SignOptions options;
        QString error;
        bool help = false;
        // The shape is read back from the encoded default configuration.
        QVERIFY2(parseSignOptions(arguments, options, error, help), qPrintable(error));
        const ConfigurationRecord layout = DecodeConfiguration(options.units.defaultConfiguration());
        QCOMPARE(QStringLiteral("%1 x %2").arg(layout.Columns).arg(layout.Rows), shape);
    }
    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        SignOptions options;
        QString message;
        bool help = false;
        // Parsing succeeds exactly when the row expects no message.
        QCOMPARE(parseSignOptions(arguments, options, message, help), error.isEmpty());
        QCOMPARE(message, error);
        // With no arguments, the LAN listener is on at port 0.
        if (arguments.isEmpty()) {
            QVERIFY(options.lan);
            QCOMPARE(options.lanPort, quint16(0));
        }
        // Only the everything row has more than ten arguments.
        if (arguments.size() > 10) {
            QCOMPARE(options.lanHost, QStringLiteral("0.0.0.0"));
            QCOMPARE(options.ptyLink, QStringLiteral("/tmp/link"));
            // --silent bank adds FaultOptions::BankUnit next to address 17.
            QCOMPARE(options.faults.silentAddresses, (QSet<int>{17, FaultOptions::BankUnit}));
            // At 9600 baud a byte takes 10000 / 9600, about 1.04 ms.
            QCOMPARE(options.byteMs(), 10000.0 / 9600);
        }
    }
};

QTEST_GUILESS_MAIN(TestSignResponder)
#include "tst_signresponder.moc"
