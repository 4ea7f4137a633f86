// The simulated sign playing stored programs, on phases given by the test.

#include "bankheader.h"
#include "faceview.h"
#include "fingerprintfont.h"
#include "programbytes.h"
#include "programplayer.h"
#include "signunits.h"
#include "unitresponder.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::sim;
using namespace lumetra::testing;

// Registers QList<QPoint> with the meta-type system so it can be used as a QTest data column
// below.
Q_DECLARE_METATYPE(QList<QPoint>)

namespace {

constexpr qint64 StartedAt = 10000; // the face's phase when the program was started

// Step 1, 2 s, clears the display: HELLO on line 1 (the first cell). Step 2, 3 s once in, keeps
// what step 1 left: two lit pixels on row 12, scrolling in from the right at speed 4 (48 pixels a
// second: 4 s across the 192 pixels).
QByteArray twoStepProgram()
{
    // The text payload is a 13-byte field record plus a zero byte. The image file is 62 + 24 × 16
    // = 446 bytes, so the two steps come to 22 + 454 = 476 bytes and programBytes adds no padding.
    return programBytes(stepRecord('A', 2, 0, 3, true, fieldRecord(1, "HELLO") + '\0') +
                        stepRecord('B', 3, 1, 4, false, storedBitmap({192, 16}, {{0, 12}, {100, 12}})));
}

// Bank numbers count from 1: banks[0] is bank 1, the bank runningBank selects here. The header's
// default 2 × 1 size matches the two-display configuration; any other size is refused as "other
// size".
SignState playingState(const QByteArray& program, QSize builtFor = {2, 1})
{
    SignState state;
    state.configuration = twoDisplaysConfiguration();
    state.banks[0] = {
        device::BuildFileHeader({1, builtFor.width(), builtFor.height()}, program, 0, "SHOW.PRG"), program};
    state.runningBank = 1;
    state.programStartMs = StartedAt;
    return state;
}

// Lit pixels are black in the rendered bitmap. They are collected row by row, left to right, so
// expected lists must be ordered by y and then by x.
QList<QPoint> litPixels(const QImage& bitmap, const QRect& area)
{
    QList<QPoint> lit;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (bitmap.pixel(x, y) == qRgb(0, 0, 0))
                lit << QPoint(x, y);
    return lit;
}

} // namespace

// One face serves every slot, because render and nextChangeMs take the state and the phase as
// arguments.
class TstProgramPlayer : public QObject {
    Q_OBJECT
    const SignFace face{fingerprintFont()};

private slots:
    // The loop lasts 9000 ms: step 1 runs from 0 to 2000 ms, and step 2 scrolls for 4000 ms and
    // then holds for 3000 ms.
    void playsItsStepsInALoop_data()
    {
        QTest::addColumn<qint64>("programMs");
        QTest::addColumn<QByteArray>("firstCell");
        QTest::addColumn<QList<QPoint>>("litOnRow12");
        QTest::addColumn<qint64>("nextChange");
        QTest::newRow("inside step 1")
            << qint64(1000) << QByteArray("HELLO   ") << QList<QPoint>{} << qint64(1000);
        // 1 s into the scroll: 48 pixels in, the picture's left edge 144 pixels from the left.
        QTest::newRow("scrolling in")
            << qint64(3000) << QByteArray("HELLO   ") << QList<QPoint>{{144, 12}} << qint64(40);
        // The scroll ends at 6000 ms, and step 2 ends at 9000 ms, so the next change is 2500 ms
        // away. HELLO is still shown because step 2 does not clear.
        QTest::newRow("come in, over step 1")
            << qint64(6500) << QByteArray("HELLO   ") << QList<QPoint>{{0, 12}, {100, 12}} << qint64(2500);
        // At 9500 ms, step 1 is 500 ms in and has cleared row 12; it ends 1500 ms later.
        QTest::newRow("round again, cleared")
            << qint64(9500) << QByteArray("HELLO   ") << QList<QPoint>{} << qint64(1500);
        // 14000 ms is 3000 ms into step 2: 144 pixels are in, so the left edge is at 48 and the
        // pixel at x = 100 lands at 148.
        QTest::newRow("second round scrolling") << qint64(9000 + 5000) << QByteArray("HELLO   ")
                                                << QList<QPoint>{{48, 12}, {148, 12}} << qint64(40);
    }
    void playsItsStepsInALoop()
    {
        QFETCH(qint64, programMs);
        QFETCH(QByteArray, firstCell);
        QFETCH(QList<QPoint>, litOnRow12);
        QFETCH(qint64, nextChange);
        const SignState state = playingState(twoStepProgram());
        // The phase is absolute; the program measures its time from programStartMs, so the row's
        // offset is added to StartedAt.
        const QImage bitmap = face.render(state, StartedAt + programMs);
        QCOMPARE(textAt(bitmap, 0, 0, 8), firstCell);
        QCOMPARE(litPixels(bitmap, QRect(0, 12, 192, 1)), litOnRow12);
        QCOMPARE(face.nextChangeMs(state, StartedAt + programMs), nextChange);
    }

    void imagesComeInFromTheirSide_data()
    {
        QTest::addColumn<int>("effect");
        QTest::addColumn<qint64>("programMs");
        QTest::addColumn<QPoint>("lit");
        // Speed 5 moves 60 pixels a second: 190 of 192 pixels after 3167 ms, 14 of 16 after 234 ms.
        QTest::newRow("immediate") << 0 << qint64(0) << QPoint(100, 8);
        QTest::newRow("from the right") << 1 << qint64(3167) << QPoint(102, 8);
        QTest::newRow("from the left") << 2 << qint64(3167) << QPoint(98, 8);
        QTest::newRow("from the bottom") << 3 << qint64(234) << QPoint(100, 10);
        QTest::newRow("from the top") << 4 << qint64(234) << QPoint(100, 6);
        // 267 ms at 60 pixels a second is 16 rows, so the picture is fully in and the pixel sits
        // on its own row 8.
        QTest::newRow("in place once in") << 4 << qint64(267) << QPoint(100, 8);
    }
    void imagesComeInFromTheirSide()
    {
        QFETCH(int, effect);
        QFETCH(qint64, programMs);
        QFETCH(QPoint, lit);
        const SignState state = playingState(
            programBytes(stepRecord('B', 1, effect, 5, true, storedBitmap({192, 16}, {{100, 8}}))));
        const QImage bitmap = face.render(state, StartedAt + programMs);
        QCOMPARE(litPixels(bitmap, bitmap.rect()), QList<QPoint>{lit});
    }

    // "§PRG" + bank plays from the first step at the phase it arrives; "§PRG99" gives the face back.
    void startAndStop()
    {
        SignUnits units;
        SignState state = playingState(twoStepProgram());
        state.runningBank = 0;
        state.lines[5] = "LEFT";
        qint64 now = 4000;
        UnitResponder responder(units, state);
        responder.setPhaseSource([&now] { return now; });
        const QImage before = face.render(state, now);
        QCOMPARE(textAt(before, 96, 0, 4), QByteArray("LEFT"));
        QVERIFY(!face.animated(state));

        responder.takeTextLine(1, "\xA7PRG1   ");
        QCOMPARE(state.programStartMs, now);
        QVERIFY(face.animated(state));
        const QImage playing = face.render(state, now + 500);
        QCOMPARE(textAt(playing, 0, 0, 5), QByteArray("HELLO"));
        QCOMPARE(glyphAt(playing, 96, 0), -1); // the program's face, not the lines'
        // Playback depends only on the time since the start, so 6000 ms after this start matches
        // 6000 ms after StartedAt.
        QCOMPARE(face.render(state, now + 2000 + 4000),
                 face.render(playingState(twoStepProgram()), StartedAt + 2000 + 4000));

        now = 20000;
        responder.takeTextLine(1, "\xA7PRG99  ");
        QCOMPARE(state.runningBank, 0);
        // After bank 99 stops the program, the face goes back to the lines, including LEFT,
        // exactly as before.
        QCOMPARE(face.render(state, now), before);
        QVERIFY(!face.animated(state));
    }

    void banksThatCannotBePlayed_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("bank");
        QTest::addColumn<QByteArray>("notice");
        const QByteArray program = twoStepProgram();
        QTest::newRow("built for 3 x 2") << device::BuildFileHeader({1, 3, 2}, program, 0, "BIG.PRG")
                                         << program << 1 << QByteArray("bank 1: other size");
        QTest::newRow("built for 1 x 1") << device::BuildFileHeader({1, 1, 1}, program, 0, "SMALL.PRG")
                                         << program << 1 << QByteArray("bank 1: other size");
        // A header of all 0xFF bytes with no data counts as an empty bank.
        QTest::newRow("erased") << QByteArray(256, '\xFF') << QByteArray() << 1
                                << QByteArray("bank 1: empty");
        // 300 bytes that hold no step record also count as empty, even though the header has the
        // right size.
        QTest::newRow("no step in it") << device::BuildFileHeader({1, 2, 1}, QByteArray(300, 'x'), 0, "X.PRG")
                                       << QByteArray(300, 'x') << 1 << QByteArray("bank 1: empty");
        QTest::newRow("no such bank")
            << QByteArray(256, '\xFF') << QByteArray() << 40 << QByteArray("bank 40: empty");
    }
    void banksThatCannotBePlayed()
    {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, data);
        QFETCH(int, bank);
        QFETCH(QByteArray, notice);
        // The program is run from bank 1 here, and the case's header then replaces bank 1's
        // header; only bank 40 lies outside the set banks.
        SignState state = playingState(data);
        state.banks[0] = {header, data};
        state.runningBank = bank;
        state.lines[3] = "KEPT";
        // At 6500 ms, a playing program would light two pixels on row 12, so an empty row shows
        // that nothing plays.
        const QImage bitmap = face.render(state, StartedAt + 6500);
        // The lines stay as they were sent, the top row says why nothing plays.
        QCOMPARE(textAt(bitmap, 0, 0, int(notice.size())), notice);
        QCOMPARE(textAt(bitmap, 0, 8, 4), QByteArray("KEPT"));
        QVERIFY(litPixels(bitmap, QRect(0, 12, 192, 1)).isEmpty());
        QVERIFY(!face.animated(state));
    }

    // On a sign one display wide the line does not fit: it runs like a scrolling row.
    void aLongNoticeRuns()
    {
        device::ConfigurationRecord narrow;
        narrow.Columns = 1;
        narrow.Rows = 1;
        SignState state = playingState(twoStepProgram());
        state.configuration = device::EncodeConfiguration(narrow);
        // The program is built for 2 × 1, so this 1 × 1 sign shows the "other size" notice. The
        // notice does not fit in 96 pixels and scrolls.
        QCOMPARE(face.nextChangeMs(state, StartedAt), qint64(SignFace::ScrollFrameMs));
        // The notice enters at the right edge, x = 96, and after 60 scroll steps of the face's
        // phase it has moved 60 pixels left, to x = 36.
        QCOMPARE(textAt(face.render(state, 60 * SignFace::ScrollStepMs), 96 - 60, 0, 10),
                 QByteArray("bank 1: ot"));
    }

    void theStepAreaShowsItsPage_data()
    {
        QTest::addColumn<QByteArray>("memory");
        QTest::addColumn<QList<QPoint>>("lit");
        // Rows of 192 pixels are 24 bytes: the first pixel of the top row, the last of the second.
        QByteArray rows(2 * 24, '\0');
        rows[0] = char(0x80);
        rows[24 + 23] = char(0x01);
        // The area holds a step header and then the raw rows, top row first, with the high bit as
        // the leftmost pixel. There is no bitmap file in it.
        const QByteArray header = QByteArray("B\x00\x05"
                                             "03\x01",
                                             6);
        // Length 0x38 is 56, which is more than the 48 row bytes present, so both pixels are
        // drawn.
        QTest::newRow("page") << header + QByteArray("\x00\x38", 2) + rows << QList<QPoint>{{0, 0}, {191, 1}};
        // Length 0x20 is 32 bytes: all 24 bytes of row 0 and 8 bytes of row 1. Byte 47, which
        // holds (191, 1), lies beyond it.
        QTest::newRow("as long as its header says")
            << header + QByteArray("\x00\x20", 2) + rows << QList<QPoint>{{0, 0}};
        QTest::newRow("not an image step")
            << "A" + header.mid(1) + QByteArray("\x00\x38", 2) + rows << QList<QPoint>{};
        // Five bytes stop before the length field, so nothing is drawn.
        QTest::newRow("header alone") << header.left(5) << QList<QPoint>{};
    }
    void theStepAreaShowsItsPage()
    {
        QFETCH(QByteArray, memory);
        QFETCH(QList<QPoint>, lit);
        SignState state;
        state.configuration = twoDisplaysConfiguration();
        state.memoryAreas[2] = memory;
        state.lines[8] = "UNDER";
        const QImage bitmap = face.render(state, 0);
        QCOMPARE(litPixels(bitmap, QRect(0, 0, 192, 2)), lit);
        QCOMPARE(textAt(bitmap, 144, 8, 5), QByteArray("UNDER"));
    }

    // The face file shows the program as it plays.
    void theFaceFileShowsTheProgram()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("face.png");
        const SignState state = playingState(twoStepProgram());
        qint64 now = StartedAt + 1000;
        // The view writes the picture to the file when it is built and again on each changed(),
        // using the phase from the lambda at that moment.
        FaceView view(
            state, fingerprintFont(), [&now] { return now; }, path, false);
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32),
                 face.picture(state, now).convertToFormat(QImage::Format_RGB32));
        now = StartedAt + 3000;
        view.changed();
        const QImage scrolling = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(scrolling, face.picture(state, now).convertToFormat(QImage::Format_RGB32));
        // At 3000 ms the image is scrolling in, so the picture differs from the one at 1000 ms.
        // This shows the file was rewritten.
        QVERIFY(scrolling != face.picture(state, StartedAt + 1000).convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_GUILESS_MAIN(TstProgramPlayer)
#include "tst_programplayer.moc"
