// Firmware S-record files made into images: gaps, skipped and cropped records, the window form,
// every refusal with its line, the files of tests/data/firmware against the images srec_cat made of
// them, and the bounds on what is read.

#include "firmwarekind.h"
#include "srecordimage.h"
#include "srecordreader.h"

#include "badfiles.h"
#include "bytes.h"
#include "srecordtext.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumetra::maintenance;
using lumetra::testing::DataRecord;
using lumetra::testing::Hex;
using lumetra::testing::MakeBadFile;
using lumetra::testing::SRecordBody;
using lumetra::testing::SRecordLine;
using lumetra::testing::ToHex;

namespace {

constexpr quint32 BoardEnd = 0xFFFFF;
constexpr quint32 WindowStart = 0xC200;
constexpr quint32 WindowEnd = 0xF800;

QByteArray Lines(const QByteArrayList& lines)
{
    return lines.join("\r\n") + "\r\n";
}

const QByteArray Header = SRecordLine('0', Hex("0000 4B7A"));
const QByteArray End1 = SRecordLine('9', Hex("0000"));
const QByteArray End3 = SRecordLine('7', Hex("00003000"));

QByteArray Filled(qsizetype size, const QByteArray& tail = {})
{
    return QByteArray(size, char(0xFF)) + tail;
}

bool Convert(const QByteArray& text, bool window, QByteArray& image, QString& error)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return window ? SRecordToImageWindow(buffer, WindowStart, WindowEnd, image, error)
                  : SRecordToImage(buffer, 0, BoardEnd, image, error);
}

// An endless text: `head` once, then `fill` over and over.
class EndlessText : public QIODevice {
public:
    EndlessText(QByteArray head, QByteArray fill) : head_(std::move(head)), fill_(std::move(fill))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return false; }
    qint64 bytesAvailable() const override { return 1 << 20; }
    qint64 given = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        for (qint64 i = 0; i < maxSize; ++i, ++given)
            data[i] = given < head_.size() ? head_[given] : fill_[(given - head_.size()) % fill_.size()];
        return maxSize;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray head_;
    QByteArray fill_;
};

} // namespace

Q_DECLARE_METATYPE(lumetra::maintenance::FirmwareKind)

class TstSRecordImage : public QObject {
    Q_OBJECT

private slots:
    void converts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("window");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("gaps hold 0xFF from address 0")
            << Lines({Header, DataRecord('1', 2, Hex("AABB")), DataRecord('1', 6, Hex("CC")), End1}) << false
            << Hex("FFFF AABB FFFF CC");
        QTest::newRow("an S3 record below an earlier one keeps its bytes")
            << Lines({DataRecord('3', 0x10, Hex("1122")), DataRecord('3', 0x08, Hex("33")),
                      DataRecord('3', 0x12, Hex("44")), End3})
            << false << Filled(8, Hex("33") + Filled(7, Hex("112244")));
        QTest::newRow("a record giving earlier bytes again with the same values")
            << Lines({DataRecord('1', 0, Hex("010203")), DataRecord('1', 2, Hex("0304")),
                      DataRecord('1', 1, Hex("02"))})
            << false << Hex("01020304");
        QTest::newRow("S1, S2 and S3 data; S5 and an empty data record add nothing")
            << Lines({DataRecord('1', 1, Hex("01")), DataRecord('2', 0x000003, Hex("02")),
                      DataRecord('1', 4, {}), SRecordLine('5', Hex("0003")),
                      DataRecord('3', 0x00000004, Hex("03"))})
            << false << Hex("FF01FF0203");
        QTest::newRow("lower-case digits, LF line ends, blank lines, trailing blanks and ^Z")
            << ("S1" + DataRecord('1', 0x3000, Hex("4B7A")).mid(2).toLower() + "\n\n \t\n" +
                DataRecord('1', 0x3002, Hex("50")) + "  \r\n\x1A")
            << false << Filled(0x3000, Hex("4B7A50"));
        QTest::newRow("the longest line read, with blanks at its end")
            << (DataRecord('1', 0, Hex("5A")).leftJustified(SRecordReader::MaxLine, ' ') + "\n" +
                DataRecord('1', 1, Hex("5B")))
            << false << Hex("5A5B");
        QTest::newRow("no line end after the last record")
            << DataRecord('1', 0, Hex("5A")) << false << Hex("5A");
        QTest::newRow("the last byte the image holds")
            << Lines({DataRecord('3', BoardEnd - 1, Hex("77"))}) << false << Filled(BoardEnd - 1, Hex("77"));

        QTest::newRow("window: position 0 stands for 0xC200, records below add nothing")
            << Lines({DataRecord('1', 0xC000, Hex("0102")), DataRecord('1', 0xC202, Hex("05"))}) << true
            << Hex("FFFF05");
        QTest::newRow("window: a record across the start keeps its bytes inside")
            << Lines({DataRecord('1', 0xC1FE, Hex("01020304")), DataRecord('1', 0xC203, Hex("05"))}) << true
            << Hex("0304FF05");
        QTest::newRow("window: records in any order")
            << Lines({DataRecord('1', 0xC210, Hex("0A")), DataRecord('1', 0xC200, Hex("0B")),
                      DataRecord('1', 0xC211, Hex("0C"))})
            << true << Hex("0B") + Filled(0x0F, Hex("0A0C"));
        QTest::newRow("window: bytes outside it are never compared")
            << Lines({DataRecord('1', 0xC100, Hex("0102")), DataRecord('1', 0xC101, Hex("09")),
                      DataRecord('1', 0xC200, Hex("05"))})
            << true << Hex("05");
        QTest::newRow("window: the bytes that reach the end are left out")
            << Lines({DataRecord('1', 0xF7FE, Hex("01020304"))}) << true
            << Filled(WindowEnd - WindowStart - 2, Hex("0102"));
        QTest::newRow("window: a record at the end adds nothing, the records after it count")
            << Lines({DataRecord('1', 0xC200, Hex("01")), DataRecord('1', 0xF800, Hex("02")),
                      DataRecord('1', 0xC202, Hex("03")), End1})
            << true << Hex("01FF03");
    }

    void converts()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, window);
        QFETCH(QByteArray, expected);
        QByteArray image;
        QString error;
        QVERIFY2(Convert(text, window, image, error), qPrintable(error));
        QCOMPARE(error, QString());
        QCOMPARE(image.size(), expected.size());
        QCOMPARE(ToHex(image.right(64)), ToHex(expected.right(64)));
        QVERIFY(image == expected);
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("window");
        QTest::addColumn<QString>("error");

        const QByteArray good = DataRecord('1', 0, Hex("AB"));
        QTest::newRow("checksum") << Lines({Header, good,
                                            SRecordLine('1', SRecordBody('1', 0x10, Hex("CD")), 1), good})
                                  << false << "line 3: checksum 0x1F is wrong: the record's bytes need 0x1E";
        QTest::newRow("window checksum")
            << Lines({DataRecord('1', 0xC200, Hex("01")),
                      SRecordLine('1', SRecordBody('1', 0xC201, Hex("02")), -1)})
            << true << "line 2: checksum 0x35 is wrong: the record's bytes need 0x36";
        QTest::newRow("checksum of a record after the window's end")
            << Lines({DataRecord('1', 0xC200, Hex("01")), DataRecord('1', 0xF800, Hex("02")),
                      SRecordLine('9', Hex("0000"), 7)})
            << true << "line 3: checksum 0x03 is wrong: the record's bytes need 0xFC";
        QTest::newRow("odd digit count")
            << Lines({good, "S1030000F"}) << false << "line 2: an odd number of hexadecimal digits (7)";
        QTest::newRow("not hexadecimal")
            << Lines({"S1030000ZC"}) << false << "line 1: \"Z\" at column 9 is not a hexadecimal digit";
        QTest::newRow("a blank inside")
            << Lines({"S103 0000FC"}) << false << "line 1: byte 0x20 at column 5 is not a hexadecimal digit";
        QTest::newRow("byte count disagrees")
            << Lines({good, good, "S1050000ABFF"}) << false
            << "line 3: the byte count 5 disagrees with the 4 bytes that follow";
        QTest::newRow("bytes after the count's end")
            << Lines({good + "00"}) << true
            << "line 1: the byte count 4 disagrees with the 5 bytes that follow";
        QTest::newRow("unknown type S4")
            << Lines({"S4030000FC"}) << false << "line 1: unknown record type \"4\"";
        QTest::newRow("type missing") << Lines({good, "S"}) << true << "line 2: the record type is missing";
        QTest::newRow("count missing") << Lines({"S1"}) << false << "line 1: the byte count is missing";
        QTest::newRow("not an S") << Lines({good, "s1040000ABCF"}) << false
                                  << "line 2: \"s\" where a record begins with \"S\"";
        QTest::newRow("a blank first")
            << Lines({" " + good}) << false << "line 1: byte 0x20 where a record begins with \"S\"";
        QTest::newRow("too short for the address")
            << Lines({SRecordLine('3', Hex("000030"))}) << false
            << "line 1: 4 bytes, too few for an S3 record's address and checksum";
        QTest::newRow("longer than any record")
            << Lines({"S1" + QByteArray(600, '0')}) << false
            << "line 1: longer than any S-record (more than 578 characters)";
        QTest::newRow("one blank too many")
            << (DataRecord('1', 0, Hex("5A")).leftJustified(SRecordReader::MaxLine + 1, ' ') + "\n") << false
            << "line 1: longer than any S-record (more than 578 characters)";
        QTest::newRow("data past the image's end")
            << Lines({good, DataRecord('3', 0xFFFF0, QByteArray(16, 'x'))}) << false
            << "line 2: data at 0xFFFF0..0xFFFFF, where this image holds 0x0000..0xFFFFE only";
        QTest::newRow("a byte given two values")
            << Lines({Header, DataRecord('1', 0, Hex("010203")), DataRecord('1', 0x10, Hex("AA")),
                      DataRecord('1', 1, Hex("0299"))})
            << false << "line 4: the byte at 0x0002 is 0x99, where line 2 gave it 0x03";
        QTest::newRow("window: a byte given two values")
            << Lines({DataRecord('1', 0xC1FF, Hex("0001")), DataRecord('1', 0xC200, Hex("02"))}) << true
            << "line 2: the byte at 0xC200 is 0x02, where line 1 gave it 0x01";
        QTest::newRow("no data record")
            << Lines({Header, End1, ""}) << false << "line 3: the file ends without data";
        QTest::newRow("empty") << QByteArray() << false << "the file is empty";
        QTest::newRow("window: S3 data")
            << Lines({DataRecord('1', 0xC200, Hex("01")), DataRecord('3', 0xC201, Hex("02"))}) << true
            << "line 2: an S3 record, where this image takes S1 records only";
        QTest::newRow("window: S2 data") << Lines({DataRecord('2', 0xC200, Hex("01"))}) << true
                                         << "line 1: an S2 record, where this image takes S1 records only";
        QTest::newRow("window: nothing inside")
            << Lines({DataRecord('1', 0xC000, Hex("01")), DataRecord('1', 0xF800, Hex("02")), End1}) << true
            << "line 3: the file ends without data inside 0xC200..0xF7FF";
    }

    void refuses()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, window);
        QFETCH(QString, error);
        QByteArray image("left over");
        QString got;
        QVERIFY(!Convert(text, window, image, got));
        QCOMPARE(got, error);
        QVERIFY(image.isEmpty());
    }

    // The committed files against the images srec_cat made of them (scripts/make-test-firmware.py).
    void committedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<FirmwareKind>("kind");
        QTest::newRow("power, S1") << "KzPower V1.10.s1x" << FirmwareKind::Power;
        QTest::newRow("power, S1, short") << "KzPower V1.2.s1x" << FirmwareKind::Power;
        QTest::newRow("cpu, S3") << "KzCpu V1.20.s1x" << FirmwareKind::Cpu;
        QTest::newRow("led, cropped to the window") << "GMX210 V2.07.s19" << FirmwareKind::Led;
    }

    void committedFiles()
    {
        QFETCH(QString, file);
        QFETCH(FirmwareKind, kind);
        const QDir data(QStringLiteral(LUMETRA_FIRMWARE_DATA));
        QFile expectedFile(data.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".bin")));
        QVERIFY(expectedFile.open(QIODevice::ReadOnly));
        const QByteArray expected = expectedFile.readAll();
        QByteArray image;
        QString error;
        QVERIFY2(LoadFirmwareImage(data.filePath(file), kind, image, error), qPrintable(error));
        QCOMPARE(image.size(), expected.size());
        QVERIFY(image == expected);
        const FirmwareFormat& format = FormatOf(kind);
        QVERIFY(FindInStream(image, format.family));
        QVERIFY(FindInStream(image, QFileInfo(file).completeBaseName().toLatin1()));
        QCOMPARE(image[qsizetype(format.firstWritten - format.startAddress)], format.family[0]);
    }

    void loadNamesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("KzCpu V1.0.s1x"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Lines({DataRecord('1', 0, Hex("01")), "S103000000"}));
        file.close();
        QByteArray image;
        QString error;
        QVERIFY(!LoadFirmwareImage(path, FirmwareKind::Cpu, image, error));
        QCOMPARE(error,
                 path + QStringLiteral(" line 2: checksum 0x00 is wrong: the record's bytes need 0xFC"));
    }

    // What is no firmware file is refused at once, naming it, through the user-file reader: nothing
    // waits on a FIFO or reads a device to its (missing) end.
    void refusesWhatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << "missing"
                                 << " does not exist";
        QTest::newRow("a folder") << "folder"
                                  << " is a folder";
        QTest::newRow("a FIFO") << "fifo"
                                << " is not a regular file";
        QTest::newRow("a link to /dev/zero") << "zero-link"
                                             << " is not a regular file";
        QTest::newRow("empty") << "empty"
                               << " is empty";
        QTest::newRow("random bytes") << "random"
                                      << " line 1: ";
        QTest::newRow("far larger than any firmware")
            << "large" << QStringLiteral(" is too large (104857600 bytes; at most %1)").arg(MaxFirmwareText);
    }

    void refusesWhatIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("KzCpu V1.20.s19"));
        QVERIFY(MakeBadFile(kind, path, {}, 100 * 1024 * 1024));
        QByteArray image("left over");
        QString error;
        QVERIFY(!LoadFirmwareImage(path, FirmwareKind::Cpu, image, error));
        QVERIFY2(error.startsWith(path + problem), qPrintable(error));
        QVERIFY(image.isEmpty());
    }

    // Endless input is read only up to the bounds: a line no longer than a record, a text no longer
    // than the limit.
    void endlessInputIsBounded()
    {
        EndlessText longLine("S1", "0");
        SRecordReader lineReader(longLine, 1 << 20);
        SRecord record;
        QCOMPARE(lineReader.next(record), SRecordReader::Step::Failed);
        QCOMPARE(lineReader.error(),
                 QStringLiteral("line 1: longer than any S-record (more than 578 characters)"));
        QVERIFY(longLine.given <= SRecordReader::MaxLine + 1);

        const QByteArray header = SRecordLine('0', Hex("0000")) + "\n";
        EndlessText endless("", header);
        SRecordReader textReader(endless, 1000);
        SRecordReader::Step step;
        int records = 0;
        while ((step = textReader.next(record)) == SRecordReader::Step::Record)
            ++records;
        QCOMPARE(step, SRecordReader::Step::Failed);
        QCOMPARE(textReader.error(), QStringLiteral("more than 1000 bytes, more than a firmware file holds"));
        QCOMPARE(records, int(1000 / header.size()));
    }

    void findInStream_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("at the start") << QByteArray("KzPower V1.1\xFF", 13) << QByteArray("KzPower") << true;
        QTest::newRow("at the end") << QByteArray("\xFF\x00GMX210", 8) << QByteArray("GMX210") << true;
        QTest::newRow("after a false start") << QByteArray("KzCKzCpu") << QByteArray("KzCpu") << true;
        QTest::newRow("cut by the end") << QByteArray("\xFF"
                                                      "KzPowe",
                                                      7)
                                        << QByteArray("KzPower") << false;
        QTest::newRow("other letter case") << QByteArray("kzcpu") << QByteArray("KzCpu") << false;
        QTest::newRow("longer than the stream") << QByteArray("Kz") << QByteArray("KzCpu") << false;
    }

    void findInStream()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QByteArray, text);
        QFETCH(bool, found);
        QCOMPARE(FindInStream(stream, text), found);
    }
};

QTEST_GUILESS_MAIN(TstSRecordImage)
#include "tst_srecordimage.moc"
