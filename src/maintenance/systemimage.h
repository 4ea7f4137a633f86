#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace lumetra::maintenance {

// The units an installation may hold, as the identification scans them.
inline constexpr int MaxPower = 4;            // power boxes, at addresses 17..20
inline constexpr int MaxDisplays = 10;        // display CPU boards, at addresses 1..10
inline constexpr int LedPerDisplay = 6;       // LED driver modules behind each display
inline constexpr int DisplaysPerPowerBox = 4; // displays one power box feeds
inline constexpr int IdTimeOut = 350; // reply time-out of the identify requests, ms, before the LAN's extra
inline constexpr int FirstPowerBoxAddress = 17;

// The address of power box k (1..4).
constexpr int powerBoxAddress(int k)
{
    return FirstPowerBoxAddress - 1 + k;
}

// How many displays are asked for when n power boxes answered.
constexpr int MaxDisplaysFor(int n)
{
    return qMin(DisplaysPerPowerBox * n, MaxDisplays);
}

// The three kinds of unit, each with its own firmware family.
enum class UnitKind { PowerBox, Display, LedModule };

// Who answered a scan: the identity text of every unit, empty where nothing answered. Power box
// k + 1 is power[k], display d + 1 is displays[d], LED module m + 1 behind it leds[d][m].
struct SystemImage {
    std::array<QString, MaxPower> power;
    std::array<QString, MaxDisplays> displays;
    std::array<std::array<QString, LedPerDisplay>, MaxDisplays> leds;

    bool operator==(const SystemImage&) const = default;
};

} // namespace lumetra::maintenance
