// The sign's reader of stored programs: byte tables, a round trip through the PC's builder, and
// junk.

#include "bankheader.h"
#include "programbytes.h"
#include "programimage.h"
#include "programplayer.h"
#include "storedprogram.h"
#include "systemlayout.h"

#include "fingerprintfont.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::sim;
using namespace lumetra::testing;

namespace {

// The steps in a few words: kind, seconds, effect, speed, clear, then the text lines ("*" blinks,
// "/2" double size) or the picture's size and lit pixels.
QStringList describe(const QList<StoredStep>& steps)
{
    QStringList out;
    for (const StoredStep& step : steps) {
        // A is a text step and B an image step; then come seconds, effect, speed and whether the
        // previous step is cleared.
        QString text = QStringLiteral("%1 %2s e%3 s%4 %5")
                           .arg(step.kind == StoredStep::Kind::Text ? "A" : "B")
                           .arg(step.seconds)
                           .arg(step.effect)
                           .arg(step.speed)
                           .arg(step.clearPrevious ? "clear" : "keep");
        for (auto it = step.lines.cbegin(); it != step.lines.cend(); ++it)
            text += QStringLiteral(" %1%2%3=%4")
                        .arg(it.key())
                        .arg(step.lineStyles.value(it.key()).blink ? "*" : "")
                        .arg(step.lineStyles.value(it.key()).height == 2 ? "/2" : "")
                        .arg(QString::fromLatin1(it.value()));
        // Image steps are decoded to a QImage, and each black pixel is listed, rows from top to
        // bottom.
        if (step.kind == StoredStep::Kind::Image) {
            const QImage picture = StoredProgram::Picture(step.bitmap);
            text += QStringLiteral(" %1x%2").arg(picture.width()).arg(picture.height());
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (picture.pixel(x, y) == qRgb(0, 0, 0))
                        text += QStringLiteral(" (%1,%2)").arg(x).arg(y);
        }
        out << text;
    }
    return out;
}

const QByteArray Hello =
    stepRecord('A', 300, 0, 3, true,
               fieldRecord(3, "HELLO") + fieldRecord(12, "ON", true) + scrollRecord(1, 2, "RUN") + '\0');
const QByteArray Logo = stepRecord('B', 2, 4, 9, false, storedBitmap({10, 2}, {{0, 0}, {9, 1}}));
// Field texts read back padded to eight characters, so HELLO gains three spaces before the
// separator, while the scroll text RUN stays as given.
const QString HelloText = QStringLiteral("A 300s e0 s3 clear 3=HELLO    12*=ON       129/2=RUN");
// Only the two set pixels, at opposite corners of the 10 by 2 bitmap, are listed.
const QString LogoText = QStringLiteral("B 2s e4 s9 keep 10x2 (0,0) (9,1)");

} // namespace

class TstStoredProgram : public QObject {
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QStringList>("steps");
        // programBytes wraps step records into a program image. The rows check what the reader
        // keeps, corrects or drops.
        QTest::newRow("text and image") << programBytes(Hello + Logo) << QStringList{HelloText, LogoText};
        QTest::newRow("nothing but padding") << programBytes({}) << QStringList{};
        QTest::newRow("a page without lines")
            << programBytes(stepRecord('A', 0, 0, 1, false, "\0")) << QStringList{"A 0s e0 s1 keep"};
        QTest::newRow("line 40, zero speed")
            << programBytes(stepRecord('A', 1, 0, 0, false, fieldRecord(40, "X") + '\0'))
            << QStringList{"A 1s e0 s1 keep 40=X       "};
        QTest::newRow("unknown effect comes in at once")
            << programBytes(stepRecord('B', 1, 7, 3, true, storedBitmap({1, 1}, {})))
            << QStringList{"B 1s e0 s3 clear 1x1"};
        // A step whose length runs past the end is dropped, and the steps before it stay.
        QTest::newRow("length past the end") << Hello + Logo.left(Logo.size() - 1) << QStringList{HelloText};
        QTest::newRow("unknown kind")
            << programBytes(Hello + stepRecord('C', 1, 0, 1, false, {}) + Logo) << QStringList{HelloText};
        QTest::newRow("header cut short") << Hello + Logo.left(7) << QStringList{HelloText};
        // A broken bitmap ends reading even with good steps after it, so nothing is read.
        QTest::newRow("image that is no bitmap")
            << programBytes(stepRecord('B', 1, 0, 1, false, "BM junk") + Hello) << QStringList{};
        QTest::newRow("24-bit bitmap")
            << programBytes(stepRecord('B', 1, 0, 1, false, storedBitmap({1, 1}, {}).replace(28, 1, "\x18")))
            << QStringList{};
        QTest::newRow("pixels past the file")
            << programBytes(stepRecord('B', 1, 0, 1, false, storedBitmap({40, 3}, {}).chopped(1)) + Hello)
            << QStringList{};
        QTest::newRow("text that is no record")
            << programBytes(stepRecord('A', 1, 0, 1, false, "HELLO\x0A") + Logo) << QStringList{};
    }
    void reads()
    {
        QFETCH(QByteArray, image);
        QFETCH(QStringList, steps);
        QCOMPARE(describe(StoredProgram(image).steps()), steps);
    }

    // The PC's builder and the sign's reader agree on every byte.
    void readsWhatThePcBuilds()
    {
        QTemporaryDir dir;
        config::SystemLayout layout;
        layout.SetRowCount(1);
        layout.AutoNumberLines(config::SystemLayout::LeftToRight);
        // The line number the builder gave to cell 2 of slot(1, 0); the expected text uses it.
        const int line = layout.slot(1, 0).CellLine[2];
        QVERIFY(line > 0);
        const auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write("page.txt", "\xA7L1_0_2=\xA7"
                                  "BLATE\xA7"
                                  "B\r\n\xA7S129=\xA7H2\xA7TWelcome\r\n"));
        // A mono image with index 0 black and 1 white: fill(1) whitens it, then three pixels are
        // set black.
        QImage page(192, 16, QImage::Format_Mono);
        page.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        page.fill(1);
        page.setPixel(0, 0, 0);
        page.setPixel(191, 15, 0);
        page.setPixel(100, 3, 0);
        QVERIFY(page.save(dir.filePath("logo.bmp"), "BMP"));
        // The expected steps show how the entry fields map: C gives the seconds, E clear or keep,
        // M the effect and S the speed.
        QVERIFY(write("SHOW.prg", "page.txt/C7/E1/M0/S2\r\nlogo.bmp/C0/E0/M3/S8\r\n"));

        programs::ProgramImage builder(dir.path(), layout);
        QByteArray image;
        QString error;
        QVERIFY2(builder.BuildProgramImage("SHOW.prg", image, error), qPrintable(error));
        QCOMPARE(describe(StoredProgram(image).steps()),
                 (QStringList{QStringLiteral("A 7s e0 s2 clear %1*=LATE     129/2=Welcome").arg(line),
                              "B 0s e3 s8 keep 192x16 (0,0) (100,3) (191,15)"}));
    }

    // Random bytes and damaged programs: the reader ends, keeps to the bytes it was given, and a
    // cut image reads as the steps before the cut; the player draws whatever was read.
    void junkIsReadSafely()
    {
        // A fixed seed makes every round repeatable, and a failing round prints its number.
        QRandomGenerator random(7);
        const QByteArray good = programBytes(
            Hello + Logo + stepRecord('B', 0, 1, 5, true, storedBitmap({192, 16}, {{3, 3}})) + Hello);
        const QStringList goodSteps = describe(StoredProgram(good).steps());
        QCOMPARE(goodSteps.size(), 4);
        const SignFace face{fingerprintFont()};
        SignState state;
        state.configuration = twoDisplaysConfiguration();
        state.runningBank = 1;
        state.banks[0].header = device::BuildFileHeader({1, 2, 1}, {}, 0, "JUNK.PRG");
        for (int round = 0; round < 3000; ++round) {
            QByteArray image = good;
            // Every third round is random bytes, 1 to 399 long, starting with A or B. The other
            // rounds flip one to five bytes of the good program.
            if (round % 3 == 0) {
                image = QByteArray(random.bounded(1, 400), '\0');
                for (char& c : image)
                    c = char(random.bounded(256));
                image[0] = "AB"[random.bounded(2)];
            } else {
                for (int flips = random.bounded(1, 6); flips > 0; --flips)
                    image[random.bounded(image.size())] = char(random.bounded(256));
            }
            const QList<StoredStep> steps = StoredProgram(image).steps();
            // Each step takes at least a header, so there can be no more steps than whole headers
            // in the image.
            QVERIFY(steps.size() <= image.size() / StoredProgram::HeaderSize);
            const qsizetype cut = random.bounded(image.size() + 1);
            const QStringList whole = describe(steps);
            // Reading a prefix must give the first steps of the whole read, never different ones.
            const QStringList before = describe(StoredProgram(image.left(cut)).steps());
            QVERIFY2(before == whole.first(before.size()), qPrintable(QString::number(round)));
            // Every tenth round the image plays as bank 1, stored at banks[0]. A frame must still
            // be 192 by 16, and the next change must never be 0.
            if (round % 10 == 0) {
                state.banks[0].data = image;
                const ProgramPlayer player(face, state);
                const qint64 at = random.bounded(1000000);
                QCOMPARE(player.frame(at).size(), QSize(192, 16));
                QVERIFY(player.nextChangeMs(at) != 0);
            }
        }
        // The cut check also holds for the good program, cut anywhere.
        for (qsizetype cut = 0; cut <= good.size(); cut += 7)
            QVERIFY(goodSteps.mid(0, describe(StoredProgram(good.left(cut)).steps()).size()) ==
                    describe(StoredProgram(good.left(cut)).steps()));
    }

    void tenThousandTinyStepsPlay()
    {
        QByteArray image;
        // 10000 text steps of 0 seconds and speed 9, each with no fields.
        for (int i = 0; i < 10000; ++i)
            image += stepRecord('A', 0, 0, 9, false, QByteArray(1, '\0'));
        QCOMPARE(StoredProgram(image).steps().size(), 10000);
        const SignFace face{fingerprintFont()};
        SignState state;
        state.configuration = twoDisplaysConfiguration();
        // Running bank 2 is stored at banks[1].
        state.runningBank = 2;
        state.banks[1] = {device::BuildFileHeader({2, 2, 1}, image, 0, "TINY.PRG"), image};
        const ProgramPlayer player(face, state);
        QVERIFY(player.plays());
        // Each step of 0 seconds stands for the shortest showing; the loop comes round again.
        const qint64 loop = 10000LL * ProgramPlayer::ZeroTimeShowMs;
        // At loop + 3 Z + 40, with Z the zero-time showing, the player is 40 ms into the fourth
        // step of the second pass, so the next change comes Z - 40 ms later.
        QCOMPARE(player.nextChangeMs(loop + 3 * ProgramPlayer::ZeroTimeShowMs + 40),
                 qint64(ProgramPlayer::ZeroTimeShowMs - 40));
        // These steps have no lines, so the frame is the blank face.
        QCOMPARE(player.frame(loop * 2 + 12345), face.blank(state));
    }
};

QTEST_GUILESS_MAIN(TstStoredProgram)
#include "tst_storedprogram.moc"
