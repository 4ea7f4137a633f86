#pragma once

#include <QString>

#include <array>

namespace lumetra::programs {

// How an image step comes onto the display.
struct ProgramEffect {
    const char* caption;   // the step grid's effect menu
    const char* shortName; // where there is no room for the caption
};

inline constexpr std::array<ProgramEffect, 5> ProgramEffects{{
    {"Immediate", "Immed."},
    {"Scrolling from right to left", "To left"},
    {"Scrolling from left to right ", "To right"},
    {"Scrolling from bottom to top ", "To top"},
    {"Scrolling from top to bottom ", "To bott."},
}};

} // namespace lumetra::programs
