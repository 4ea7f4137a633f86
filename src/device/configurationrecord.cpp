/*
 * Encodes and decodes the 272-byte layout block: a 16-byte head with the column and row counts,
 * the vertical flag and three brightness levels, then sixteen 16-byte entries, one per display
 * cell. Encoding starts from spaces, so every byte not written is a blank. Decoding pads short
 * input with zeros and replaces out-of-range values with defaults. ConfigurationsDiffer compares
 * encoded bytes, so a field that is not encoded, such as CronoMode when no slot has a crono, never
 * makes two records differ.
 */
#include "configurationrecord.h"

#include "valuecodec.h"

namespace lumetra::device {

namespace {

constexpr int EntryOffset = 16;
constexpr int EntrySize = 16;

} // namespace

QByteArray EncodeConfiguration(const ConfigurationRecord& record)
{
    QByteArray block(ConfigurationRecord::BlockSize, ' ');
    block[0] = static_cast<char>(highBit(record.Columns));
    block[1] = static_cast<char>(highBit(record.Rows));
    block[3] = record.Vertical ? '1' : '0';
    for (int k = 0; k < 3; ++k)
        block[4 + k] = static_cast<char>(highBit(record.Brightness[k]));
    for (int e = 0; e < ConfigurationRecord::Entries; ++e) {
        const int at = EntryOffset + EntrySize * e;
        block[at] = digit(record.SlotDim[e]);
        for (int c = 0; c < ConfigurationRecord::Corners; ++c)
            block[at + 1 + c] = static_cast<char>((record.SlotLine[c][e] + 0x80) & 0xFF);
        block[at + 5] = static_cast<char>(record.SlotCrono[e] ? 0x81 : 0x80);
        // CronoMode is written only into entries that have a crono; the others carry '0'.
        block[at + 6] = record.SlotCrono[e] ? digit(record.CronoMode) : '0';
        block[at + 7] = digit(record.SlotHeight[e]);
    }
    return block;
}

ConfigurationRecord DecodeConfiguration(QByteArrayView wire)
{
    QByteArray block = wire.first(qMin<qsizetype>(wire.size(), ConfigurationRecord::BlockSize)).toByteArray();
    block = block.leftJustified(ConfigurationRecord::BlockSize, '\0');
    const auto byte = [&](int i) { return static_cast<quint8>(block[i]); };

    ConfigurationRecord record;
    record.Columns = fromHighBit(byte(0));
    record.Rows = fromHighBit(byte(1));
    // Entries at or beyond Columns * Rows are unused: their dimension and lines take the defaults
    // whatever the bytes hold, while the crono and height bytes are still read for every entry.
    const int displays = record.Columns * record.Rows;
    record.Vertical = byte(3) == '1';
    record.CronoMode = 0;
    for (int k = 0; k < 3; ++k) {
        const int b = byte(4 + k);
        // Only 0x85..0xE4 is accepted, that is 5..100 percent after removing 0x80; anything else,
        // including a zero-padded byte, takes that level's default.
        record.Brightness[k] = (b >= 0x85 && b <= 0xE4) ? b - 0x80 : DefaultBrightness[k];
    }
    for (int e = 0; e < ConfigurationRecord::Entries; ++e) {
        const int at = EntryOffset + EntrySize * e;
        const bool used = e < displays;
        record.SlotDim[e] = used ? byte(at) - '0' : 1;
        for (int c = 0; c < ConfigurationRecord::Corners; ++c)
            record.SlotLine[c][e] = used ? fromHighBit(byte(at + 1 + c)) : -1;
        record.SlotCrono[e] = byte(at + 5) == 0x81;
        if (record.SlotCrono[e]) {
            const int mode = byte(at + 6) - '0';
            // When several entries have a crono, the last one decides CronoMode; a mode outside
            // 0..3 becomes 0.
            record.CronoMode = (mode >= 0 && mode <= 3) ? mode : 0;
        }
        const int height = byte(at + 7) - '0';
        record.SlotHeight[e] = (height >= 0 && height <= 2) ? height : 1;
    }
    return record;
}

bool ConfigurationsDiffer(const ConfigurationRecord& a, const ConfigurationRecord& b)
{
    return EncodeConfiguration(a) != EncodeConfiguration(b);
}

} // namespace lumetra::device
