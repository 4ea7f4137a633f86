#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>

namespace lumetra::device {

// The sign layout as exchanged with the units, and its 272-byte wire block.
struct ConfigurationRecord {
    static constexpr int Entries = 16;
    static constexpr int Corners = 4; // top-left, top-right, bottom-left, bottom-right
    static constexpr int BlockSize = 272;

    int Columns = 0;
    int Rows = 0;
    std::array<int, Entries> SlotDim = filled(1);
    // SlotLine[corner][entry]: the line number each cell shows, -1 for none.
    std::array<std::array<int, Entries>, Corners> SlotLine{filled(-1), filled(-1), filled(-1), filled(-1)};
    bool Vertical = false;
    int CronoMode = 0;
    std::array<int, Entries> SlotHeight = filled(1);
    std::array<bool, Entries> SlotCrono{};
    std::array<int, 3> Brightness{40, 70, 100};

    bool operator==(const ConfigurationRecord&) const = default;

private:
    static constexpr std::array<int, Entries> filled(int value)
    {
        std::array<int, Entries> a{};
        a.fill(value);
        return a;
    }
};

// The default brightness of each of the three levels, in percent.
inline constexpr std::array<int, 3> DefaultBrightness{40, 70, 100};

// The wire block of a record; values are written without a range check.
QByteArray EncodeConfiguration(const ConfigurationRecord& record);
// A record from a wire block; a shorter block reads as if padded with zero bytes.
ConfigurationRecord DecodeConfiguration(QByteArrayView block);
// Whether the wire blocks of two records differ in any byte.
bool ConfigurationsDiffer(const ConfigurationRecord& a, const ConfigurationRecord& b);

} // namespace lumetra::device
