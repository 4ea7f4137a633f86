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

using namespace lumetra::maintenance;
using lumetra::testing::DataRecord;
using lumetra::testing::SRecordLine;
using lumetra::testing::ToHex;

namespace {

struct Segment {
    quint32 address;
    QByteArray data;
};

// Ascending segments with gaps between them, from `first`, none crossing `barrier`.
QList<Segment> RandomSegments(QRandomGenerator& random, quint32 first, quint32 last, quint32 barrier)
{
    QList<Segment> segments;
    const int gap = int((last - first) / 12);
    quint32 at = first + quint32(random.bounded(64));
    while (segments.size() < 12) {
        quint32 size = quint32(random.bounded(1, 300));
        if (at < barrier && at + size > barrier)
            size = barrier - at;
        if (at + size > last)
            break;
        QByteArray data(qsizetype(size), '\0');
        for (char& b : data)
            b = char(random.bounded(256));
        segments.append({at, data});
        at += size + quint32(random.bounded(4) == 0 ? 0 : random.bounded(1, gap));
    }
    return segments;
}

// The segments as records of random lengths between a header and an end record.
QByteArray Records(QRandomGenerator& random, const QList<Segment>& segments, char type)
{
    QByteArray text = SRecordLine('0', QByteArray("\0\0oracle", 8)) + "\r\n";
    for (const Segment& s : segments) {
        for (qsizetype at = 0; at < s.data.size();) {
            const qsizetype n = qMin<qsizetype>(random.bounded(1, 65), s.data.size() - at);
            text += DataRecord(type, s.address + quint32(at), s.data.mid(at, n)) + "\r\n";
            at += n;
        }
    }
    return text + SRecordLine(type == '1' ? '9' : '7', type == '1' ? QByteArray(2, '\0') : QByteArray(4, '\0')) + "\r\n";
}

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
    return QStringLiteral("0x%1").arg(value, 0, 16);
}

bool Convert(const QByteArray& text, bool window, QByteArray& image, QString& error)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return window ? SRecordToImageWindow(buffer, 0xC200, 0xF800, image, error) : SRecordToImage(buffer, 0, 0xFFFFF, image, error);
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TstSRecordOracle : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("srec_cat")).isEmpty())
            QSKIP("srec_cat (Debian package srecord) is not installed");
    }

    // Records written here, images made by srec_cat and by the converter.
    void readsAsSrecCat_data()
    {
        QTest::addColumn<char>("type");
        QTest::addColumn<bool>("window");
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 3; ++seed) {
            QTest::addRow("S1, seed %u", seed) << '1' << false << seed;
            QTest::addRow("S3, seed %u", seed) << '3' << false << seed;
            QTest::addRow("S1 window, seed %u", seed) << '1' << true << seed;
        }
    }

    void readsAsSrecCat()
    {
        QFETCH(char, type);
        QFETCH(bool, window);
        QFETCH(quint32, seed);
        QRandomGenerator random(seed * 7919 + quint32(type) + (window ? 100 : 0));
        const QList<Segment> segments = window ? RandomSegments(random, 0xC000, 0xFFFF, 0xC200)
                                               : RandomSegments(random, type == '1' ? 0 : 0xF000, type == '1' ? 0xFFFF : 0x30000, 0);
        QVERIFY(!segments.isEmpty());
        const QString path = dir.filePath(QStringLiteral("oracle.srec"));
        QVERIFY(WriteFile(path, Records(random, segments, type)));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray image;
        QString error;
        QVERIFY2(Convert(file.readAll(), window, image, error), qPrintable(error));

        const quint32 start = window ? 0xC200 : 0;
        quint32 end = 0;
        for (const Segment& s : segments) {
            const quint32 top = s.address + quint32(s.data.size());
            if (!window || (s.address >= start && s.address < 0xF800))
                end = qMax(end, window ? qMin<quint32>(top, 0xF800) : top);
        }
        QStringList arguments{path};
        if (window)
            arguments << QStringLiteral("-crop") << Number(start) << QStringLiteral("0xF800");
        arguments << QStringLiteral("-fill") << QStringLiteral("0xFF") << Number(start) << Number(end) << QStringLiteral("-offset")
                  << QStringLiteral("-") + Number(start) << QStringLiteral("-o") << QStringLiteral("-") << QStringLiteral("-binary");
        const QByteArray expected = Run(arguments);
        QCOMPARE(image.size(), expected.size());
        QVERIFY(image == expected);
    }

    // Records written by srec_cat from binary pieces, images made by the converter.
    void readsWhatSrecCatWrites_data()
    {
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
        const QList<Segment> segments = RandomSegments(random, 0x2F00, 0xFFFF, 0);
        QStringList arguments;
        QByteArray expected;
        for (qsizetype i = 0; i < segments.size(); ++i) {
            const QString piece = dir.filePath(QStringLiteral("piece%1.bin").arg(i));
            QVERIFY(WriteFile(piece, segments[i].data));
            arguments << piece << QStringLiteral("-binary") << QStringLiteral("-offset") << Number(segments[i].address);
            expected.append(qsizetype(segments[i].address) - expected.size(), char(0xFF));
            expected += segments[i].data;
        }
        arguments << QStringLiteral("-o") << QStringLiteral("-") << QStringLiteral("-motorola")
                  << QStringLiteral("-address-length=%1").arg(addressLength)
                  << QStringLiteral("-output_block_size=%1").arg(blockSize);
        const QByteArray text = Run(arguments);
        QVERIFY(text.startsWith("S0"));
        QByteArray image;
        QString error;
        QVERIFY2(Convert(text, false, image, error), qPrintable(error));
        QCOMPARE(image.size(), expected.size());
        QVERIFY(image == expected);
    }
};

QTEST_GUILESS_MAIN(TstSRecordOracle)
#include "tst_srecordoracle.moc"
