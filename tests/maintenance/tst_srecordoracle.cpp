// The S-record conversion against srec_cat (Debian "srecord"): random images with gaps, written as
// S1 or S3 records by this test and read by both, or written by srec_cat and read by the
// converter. Skipped when srec_cat is not installed.

#include "srecordimage.h"

#include "bytes.h"
#include "srecordtext.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace lumetra::maintenance;
using lumetra::testing::dataRecord;
using lumetra::testing::sRecordLine;
using lumetra::testing::toHex;

namespace {

// A run of bytes written from `address` upward.
struct Segment {
    quint32 address;
    QByteArray data;
};

// Ascending segments with gaps between them, from `first`, none crossing `barrier`.
QList<Segment> randomSegments(QRandomGenerator& random, quint32 first, quint32 last, quint32 barrier)
{
    QList<Segment> segments;
    // The mean spacing left for 12 segments: for first 0 and last 0xFFFF it is 5461, and gaps are
    // drawn below it.
    const int gap = int((last - first) / 12);
    quint32 at = first + quint32(random.bounded(64));
    while (segments.size() < 12) {
        quint32 size = quint32(random.bounded(1, 300));
        // A segment that would cross `barrier` is cut at it: one at 0xC1F0 of 0x20 bytes with
        // barrier 0xC200 keeps 0x10. A barrier of 0 never cuts.
        if (at < barrier && at + size > barrier)
            size = barrier - at;
        // A segment that would pass `last` ends the list, so fewer than 12 may come back; callers
        // check that there is at least one.
        if (at + size > last)
            break;
        QByteArray data(qsizetype(size), '\0');
        for (char& b : data)
            b = char(random.bounded(256));
        segments.append({at, data});
        // One segment in four follows the previous one without a gap, so records can also meet end
        // to end.
        at += size + quint32(random.bounded(4) == 0 ? 0 : random.bounded(1, gap));
    }
    return segments;
}

// How the records of a test file are laid out besides their random lengths.
enum Layout {
    // Flags are combined with |, so Ascending, being 0, means neither of the others.
    Ascending = 0,
    Shuffled = 1,   // in random order, some of them twice
    Straddling = 2, // with one more record across the LED window's start
};

// The segments as records of random lengths between a header and an end record.
QByteArray records(QRandomGenerator& random, const QList<Segment>& segments, char type,
                   int layout = Ascending)
{
    QByteArrayList lines;
    for (const Segment& s : segments) {
        for (qsizetype at = 0; at < s.data.size();) {
            // Each record carries 1 to 64 bytes, so segments are split at random places.
            const qsizetype n = qMin<qsizetype>(random.bounded(1, 65), s.data.size() - at);
            lines.append(dataRecord(type, s.address + quint32(at), s.data.mid(at, n)));
            at += n;
        }
    }
    // Five lines are repeated, so their bytes are given twice with the same values, which the
    // converter must accept; std::shuffle can use QRandomGenerator directly as its random source.
    if (layout & Shuffled) {
        for (int i = 0; i < 5; ++i)
            lines.append(lines[random.bounded(int(lines.size()))]);
        std::shuffle(lines.begin(), lines.end(), random);
    }
    // An S0 header with address 0000 and the text "oracle".
    QByteArray text = sRecordLine('0', QByteArray("\0\0oracle", 8)) + "\r\n";
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    // S1 files end with an S9 record with a 2-byte address, and all other types with an S7 record
    // with a 4-byte address.
    return text +
           sRecordLine(type == '1' ? '9' : '7', type == '1' ? QByteArray(2, '\0') : QByteArray(4, '\0')) +
           "\r\n";
}

// A segment across the LED window's start, below any randomSegments(random, StraddleEnd, ...) gives.
constexpr quint32 StraddleEnd = 0xC210;
Segment acrossTheStart(QRandomGenerator& random)
{
    // 32 bytes from 0xC1F0 to StraddleEnd: 16 below the window's start and 16 inside it.
    QByteArray data(int(StraddleEnd - 0xC1F0), '\0');
    for (char& b : data)
        b = char(random.bounded(256));
    return {0xC1F0, data};
}

// Waits up to 10 seconds. On a timeout or a nonzero exit, stderr is logged and a short marker text
// is returned in place of the image, so the caller's comparison fails.
QByteArray Run(const QStringList& arguments)
{
    QProcess srecCat;
    srecCat.start(QStringLiteral("srec_cat"), arguments);
    if (!srecCat.waitForFinished(10000) || srecCat.exitCode() != 0) {
        qWarning() << "srec_cat" << arguments << srecCat.readAllStandardError();
        return "srec_cat failed";
    }
    return srecCat.readAllStandardOutput();
}

QString Number(quint32 value)
{
    // Lower-case hexadecimal with a 0x prefix, as srec_cat takes it, e.g. 0xc200.
    return QStringLiteral("0x%1").arg(value, 0, 16);
}

// The same bounds as tst_srecordimage: the window 0xC200..0xF800, or the whole image from 0 to
// 0xFFFFF.
bool convert(const QByteArray& text, bool window, QByteArray& image, QString& error)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return window ? SRecordToImageWindow(buffer, 0xC200, 0xF800, image, error)
                  : SRecordToImage(buffer, 0, 0xFFFFF, image, error);
}

// True only when the file opened and every byte was written.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// One temporary folder for all rows; each row overwrites the same file names.
class TstSRecordOracle : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // Skips every row at once when srec_cat is not found on the search path.
        if (QStandardPaths::findExecutable(QStringLiteral("srec_cat")).isEmpty())
            QSKIP("srec_cat (Debian package srecord) is not installed");
    }

    // Records written here, images made by srec_cat and by the converter.
    void readsAsSrecCat_data()
    {
        QTest::addColumn<char>("type");
        QTest::addColumn<bool>("window");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("layout");
        // Three seeds for each of the six layouts: 18 rows.
        for (quint32 seed = 1; seed <= 3; ++seed) {
            QTest::addRow("S1, seed %u", seed) << '1' << false << seed << int(Ascending);
            QTest::addRow("S3, seed %u", seed) << '3' << false << seed << int(Ascending);
            QTest::addRow("S1 window, seed %u", seed) << '1' << true << seed << int(Ascending);
            QTest::addRow("S3 shuffled, seed %u", seed) << '3' << false << seed << int(Shuffled);
            QTest::addRow("S1 window, across its start, seed %u", seed)
                << '1' << true << seed << int(Straddling);
            QTest::addRow("S1 window, shuffled, across its start, seed %u", seed)
                << '1' << true << seed << int(Shuffled | Straddling);
        }
    }

    void readsAsSrecCat()
    {
        QFETCH(char, type);
        QFETCH(bool, window);
        QFETCH(quint32, seed);
        QFETCH(int, layout);
        // Mixes the row's type, form and layout into the seed, so each row draws its own data.
        QRandomGenerator random(seed * 7919 + quint32(type) + (window ? 100 : 0) + quint32(layout) * 31);
        QList<Segment> segments;
        // With Straddling, one segment crosses 0xC200 and the random ones start above it. A plain
        // window row draws from 0xC000 with 0xC200 as barrier, so segments lie either below or
        // inside the window. S3 rows draw from 0xF000 to 0x30000, past 16-bit addresses.
        if (layout & Straddling)
            segments =
                QList<Segment>{acrossTheStart(random)} + randomSegments(random, StraddleEnd, 0xFFFF, 0);
        else if (window)
            segments = randomSegments(random, 0xC000, 0xFFFF, 0xC200);
        else
            segments = randomSegments(random, type == '1' ? 0 : 0xF000, type == '1' ? 0xFFFF : 0x30000, 0);
        QVERIFY(!segments.isEmpty());
        const QString path = dir.filePath(QStringLiteral("oracle.srec"));
        QVERIFY(WriteFile(path, records(random, segments, type, layout)));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray image;
        QString error;
        QVERIFY2(convert(file.readAll(), window, image, error), qPrintable(error));

        // `end` is the top of the highest byte the image holds, clipped to 0xF800 in the window
        // form, where segments entirely outside the window are left out. It bounds srec_cat's
        // fill, so both images end at the same place.
        const quint32 start = window ? 0xC200 : 0;
        quint32 end = 0;
        for (const Segment& s : segments) {
            const quint32 top = s.address + quint32(s.data.size());
            if (!window || (top > start && s.address < 0xF800))
                end = qMax(end, window ? qMin<quint32>(top, 0xF800) : top);
        }
        // -crop keeps the window, -fill 0xFF fills the gaps from start to end, and -offset shifts
        // start to position 0, matching the converter's image; the result goes to stdout as raw
        // binary.
        QStringList arguments{path};
        if (window)
            arguments << QStringLiteral("-crop") << Number(start) << QStringLiteral("0xF800");
        arguments << QStringLiteral("-fill") << QStringLiteral("0xFF") << Number(start) << Number(end)
                  << QStringLiteral("-offset") << QStringLiteral("-") + Number(start) << QStringLiteral("-o")
                  << QStringLiteral("-") << QStringLiteral("-binary");
        const QByteArray expected = Run(arguments);
        QCOMPARE(image.size(), expected.size());
        QVERIFY(image == expected);
    }

    // Records written by srec_cat from binary pieces, images made by the converter.
    void readsWhatSrecCatWrites_data()
    {
        // Address lengths of 2, 3 and 4 bytes make srec_cat write S1, S2 and S3 records, with
        // blockSize data bytes per record.
        QTest::addColumn<int>("addressLength");
        QTest::addColumn<int>("blockSize");
        QTest::newRow("S1, 16 bytes a record") << 2 << 16;
        QTest::newRow("S3, 32 bytes a record") << 4 << 32;
        QTest::newRow("S2, 250 bytes a record") << 3 << 250;
    }

    void readsWhatSrecCatWrites()
    {
        QFETCH(int, addressLength);
        QFETCH(int, blockSize);
        QRandomGenerator random(quint32(addressLength * 1000 + blockSize));
        const QList<Segment> segments = randomSegments(random, 0x2F00, 0xFFFF, 0);
        QStringList arguments;
        QByteArray expected;
        for (qsizetype i = 0; i < segments.size(); ++i) {
            const QString piece = dir.filePath(QStringLiteral("piece%1.bin").arg(i));
            QVERIFY(WriteFile(piece, segments[i].data));
            // Each segment is written as a raw binary piece and placed by srec_cat at its address.
            arguments << piece << QStringLiteral("-binary") << QStringLiteral("-offset")
                      << Number(segments[i].address);
            // Segments ascend without overlap, so the 0xFF padding up to each address is never
            // negative; the first segment starts at 0x2F00 or above.
            expected.append(qsizetype(segments[i].address) - expected.size(), char(0xFF));
            expected += segments[i].data;
        }
        arguments << QStringLiteral("-o") << QStringLiteral("-") << QStringLiteral("-motorola")
                  << QStringLiteral("-address-length=%1").arg(addressLength)
                  << QStringLiteral("-output_block_size=%1").arg(blockSize);
        const QByteArray text = Run(arguments);
        // Checks that srec_cat wrote S-records, and not the failure marker from Run.
        QVERIFY(text.startsWith("S0"));
        QByteArray image;
        QString error;
        QVERIFY2(convert(text, false, image, error), qPrintable(error));
        QCOMPARE(image.size(), expected.size());
        QVERIFY(image == expected);
    }

    // A byte given two values is refused by srec_cat and by the converter, which names both lines;
    // inside the LED window only, as srec_cat -crop sees it.
    void refusesWhatSrecCatRefuses_data()
    {
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<bool>("window");
        QTest::addColumn<QString>("error");
        QTest::newRow("S3") << QByteArrayList{dataRecord('3', 0x3000, QByteArray("\x01\x02\x03", 3)),
                                              dataRecord('3', 0x3001, QByteArray("\x09", 1))}
                            << false << "line 2: the byte at 0x3001 is 0x09, where line 1 gave it 0x02";
        QTest::newRow("S1 window, across its start")
            << QByteArrayList{dataRecord('1', 0xC1FE, QByteArray("\x01\x02\x03", 3)),
                              dataRecord('1', 0xC200, QByteArray("\x07", 1))}
            << true << "line 2: the byte at 0xC200 is 0x07, where line 1 gave it 0x03";
    }

    void refusesWhatSrecCatRefuses()
    {
        QFETCH(QByteArrayList, lines);
        QFETCH(bool, window);
        QFETCH(QString, error);
        const QByteArray text = lines.join("\r\n") + "\r\n";
        const QString path = dir.filePath(QStringLiteral("contradiction.srec"));
        QVERIFY(WriteFile(path, text));
        QProcess srecCat;
        QStringList arguments{path};
        if (window)
            arguments << QStringLiteral("-crop") << QStringLiteral("0xC200") << QStringLiteral("0xF800");
        srecCat.start(QStringLiteral("srec_cat"),
                      arguments << QStringLiteral("-o") << QStringLiteral("-") << QStringLiteral("-binary"));
        // srec_cat must finish within 10 seconds with a nonzero exit before the converter's
        // refusal and message are checked.
        QVERIFY(srecCat.waitForFinished(10000));
        QVERIFY(srecCat.exitCode() != 0);
        QByteArray image;
        QString got;
        QVERIFY(!convert(text, window, image, got));
        QCOMPARE(got, error);
    }
};

QTEST_GUILESS_MAIN(TstSRecordOracle)
#include "tst_srecordoracle.moc"
