// The program-file readers and the program image builder on damaged and hostile files: random
// bytes, mutations of good programs, absurd values, huge and broken pages. A fixed seed keeps every
// run the same.

#include "programfile.h"
#include "programimage.h"
#include "programsender.h"
#include "systemlayout.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace lumetra;
using namespace lumetra::programs;

namespace {

// True only for a non-empty string of ASCII digits, so both "" and "-1" fail.
bool allDigits(const QString& text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Well-formed step lines for mutated() to start from. The last line names P.prg, the very file
// build() writes, so some inputs hold a step naming the program itself.
const QByteArrayList GoodLines{"a.txt/C5/E1/M0/S3", "logo.bmp/C12/E0/M2/S9", "b.txt/C300/E0/M0/S1",
                               "P.prg/C1/E1/M0/S3"};
// Bytes that matter to the readers, more often than chance would give them.
const QByteArray Interesting("/CEMS0123456789 \t\r\n\xA7.txtbmp", 30);

// Each byte is, with even odds, either one of the Interesting bytes or any of the 256 values.
QByteArray randomBytes(QRandomGenerator& random, int size)
{
    QByteArray bytes(size, '\0');
    for (char& b : bytes)
        b = random.bounded(2) ? Interesting[random.bounded(int(Interesting.size()))]
                              : char(random.bounded(256));
    return bytes;
}

// Joins 1 to 7 good lines, since bounded excludes its upper limit. It then makes 1 to 5 edits at
// random places: overwrite one byte with an Interesting one, cut 1 to 5 bytes, or insert 1 to 5
// random bytes. The edits stop once nothing is left.
QByteArray mutated(QRandomGenerator& random)
{
    QByteArray program;
    const int lines = random.bounded(1, 8);
    for (int i = 0; i < lines; ++i)
        program += GoodLines[random.bounded(int(GoodLines.size()))] + "\r\n";
    const int edits = random.bounded(1, 6);
    for (int i = 0; i < edits && !program.isEmpty(); ++i) {
        const int at = random.bounded(int(program.size()));
        switch (random.bounded(3)) {
        case 0:
            program[at] = Interesting[random.bounded(int(Interesting.size()))];
            break;
        case 1:
            program.remove(at, random.bounded(1, 6));
            break;
        default:
            program.insert(at, randomBytes(random, random.bounded(1, 6)));
            break;
        }
    }
    return program;
}

// Walks the step records of an image: each an 8-byte header whose last two bytes count its
// payload, one after the other, zeros after the last. False when the image does not read so.
bool recordsHold(const QByteArray& image, int steps)
{
    qsizetype at = 0;
    for (int i = 0; i < steps; ++i) {
        // A record must start with 'A' or 'B'. With header bytes 6 and 7 of 0x00 and 0x01, as for
        // a text page of no lines, the next record starts at 0 + 8 + 1 = 9.
        if (at + 8 > image.size() || (image[at] != 'A' && image[at] != 'B'))
            return false;
        at += 8 + ((quint8(image[at + 6]) << 8) | quint8(image[at + 7]));
    }
    // The last record may end exactly at the image's end, leaving no zeros to check.
    if (at > image.size())
        return false;
    return std::all_of(image.begin() + at, image.end(), [](char c) { return c == '\0'; });
}

} // namespace

// The temporary folder and the layout live as long as the test object. So the pages written in
// initTestCase serve every test, and each build overwrites the same P.prg.
class TstProgramFuzz : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    config::SystemLayout layout;

    // QVERIFY cannot return from a function that gives a QString, so a failed write ends the whole
    // run through qFatal instead.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        return file.fileName();
    }
    // Builds P.prg holding `program`: whether it built, the image, the message.
    bool build(const QByteArray& program, QByteArray& image, QString& error)
    {
        write("P.prg", program);
        ProgramImage builder(dir.path(), layout);
        // The message is cleared first, so a message left from an earlier build cannot be taken
        // for this build's.
        error.clear();
        return builder.BuildProgramImage("P.prg", image, error);
    }
    // The steps a program that built holds: its lines naming a page.
    static int pageSteps(const QString& path)
    {
        QStringList lines;
        QString error;
        if (!ProgramFile::Read(path, lines, error))
            return -1;
        int steps = 0;
        for (const QString& line : lines) {
            const QString file = ProgramFile::ParseStepLine(line).FileName;
            // Only the lowercase endings ".txt" and ".bmp" count, and blank lines never do.
            if (!line.trimmed().isEmpty() &&
                (file.endsWith(QLatin1String(".txt")) || file.endsWith(QLatin1String(".bmp"))))
                ++steps;
        }
        return steps;
    }
    // What any build must give: a failure with its message, or an image of whole records, at
    // least 256 bytes, that fits in a bank only when it is no larger than one.
    void checkBuild(const QByteArray& program)
    {
        QByteArray image;
        QString error;
        if (!build(program, image, error)) {
            // A failed build must say why. The program's bytes in hex identify the case, so it can
            // be written back and run again.
            QVERIFY2(!error.isEmpty(), program.toHex().constData());
            return;
        }
        QVERIFY(error.isEmpty());
        QVERIFY(image.size() >= ProgramImage::MinimumSize);
        // The bank check must agree with a plain limit of 65280 bytes. Only an image that fits is
        // walked record by record, one record per page step.
        QCOMPARE(ProgramSender::fitsInBank(image), image.size() <= 65280);
        if (ProgramSender::fitsInBank(image))
            QVERIFY2(recordsHold(image, pageSteps(dir.filePath("P.prg"))), program.toHex().constData());
    }

private slots:
    void initTestCase()
    {
        // Two displays side by side on one row, with lines numbered left to right, for every test.
        layout.SetColumnCount(2);
        layout.SetRowCount(1);
        layout.AutoNumberLines(config::SystemLayout::LeftToRight);
        write("a.txt", "\xA7L0_0_0=HELLO\r\n\xA7S128=\xA7H2\xA7TWelcome\r\n");
        // The literal is split after each \xA7 so the hex escape ends there and does not swallow
        // the letter B that follows.
        write("b.txt", "\xA7L1_0_3=\xA7"
                       "BBLINK\xA7"
                       "B\r\n\xA7L9_9_9=X\r\n\xA7L0_0_7=Y\r\n");
        // A 40 x 16 one-bit picture saved as BMP, for the logo.bmp steps.
        QImage logo(40, 16, QImage::Format_Mono);
        logo.fill(1);
        QVERIFY(logo.save(dir.filePath("logo.bmp"), "BMP"));
    }

    void readersTakeAnyLine()
    {
        // The fixed seed gives the same 300 inputs on every run. Odd rounds take up to 199 random
        // bytes; even rounds take a mutated program.
        QRandomGenerator random(20260314);
        for (int round = 0; round < 300; ++round) {
            const QByteArray bytes = round % 2 ? randomBytes(random, random.bounded(200)) : mutated(random);
            const QString path = write("any.prg", bytes);
            QStringList lines;
            QString error;
            // Reading must succeed on any bytes. Every parsed step must have no negative number
            // and no '/' in its file name.
            QVERIFY(ProgramFile::Read(path, lines, error));
            for (const QString& line : lines) {
                const ProgramStep step = ProgramFile::ParseStepLine(line);
                QVERIFY(step.Time >= 0 && step.Effect >= 0 && step.Speed >= 0);
                QVERIFY(!step.FileName.contains(QLatin1Char('/')));
            }
            // The grid loader gets a copy of the lines, and it must give one row for each line
            // left in that copy. Each row's number fields must be digits and its cancel field YES
            // or NO.
            QStringList gridLines = lines;
            const QList<StepRow> rows = ProgramFile::LoadProgramGrid(gridLines);
            QCOMPARE(rows.size(), gridLines.size());
            for (const StepRow& row : rows) {
                QVERIFY(allDigits(row.Time) && allDigits(row.Effect) && allDigits(row.Speed));
                QVERIFY(row.Cancel == QLatin1String("YES") || row.Cancel == QLatin1String("NO"));
            }
            // Saving what was loaded and loading it again changes nothing more.
            QStringList saved = ProgramFile::BuildProgramLines(rows);
            // Rows with an empty file name drop out on saving, so the grid loaded again must equal
            // the first rows without them.
            QList<StepRow> named = rows;
            named.removeIf([](const StepRow& row) { return row.File.isEmpty(); });
            QCOMPARE(ProgramFile::LoadProgramGrid(saved), named);
        }
    }

    void buildsOfDamagedPrograms()
    {
        // 200 builds under a fixed seed of their own, alternating up to 119 random bytes with
        // mutated programs; checkBuild checks each one.
        QRandomGenerator random(1403);
        for (int round = 0; round < 200; ++round)
            checkBuild(round % 2 ? randomBytes(random, random.bounded(120)) : mutated(random));
    }

    void hostileValues_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<bool>("builds");
        QTest::addColumn<QByteArray>("header"); // the first step's, when it builds
        // The literals are split after \xFF so the digit that follows is not read into the hex
        // escape. Sizes are given where a header holds a zero byte, which would otherwise end the
        // literal. The time's two bytes top out at 0xFF 0xFF.
        QTest::newRow("a time of 99999999 is the longest")
            << QByteArray("a.txt/C99999999/E1/M0/S3\r\n") << true
            << QByteArray("A\xFF\xFF\xFF"
                          "31");
        // This header equals the one in "no field but the name", time bytes 0x00 0x02 included, so
        // a time past int is read as if no time were given.
        QTest::newRow("a time past int") << QByteArray("a.txt/C99999999999/E1/M9/S3\r\n") << true
                                         << QByteArray("A\x00\x02\xFF"
                                                       "31",
                                                       6);
        // The step naming P.prg writes no record, so the first header comes from the second line,
        // a.txt with E0.
        QTest::newRow("the program itself")
            << QByteArray("P.prg/C5/E1/M0/S3\r\na.txt/C5/E0/M0/S3\r\n") << true
            << QByteArray("A\x00\x05\xFF"
                          "3\xFF",
                          6);
        QTest::newRow("the program itself as a page")
            << QByteArray("P.txt/C5/E1/M0/S3\r\n") << false << QByteArray();
        QTest::newRow("a broken picture")
            << QByteArray("broken.bmp/C5/E1/M0/S3\r\n") << false << QByteArray();
        QTest::newRow("a picture whose header lies")
            << QByteArray("liar.bmp/C5/E1/M0/S3\r\n") << false << QByteArray();
        QTest::newRow("no field but the name") << QByteArray("a.txt\r\n") << true
                                               << QByteArray("A\x00\x02\xFF"
                                                             "3\xFF",
                                                             6);
        // The explicit size keeps the NUL inside the name, where a plain C string would end.
        QTest::newRow("a NUL in the name") << QByteArray("a\0.txt/C5/E1\r\n", 15) << false << QByteArray();
    }
    void hostileValues()
    {
        QFETCH(QByteArray, program);
        QFETCH(bool, builds);
        QFETCH(QByteArray, header);
        // broken.bmp starts like a bitmap and then holds only 0x7F bytes.
        write("broken.bmp", "BM" + QByteArray(200, '\x7F'));
        // 1-bit, 60000 x 60000 pixels, in 62 bytes.
        QByteArray liar("BM\x3E\x00\x00\x00\x00\x00\x00\x00\x3E\x00\x00\x00\x28\x00\x00\x00\x60\xEA\x00\x00"
                        "\x60\xEA\x00\x00\x01\x00\x01\x00",
                        30);
        write("liar.bmp", liar + QByteArray(32, '\0'));
        QByteArray image;
        QString error;
        // Whether the program builds must match the row. A built image's first header is compared,
        // and a failure must carry a message.
        QCOMPARE(build(program, image, error), builds);
        if (builds)
            QCOMPARE(image.left(header.size()), header);
        else
            QVERIFY(!error.isEmpty());
    }

    void programsTooLargeForABank_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("page");
        QTest::newRow("10 000 steps") << 10000 << "a.txt";
        QTest::newRow("a huge picture") << 1 << "huge.bmp";
    }
    void programsTooLargeForABank()
    {
        QFETCH(int, steps);
        QFETCH(QString, page);
        // A picture far larger than a bank, saved again for each row; the program repeats the
        // row's page once per step.
        QImage huge(1200, 600, QImage::Format_Mono); // 90 000 bytes of rows
        huge.fill(0);
        QVERIFY(huge.save(dir.filePath("huge.bmp"), "BMP"));
        QByteArray program;
        for (int i = 0; i < steps; ++i)
            program += page.toLatin1() + "/C5/E1/M0/S3\r\n";
        QByteArray image;
        QString error;
        // Being too large for a bank is not a build error: the image is built, it is larger than
        // BankCapacity, and only fitsInBank refuses it.
        QVERIFY2(build(program, image, error), qPrintable(error));
        QVERIFY(image.size() > ProgramImage::BankCapacity);
        QVERIFY(!ProgramSender::fitsInBank(image));
    }
};

QTEST_GUILESS_MAIN(TstProgramFuzz)
#include "tst_programfuzz.moc"
