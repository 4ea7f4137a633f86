// The data blocks exchanged with the units: configuration block, clock text, status record,
// bank header, boot-loader requests and the Windows-1252 text codec.

#include "bankheader.h"
#include "bootloaderrequests.h"
#include "bytes.h"
#include "clocktext.h"
#include "configurationrecord.h"
#include "cp1252.h"
#include "statusrecord.h"

#include <QtTest>

using namespace lumetra::device;
using lumetra::testing::hex;
using lumetra::testing::toHex;

namespace {

ConfigurationRecord twoByOne()
{
    ConfigurationRecord r;
    r.Columns = 2;
    r.Rows = 1;
    r.Brightness = {40, 70, 100};
    for (int c = 0; c < 4; ++c) {
        r.SlotLine[c][0] = c + 1;
        r.SlotLine[c][1] = c + 5;
    }
    return r;
}

} // namespace

// Each slot feeds known values through an encoder or decoder, and byte blocks are compared as hex
// text so that a failing comparison shows where they part.
class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void configurationBlockOfTheWorkedExample()
    {
        const QByteArray block = EncodeConfiguration(twoByOne());
        // 16 header bytes plus 16 entries of 16 bytes each give 272.
        QCOMPARE(block.size(), 272);
        // Counts and levels are written with 0x80 added: 0x82 is two columns, 0x81 one row, and
        // 0xA8, 0xC6 and 0xE4 are the levels 40, 70 and 100.
        QCOMPARE(toHex(block.left(7)), toHex(hex("82 81 20 30 A8 C6 E4")));
        QCOMPARE(block.mid(7, 9), QByteArray(9, ' '));
        QCOMPARE(toHex(block.mid(16, 16)), toHex(hex("31 81 82 83 84 80 30 31") + QByteArray(8, ' ')));
        // Unused entries are written too: dim 1, no lines, no timing, height 1.
        QCOMPARE(toHex(block.mid(16 + 16 * 15, 8)), toHex(hex("31 7F 7F 7F 7F 80 30 31")));
        QVERIFY(!block.contains('\x02'));
        QVERIFY(!block.contains('\x03'));
    }

    void configurationBlockRoundTrips()
    {
        ConfigurationRecord r = twoByOne();
        r.Vertical = true;
        r.SlotDim[1] = 2;
        r.SlotCrono[1] = true;
        r.CronoMode = 3;
        r.SlotHeight[1] = 2;
        QCOMPARE(DecodeConfiguration(EncodeConfiguration(r)), r);
        QVERIFY(!ConfigurationsDiffer(r, r));
    }

    void entriesBeyondTheDisplaysDecodeAsUnused()
    {
        QByteArray block = EncodeConfiguration(twoByOne());
        block[16 + 16 * 2 + 0] = '2';
        block[16 + 16 * 2 + 1] = static_cast<char>(0x85);
        const ConfigurationRecord r = DecodeConfiguration(block);
        QCOMPARE(r.SlotDim[2], 1);
        QCOMPARE(r.SlotLine[0][2], -1);
        QCOMPARE(r.SlotLine[0][1], 5);
    }

    void missingLineInsideTheGridComesBackAs127()
    {
        ConfigurationRecord r = twoByOne();
        r.SlotLine[3][1] = -1;
        // A missing line inside the grid does not round-trip as -1: it decodes as 127, unlike the
        // -1 given to entries beyond the grid.
        QCOMPARE(DecodeConfiguration(EncodeConfiguration(r)).SlotLine[3][1], 127);
    }

    void brightnessOutOfRangeDecodesToItsDefault_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("expected");
        // Levels from 5 to 100 % are kept; anything outside, such as 4, 101 or a zero byte,
        // decodes as 40, 70 or 100 for levels 0, 1 and 2.
        QTest::newRow("4 % on level 0") << 0x84 << 0 << 40;
        QTest::newRow("101 % on level 1") << 0xE5 << 1 << 70;
        QTest::newRow("zero on level 2") << 0x00 << 2 << 100;
        QTest::newRow("5 % kept") << 0x85 << 0 << 5;
        QTest::newRow("100 % kept") << 0xE4 << 1 << 100;
    }
    void brightnessOutOfRangeDecodesToItsDefault()
    {
        QFETCH(int, byte);
        QFETCH(int, level);
        QFETCH(int, expected);
        QByteArray block = EncodeConfiguration(twoByOne());
        // Bytes 4 to 6 hold the three levels, each as 0x80 plus the percentage, so 0x84 is 4 % and
        // 0xE4 is 100 %.
        block[4 + level] = static_cast<char>(byte);
        QCOMPARE(DecodeConfiguration(block).Brightness[level], expected);
    }

    void timingMarksAndHeights()
    {
        // Within an entry, byte 5 is the timing mark (0x81 when marked), byte 6 the mode digit and
        // byte 7 the height digit.
        QByteArray block = EncodeConfiguration(twoByOne());
        block[16 + 5] = static_cast<char>(0x81);
        block[16 + 6] = '2';
        block[16 + 16 + 5] = static_cast<char>(0x81);
        block[16 + 16 + 6] = '7'; // out of range: mode 0, and the last marked entry wins
        block[16 + 7] = '9';      // out of range: height 1
        const ConfigurationRecord r = DecodeConfiguration(block);
        // Both marks are seen, but only the last marked entry sets CronoMode, so the '2' of entry
        // 0 is lost and the out-of-range '7' of entry 1 gives 0.
        QVERIFY(r.SlotCrono[0] && r.SlotCrono[1]);
        QCOMPARE(r.CronoMode, 0);
        QCOMPARE(r.SlotHeight[0], 1);
    }

    void recordsDifferingOnlyInDroppedBitsCompareEqual()
    {
        ConfigurationRecord a = twoByOne();
        ConfigurationRecord b = a;
        b.SlotLine[0][0] += 256;
        QVERIFY(!ConfigurationsDiffer(a, b));
        b.SlotLine[0][0] = 9;
        QVERIFY(ConfigurationsDiffer(a, b));
    }

    void shortBlockDecodesWithoutReadingPastIt()
    {
        // Two bytes give 5 columns and 3 rows once 0x80 is taken off; later fields are read as
        // zero bytes instead of past the end.
        const ConfigurationRecord r = DecodeConfiguration(hex("85 83"));
        QCOMPARE(r.Columns, 5);
        QCOMPARE(r.Rows, 3);
        QCOMPARE(r.SlotDim[0], -48); // a zero byte where the dim digit belongs
    }

    void clockText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QDateTime>("at");
        // The text is seconds, minutes, hours, day, month and two-digit year: "090514030311" is
        // 14:05:09 on 3 March 2011.
        QTest::newRow("worked example")
            << QByteArray("090514030311") << QDateTime(QDate(2011, 3, 3), QTime(14, 5, 9));
        QTest::newRow("new year's eve")
            << QByteArray("095914311211") << QDateTime(QDate(2011, 12, 31), QTime(14, 59, 9));
        QTest::newRow("letters in the year") << QByteArray("0959143112AB") << QDateTime();
        QTest::newRow("31 February") << QByteArray("000000310211") << QDateTime();
        QTest::newRow("hour 24") << QByteArray("000024010111") << QDateTime();
        QTest::newRow("too short") << QByteArray("0005140303") << QDateTime();
    }
    void clockText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QDateTime, at);
        QCOMPARE(DecodeClockText(text), at);
        // Only valid times are encoded back, and the encoding must rebuild the same twelve
        // characters.
        if (at.isValid())
            QCOMPARE(encodeClockText(at), text);
    }

    void statusRecord()
    {
        // The temperature matches the third byte less 72 in both records (0x5E is 94, giving 22;
        // 'A' is 65, giving -7); a second byte of 0x03 sets both error flags and zero sets
        // neither.
        const StatusRecord s = StatusRecord::fromReplyData(hex("00 03 5E"));
        QCOMPARE(s.Temperature, 22);
        QVERIFY(s.FlashError);
        QVERIFY(s.SensorError);
        // The length 3 is passed because the embedded zero byte would otherwise end the literal.
        const StatusRecord cold = StatusRecord::fromReplyData(QByteArray("x\x00"
                                                                         "A",
                                                                         3));
        QCOMPARE(cold.Temperature, -7);
        QVERIFY(!cold.FlashError && !cold.SensorError);
    }

    void bankHeaderOfDemoPrg()
    {
        // Bank 3 is stored as 0x02 in byte 2, type 0xF2 follows from the .prg name, across 2 and
        // down 1 appear as the digits "21" at bytes 16 and 17, and the name starts at byte 128 (4
        // + 8 + 4 + 2 + 110); zeros pad the rest to 256.
        const QByteArray header = BuildFileHeader({3, 2, 1}, std::nullopt, 0, "DEMO.prg");
        QByteArray expected = hex("30 F2 02 FF") + QByteArray(8, '\0') + QByteArray(4, '\0') + "21" +
                              QByteArray(110, '\xFF') + "DEMO.prg";
        expected = expected.leftJustified(256, '\0');
        QCOMPARE(toHex(header), toHex(expected));
    }

    void bankHeaderWithData()
    {
        const QByteArray data(300, '\x02');
        const quint32 time = packFileTime(QDateTime(QDate(2026, 12, 12), QTime(20, 49, 18)));
        const QByteArray header = BuildFileHeader({16, 3, 2}, data, time, "SHOW.PBF");
        // The 300 data bytes give the size 0x12C, big-endian, at bytes 4 to 7; bytes 12 to 15 hold
        // 0x258, which is 600.
        QCOMPARE(toHex(header.mid(4, 4)), toHex(hex("00 00 01 2C")));
        QCOMPARE(toHex(header.mid(12, 4)), toHex(hex("00 00 02 58")));
        const BankEntry entry = DecodeFileHeader(header);
        QCOMPARE(entry.Name, QStringLiteral("SHOW.PBF"));
        QCOMPARE(entry.BankNumber, 16);
        QCOMPARE(entry.FileType, quint8(0xF2));
        QCOMPARE(entry.Size, 300u);
        QCOMPARE(entry.Across, 3);
        QCOMPARE(entry.Down, 2);
        QCOMPARE(entry.Date, QDateTime(QDate(2026, 12, 12), QTime(20, 49, 18)));
    }

    void fileTypes_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("type");
        // Extensions are matched regardless of case, as "x.Seq" and "A.PBF" show.
        QTest::newRow("prg") << QByteArray("a.prg") << 0xF2;
        QTest::newRow("PBF") << QByteArray("A.PBF") << 0xF2;
        QTest::newRow("seq") << QByteArray("x.Seq") << 0xF8;
        QTest::newRow("cmd") << QByteArray("x.cmd") << 0xF8;
        QTest::newRow("other") << QByteArray("names.xls") << 0x00;
    }
    void fileTypes()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, type);
        QCOMPARE(fileTypeFor(name), type);
    }

    void longNameIsCutAt126()
    {
        const QByteArray name(200, 'N');
        const QByteArray header = BuildFileHeader({1, 1, 1}, std::nullopt, 0, name);
        QCOMPARE(header.size(), 256);
        // The name field runs from byte 128 for 126 bytes, ending at 254, so the last two bytes
        // stay zero.
        QCOMPARE(header.mid(128, 126), QByteArray(126, 'N'));
        QCOMPARE(header.mid(254), QByteArray(2, '\0'));
        QCOMPARE(DecodeFileHeader(header).Name.size(), 126);
    }

    void erasedAndDamagedHeaders()
    {
        // An all-0xFF header decodes to defaults: no name, bank 1, type 0xF2, size 0, one across
        // and no valid date.
        const BankEntry erased = DecodeFileHeader(QByteArray(256, '\xFF'));
        QCOMPARE(erased.Name, QString());
        QCOMPARE(erased.BankNumber, 1);
        QCOMPARE(erased.FileType, quint8(0xF2));
        QCOMPARE(erased.Size, 0u);
        QCOMPARE(erased.Across, 1);
        QVERIFY(!erased.Date.isValid());

        QByteArray noModules = BuildFileHeader({2, 1, 1}, std::nullopt,
                                               packFileTime(QDateTime(QDate(2020, 1, 1), QTime())), "A.PRG");
        // 0xFF in both digit bytes decodes as -1 for across and down.
        noModules[16] = static_cast<char>(0xFF);
        noModules[17] = static_cast<char>(0xFF);
        const BankEntry entry = DecodeFileHeader(noModules);
        QCOMPARE(entry.Across, -1);
        QCOMPARE(entry.Down, -1);

        // A header cut short, or holding an impossible time, decodes without reading past its end.
        QCOMPARE(DecodeFileHeader(hex("30 F2 05")).BankNumber, 6);
        QByteArray badTime = BuildFileHeader({1, 1, 1}, std::nullopt, 0xFFFFFFFF, "A.PRG");
        QVERIFY(!DecodeFileHeader(badTime).Date.isValid());
    }

    void fileTimeRoundTrips()
    {
        const QDateTime at(QDate(1999, 7, 31), QTime(23, 59, 58));
        QCOMPARE(unpackFileTime(packFileTime(at)), at);
        // Midnight on 1 January 1975 packs to 0, so packed times count from that moment.
        QCOMPARE(packFileTime(QDateTime(QDate(1975, 1, 1), QTime())), 0u);
    }

    void bootLoaderRequests()
    {
        QCOMPARE(BootRequests::wake().payload, QByteArray("UMERIX"));
        // Every nibble is written as '0' plus its value, so 10 to 15 become ':' to '?'; sector 53
        // is 0x35, giving "0035".
        QCOMPARE(BootRequests::eraseSector(53).payload, QByteArray("#!0035"));
        const BootRequest write = BootRequests::Write(0x3000, hex("A5 0F"));
        QVERIFY(write.withBlock);
        QCOMPARE(write.payload, QByteArray("#W"));
        // Write puts the address in six such digits and two digits per data byte: 0xA5 0x0F gives
        // ":50?".
        QCOMPARE(write.block, QByteArray("003000:50?"));
        // Only the first 128 data bytes of a longer block are kept.
        QCOMPARE(BootRequests::Write(0, QByteArray(200, 'x')).block.size(), 6 + 2 * 128);
        const BootRequest check = BootRequests::check(0x3000, 0x1ABCD, 0xBEEF);
        // The check block is the six-digit address, then 0x1ABCD in six digits ("01:;<=") and
        // 0xBEEF in four (";>>?").
        QCOMPARE(check.block, QByteArray("00300001:;<=;>>?"));
        QCOMPARE(check.block.size(), 16);
        // forModule puts 'X', the module character and a 0x02 byte before the payload and keeps
        // the block unchanged.
        const BootRequest led = BootRequests::forModule('3', BootRequests::Write(0xC200, hex("01")));
        QCOMPARE(led.payload, QByteArray("X3\x02#W"));
        QCOMPARE(led.block, QByteArray("00<20001"));
        QCOMPARE(BootRequests::ledWake().payload, QByteArray("X0\x08UGMX210"));
        QCOMPARE(BootRequests::ledErase().payload, QByteArray("X0\x02#!??????"));
    }

    void windows1252()
    {
        QCOMPARE(toCp1252(QStringLiteral("§PRG€é")), QByteArray("\xA7PRG\x80\xE9"));
        QCOMPARE(fromCp1252(QByteArray("\xA7\x80\x9F\x81")), QStringLiteral("§€Ÿ\u0081"));
        // A character with no Windows-1252 byte becomes '?', while the undefined byte 0x81 decodes
        // to U+0081 so that it can be encoded back.
        QCOMPARE(toCp1252(QStringLiteral("日")), QByteArray("?"));
        // Every byte comes back as it was, the five codes Windows-1252 leaves undefined too.
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<char>(b);
        QCOMPARE(toCp1252(fromCp1252(all)), all);
    }
};

QTEST_APPLESS_MAIN(TestRecords)
#include "tst_records.moc"
