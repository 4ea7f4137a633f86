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
using lumetra::testing::dataRecord;
using lumetra::testing::hex;
using lumetra::testing::makeBadFile;
using lumetra::testing::sRecordBody;
using lumetra::testing::sRecordLine;
using lumetra::testing::toHex;

namespace {

// Exclusive end passed to SRecordToImage: a record ending at BoardEnd is still accepted (the image
// is then BoardEnd bytes long), while one byte at BoardEnd is refused, as the rows "the last byte
// the image holds" and "data past the image's end" check.
constexpr quint32 BoardEnd = 0xFFFFF;
// Image position 0 of a windowed conversion stands for WindowStart; bytes at WindowEnd and above
// are dropped, so a windowed image is at most WindowEnd - WindowStart = 0x3600 bytes.
constexpr quint32 WindowStart = 0xC200;
constexpr quint32 WindowEnd = 0xF800;

// Every line, the last included, ends in CR LF; an empty element therefore makes an empty line,
// and the refusals count it, as in "no data record", where the empty third line is named.
QByteArray lines(const QByteArrayList& lines)
{
    return lines.join("\r\n") + "\r\n";
}

// An S0 header, an S9 end record for S1 files and an S7 end record for S3 files. In refuses_data
// the third argument of sRecordLine shifts the checksum away from the right one: +1 turns the
// needed 0x1E into the 0x1F the "checksum" row reports.
const QByteArray Header = sRecordLine('0', hex("0000 4B7A"));
const QByteArray End1 = sRecordLine('9', hex("0000"));
const QByteArray End3 = sRecordLine('7', hex("00003000"));

// Images come out with 0xFF wherever no record gave a byte, so expected images are built from runs
// of 0xFF followed by the bytes written.
QByteArray filled(qsizetype size, const QByteArray& tail = {})
{
    return QByteArray(size, char(0xFF)) + tail;
}

// The buffer lives only for this call. `window` chooses between the cropped form over
// WindowStart..WindowEnd and the whole image from address 0 to BoardEnd, the same bounds for every
// row.
bool convert(const QByteArray& text, bool window, QByteArray& image, QString& error)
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
    // Opened unbuffered in the constructor, so QIODevice does not read ahead and `given` counts
    // exactly the bytes the reader asked for.
    EndlessText(QByteArray head, QByteArray fill) : head_(std::move(head)), fill_(std::move(fill))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    // Never at its end, with a megabyte always on offer: the input only stops where the reader's
    // own bounds stop it.
    bool atEnd() const override { return false; }
    qint64 bytesAvailable() const override { return 1 << 20; }
    // Bytes handed out so far; endlessInputIsBounded checks that the reader took no more than
    // MaxLine + 1 of them.
    qint64 given = 0;

protected:
    // Gives `head_` once, then `fill_` round and round, and always fills the whole request. For
    // example, with head "S1" and fill "0", positions 0 and 1 give 'S' and '1' and every later one
    // gives '0'. `fill_` must not be empty, because the modulo divides by its size.
    qint64 readData(char* data, qint64 maxSize) override
    {
        for (qint64 i = 0; i < maxSize; ++i, ++given)
            data[i] = given < head_.size() ? head_[given] : fill_[(given - head_.size()) % fill_.size()];
        return maxSize;
    }
    // The device is read-only: every write fails.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray head_;
    QByteArray fill_;
};

} // namespace

// Needed so that FirmwareKind can be a QTest data column in committedFiles_data.
Q_DECLARE_METATYPE(lumetra::maintenance::FirmwareKind)

class TstSRecordImage : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the text, the form and the whole expected image. The image starts at the
    // lower bound and ends just after the highest byte given: in the first row, AABB at 2 and CC
    // at 6 make a 7-byte image.
    void converts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("window");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("gaps hold 0xFF from address 0")
            << lines({Header, dataRecord('1', 2, hex("AABB")), dataRecord('1', 6, hex("CC")), End1}) << false
            << hex("FFFF AABB FFFF CC");
        // The image does not depend on record order. 33 lands at 8 below the earlier 1122 at 0x10,
        // and 44 at 0x12 extends the image to 0x13 bytes.
        QTest::newRow("an S3 record below an earlier one keeps its bytes")
            << lines({dataRecord('3', 0x10, hex("1122")), dataRecord('3', 0x08, hex("33")),
                      dataRecord('3', 0x12, hex("44")), End3})
            << false << filled(8, hex("33") + filled(7, hex("112244")));
        // Overlapping records are accepted when they agree on every shared byte; the refusal "a
        // byte given two values" is the disagreeing case.
        QTest::newRow("a record giving earlier bytes again with the same values")
            << lines({dataRecord('1', 0, hex("010203")), dataRecord('1', 2, hex("0304")),
                      dataRecord('1', 1, hex("02"))})
            << false << hex("01020304");
        // S1, S2 and S3 records mix in one file. Here 01 at 1, 02 at 3 and 03 at 4 give FF 01 FF
        // 02 03.
        QTest::newRow("S1, S2 and S3 data; S5 and an empty data record add nothing")
            << lines({dataRecord('1', 1, hex("01")), dataRecord('2', 0x000003, hex("02")),
                      dataRecord('1', 4, {}), sRecordLine('5', hex("0003")),
                      dataRecord('3', 0x00000004, hex("03"))})
            << false << hex("FF01FF0203");
        // The first record is the same record written with lower-case digits. Blank lines, a line
        // holding only a space and a tab, blanks before CR LF and a trailing ^Z (0x1A) are all
        // passed over.
        QTest::newRow("lower-case digits, LF line ends, blank lines, trailing blanks and ^Z")
            << ("S1" + dataRecord('1', 0x3000, hex("4B7A")).mid(2).toLower() + "\n\n \t\n" +
                dataRecord('1', 0x3002, hex("50")) + "  \r\n\x1A")
            << false << filled(0x3000, hex("4B7A50"));
        // A line of exactly MaxLine characters, padded with blanks, is still read; "one blank too
        // many" in refuses_data is the same line one character longer.
        QTest::newRow("the longest line read, with blanks at its end")
            << (dataRecord('1', 0, hex("5A")).leftJustified(SRecordReader::MaxLine, ' ') + "\n" +
                dataRecord('1', 1, hex("5B")))
            << false << hex("5A5B");
        QTest::newRow("no line end after the last record")
            << dataRecord('1', 0, hex("5A")) << false << hex("5A");
        // A single byte at BoardEnd - 1 gives an image of BoardEnd bytes, all 0xFF but the last.
        QTest::newRow("the last byte the image holds")
            << lines({dataRecord('3', BoardEnd - 1, hex("77"))}) << false << filled(BoardEnd - 1, hex("77"));

        // 0102 at 0xC000 lies below the window and is dropped; 05 at 0xC202 lands at position 2.
        QTest::newRow("window: position 0 stands for 0xC200, records below add nothing")
            << lines({dataRecord('1', 0xC000, hex("0102")), dataRecord('1', 0xC202, hex("05"))}) << true
            << hex("FFFF05");
        // Of 01020304 at 0xC1FE, only the bytes at 0xC200 and 0xC201 are kept, at positions 0 and
        // 1; 05 at 0xC203 goes to position 3.
        QTest::newRow("window: a record across the start keeps its bytes inside")
            << lines({dataRecord('1', 0xC1FE, hex("01020304")), dataRecord('1', 0xC203, hex("05"))}) << true
            << hex("0304FF05");
        // 0B at 0xC200 goes to position 0, and 0A and 0C go to 0x10 and 0x11, leaving 15 bytes of
        // 0xFF between them.
        QTest::newRow("window: records in any order")
            << lines({dataRecord('1', 0xC210, hex("0A")), dataRecord('1', 0xC200, hex("0B")),
                      dataRecord('1', 0xC211, hex("0C"))})
            << true << hex("0B") + filled(0x0F, hex("0A0C"));
        // The records at 0xC100 and 0xC101 disagree about byte 0xC101, but that byte lies outside
        // the window, so it is not refused.
        QTest::newRow("window: bytes outside it are never compared")
            << lines({dataRecord('1', 0xC100, hex("0102")), dataRecord('1', 0xC101, hex("09")),
                      dataRecord('1', 0xC200, hex("05"))})
            << true << hex("05");
        // Of 01020304 at 0xF7FE, 01 and 02 fall at positions 0x35FE and 0x35FF; 03 and 04 reach
        // 0xF800 and are dropped, so the image is the full 0x3600 bytes.
        QTest::newRow("window: the bytes that reach the end are left out")
            << lines({dataRecord('1', 0xF7FE, hex("01020304"))}) << true
            << filled(WindowEnd - WindowStart - 2, hex("0102"));
        // The record at 0xF800 is dropped but reading goes on, so 03 at 0xC202 still lands at
        // position 2.
        QTest::newRow("window: a record at the end adds nothing, the records after it count")
            << lines({dataRecord('1', 0xC200, hex("01")), dataRecord('1', 0xF800, hex("02")),
                      dataRecord('1', 0xC202, hex("03")), End1})
            << true << hex("01FF03");
    }

    // Sizes are compared first, then the hex of the last 64 bytes, so a mismatch prints something
    // readable before the full comparison of images that can hold up to about a megabyte.
    void converts()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, window);
        QFETCH(QByteArray, expected);
        QByteArray image;
        QString error;
        QVERIFY2(convert(text, window, image, error), qPrintable(error));
        QCOMPARE(error, QString());
        QCOMPARE(image.size(), expected.size());
        QCOMPARE(toHex(image.right(64)), toHex(expected.right(64)));
        QVERIFY(image == expected);
    }

    // Line numbers count from 1 over every line of the text, the header and blank lines included;
    // columns count from 1 along the line.
    void refuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("window");
        QTest::addColumn<QString>("error");

        const QByteArray good = dataRecord('1', 0, hex("AB"));
        QTest::newRow("checksum") << lines({Header, good,
                                            sRecordLine('1', sRecordBody('1', 0x10, hex("CD")), 1), good})
                                  << false << "line 3: checksum 0x1F is wrong: the record's bytes need 0x1E";
        QTest::newRow("window checksum")
            << lines({dataRecord('1', 0xC200, hex("01")),
                      sRecordLine('1', sRecordBody('1', 0xC201, hex("02")), -1)})
            << true << "line 2: checksum 0x35 is wrong: the record's bytes need 0x36";
        // Checksums are checked even after the window's end: the S9 record follows one at 0xF800
        // and is still refused.
        QTest::newRow("checksum of a record after the window's end")
            << lines({dataRecord('1', 0xC200, hex("01")), dataRecord('1', 0xF800, hex("02")),
                      sRecordLine('9', hex("0000"), 7)})
            << true << "line 3: checksum 0x03 is wrong: the record's bytes need 0xFC";
        // "030000F" after the type holds seven digits.
        QTest::newRow("odd digit count")
            << lines({good, "S1030000F"}) << false << "line 2: an odd number of hexadecimal digits (7)";
        // Z is the ninth character of "S1030000ZC". A non-hex character is quoted when it prints,
        // and given as a byte value when it is a blank, as in the next row.
        QTest::newRow("not hexadecimal")
            << lines({"S1030000ZC"}) << false << "line 1: \"Z\" at column 9 is not a hexadecimal digit";
        QTest::newRow("a blank inside")
            << lines({"S103 0000FC"}) << false << "line 1: byte 0x20 at column 5 is not a hexadecimal digit";
        // After the count 05 come only 0000, AB and FF, that is 4 bytes.
        QTest::newRow("byte count disagrees")
            << lines({good, good, "S1050000ABFF"}) << false
            << "line 3: the byte count 5 disagrees with the 4 bytes that follow";
        // In the window form as well, a record's form is checked even though its address 0 lies
        // outside the window.
        QTest::newRow("bytes after the count's end")
            << lines({good + "00"}) << true
            << "line 1: the byte count 4 disagrees with the 5 bytes that follow";
        QTest::newRow("unknown type S4")
            << lines({"S4030000FC"}) << false << "line 1: unknown record type \"4\"";
        QTest::newRow("type missing") << lines({good, "S"}) << true << "line 2: the record type is missing";
        QTest::newRow("count missing") << lines({"S1"}) << false << "line 1: the byte count is missing";
        // A lower-case s is refused as the start of a record, although lower-case hex digits are
        // accepted.
        QTest::newRow("not an S") << lines({good, "s1040000ABCF"}) << false
                                  << "line 2: \"s\" where a record begins with \"S\"";
        // A blank before the S is refused, unlike blanks after the record.
        QTest::newRow("a blank first")
            << lines({" " + good}) << false << "line 1: byte 0x20 where a record begins with \"S\"";
        // The byte count 4 covers three body bytes and the checksum, one fewer than an S3 record's
        // 4 address bytes plus checksum.
        QTest::newRow("too short for the address")
            << lines({sRecordLine('3', hex("000030"))}) << false
            << "line 1: 4 bytes, too few for an S3 record's address and checksum";
        QTest::newRow("longer than any record")
            << lines({"S1" + QByteArray(600, '0')}) << false
            << "line 1: longer than any S-record (more than 578 characters)";
        QTest::newRow("one blank too many")
            << (dataRecord('1', 0, hex("5A")).leftJustified(SRecordReader::MaxLine + 1, ' ') + "\n") << false
            << "line 1: longer than any S-record (more than 578 characters)";
        // 16 bytes from 0xFFFF0 would reach 0xFFFFF, one past the last byte BoardEnd allows; both
        // ranges in the message are inclusive.
        QTest::newRow("data past the image's end")
            << lines({good, dataRecord('3', 0xFFFF0, QByteArray(16, 'x'))}) << false
            << "line 2: data at 0xFFFF0..0xFFFFF, where this image holds 0x0000..0xFFFFE only";
        QTest::newRow("a byte given two values")
            << lines({Header, dataRecord('1', 0, hex("010203")), dataRecord('1', 0x10, hex("AA")),
                      dataRecord('1', 1, hex("0299"))})
            << false << "line 4: the byte at 0x0002 is 0x99, where line 2 gave it 0x03";
        QTest::newRow("window: a byte given two values")
            << lines({dataRecord('1', 0xC1FF, hex("0001")), dataRecord('1', 0xC200, hex("02"))}) << true
            << "line 2: the byte at 0xC200 is 0x02, where line 1 gave it 0x01";
        // The error names the last line read, here the empty third line after End1.
        QTest::newRow("no data record")
            << lines({Header, End1, ""}) << false << "line 3: the file ends without data";
        // With no lines at all, the message carries no line number.
        QTest::newRow("empty") << QByteArray() << false << "the file is empty";
        QTest::newRow("window: S3 data")
            << lines({dataRecord('1', 0xC200, hex("01")), dataRecord('3', 0xC201, hex("02"))}) << true
            << "line 2: an S3 record, where this image takes S1 records only";
        QTest::newRow("window: S2 data") << lines({dataRecord('2', 0xC200, hex("01"))}) << true
                                         << "line 1: an S2 record, where this image takes S1 records only";
        QTest::newRow("window: nothing inside")
            << lines({dataRecord('1', 0xC000, hex("01")), dataRecord('1', 0xF800, hex("02")), End1}) << true
            << "line 3: the file ends without data inside 0xC200..0xF7FF";
    }

    void refuses()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, window);
        QFETCH(QString, error);
        // Starts filled so that the check below shows a refusal empties the image rather than
        // leaving it untouched.
        QByteArray image("left over");
        QString got;
        QVERIFY(!convert(text, window, image, got));
        QCOMPARE(got, error);
        QVERIFY(image.isEmpty());
    }

    // The committed files against the images srec_cat made of them (scripts/make-test-firmware.py).
    void committedFiles_data()
    {
        // Each .s1x or .s19 file sits beside a .bin of the same base name made by srec_cat; the
        // kind selects the format that loadFirmwareImage applies.
        QTest::addColumn<QString>("file");
        QTest::addColumn<FirmwareKind>("kind");
        QTest::newRow("power, S1") << "KzPower V1.10.s1x" << FirmwareKind::Power;
        QTest::newRow("power, S1, short") << "KzPower V1.2.s1x" << FirmwareKind::Power;
        QTest::newRow("cpu, S3") << "KzCpu V1.20.s1x" << FirmwareKind::Cpu;
        QTest::newRow("led, cropped to the window") << "GMX210 V2.07.s19" << FirmwareKind::Led;
    }

    // Besides matching the .bin, the image must contain the format's family text and the file's
    // base name. Position 0 stands for format.startAddress, so the byte for format.firstWritten
    // lies at their difference and must be the family text's first character.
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
        QVERIFY2(loadFirmwareImage(data.filePath(file), kind, image, error), qPrintable(error));
        QCOMPARE(image.size(), expected.size());
        QVERIFY(image == expected);
        const FirmwareFormat& format = formatOf(kind);
        QVERIFY(FindInStream(image, format.family));
        QVERIFY(FindInStream(image, QFileInfo(file).completeBaseName().toLatin1()));
        QCOMPARE(image[qsizetype(format.firstWritten - format.startAddress)], format.family[0]);
    }

    // The errors of loadFirmwareImage are those of the reader with the path and a blank in front.
    // "S103000000" has count 03 and address 0000, whose checksum must be 0xFC, not 0x00.
    void loadNamesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("KzCpu V1.0.s1x"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lines({dataRecord('1', 0, hex("01")), "S103000000"}));
        file.close();
        QByteArray image;
        QString error;
        QVERIFY(!loadFirmwareImage(path, FirmwareKind::Cpu, image, error));
        QCOMPARE(error,
                 path + QStringLiteral(" line 2: checksum 0x00 is wrong: the record's bytes need 0xFC"));
    }

    // What is no firmware file is refused at once, naming it, through the user-file reader: nothing
    // waits on a FIFO or reads a device to its (missing) end.
    void refusesWhatIsNoFile_data()
    {
        // `kind` tells makeBadFile what to create at the path; `problem` is what the error must
        // say right after the path. For random bytes, only the start of a line error is fixed.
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
        // The last argument is the size for the "large" case: 100 * 1024 * 1024 = 104857600, the
        // number the message reports.
        QVERIFY(makeBadFile(kind, path, {}, 100 * 1024 * 1024));
        QByteArray image("left over");
        QString error;
        QVERIFY(!loadFirmwareImage(path, FirmwareKind::Cpu, image, error));
        QVERIFY2(error.startsWith(path + problem), qPrintable(error));
        QVERIFY(image.isEmpty());
    }

    // Endless input is read only up to the bounds: a line no longer than a record, a text no longer
    // than the limit.
    void endlessInputIsBounded()
    {
        // "S1" and then zeros without end: the reader must stop after at most MaxLine + 1 bytes
        // and report the overlong line, not read the whole megabyte it is allowed.
        EndlessText longLine("S1", "0");
        SRecordReader lineReader(longLine, 1 << 20);
        SRecord record;
        QCOMPARE(lineReader.next(record), SRecordReader::Step::Failed);
        QCOMPARE(lineReader.error(),
                 QStringLiteral("line 1: longer than any S-record (more than 578 characters)"));
        QVERIFY(longLine.given <= SRecordReader::MaxLine + 1);

        // The same header line repeated without end, with a 1000-byte limit: every whole line that
        // fits is read as a record, and then the limit fails the read. If the line is 11 bytes,
        // that makes 90 records.
        const QByteArray header = sRecordLine('0', hex("0000")) + "\n";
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

    // The match is exact and case-sensitive. It may start anywhere, including after a partial
    // match ("KzCKzCpu"), but must end inside the stream.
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
