/*
 * Builds the 256-entry table from Windows-1252 codes to glyphs of the sign's font. First each code
 * maps to itself or to a blank, then the Translated pairs overwrite the codes the font can show.
 */
#include "charmap.h"

#include <utility>

namespace lumetra::ledfont {

namespace {

// Windows-1252 code -> code-page-437 glyph, for the characters above 127 the font can show.
constexpr std::pair<quint8, quint8> Translated[] = {
    {128, 238}, {162, 155}, {163, 156}, {165, 157}, {166, 124}, {170, 166}, {171, 174}, {172, 170},
    {173, 196}, {176, 248}, {177, 241}, {181, 230}, {183, 249}, {186, 167}, {187, 175}, {188, 172},
    {189, 171}, {191, 168}, {193, 181}, {194, 182}, {196, 142}, {197, 143}, {199, 128}, {201, 144},
    {206, 215}, {208, 209}, {209, 165}, {211, 224}, {212, 226}, {214, 153}, {218, 233}, {220, 154},
    {221, 237}, {223, 225}, {224, 133}, {225, 160}, {226, 131}, {228, 132}, {229, 134}, {230, 145},
    {231, 135}, {232, 138}, {233, 130}, {234, 136}, {235, 137}, {236, 141}, {237, 161}, {238, 140},
    {239, 139}, {241, 164}, {242, 149}, {243, 162}, {244, 147}, {246, 148}, {247, 246}, {249, 151},
    {250, 163}, {251, 150}, {252, 129}, {253, 236}, {255, 152},
};

} // namespace

CharMap BuildCharMap()
{
    CharMap map{};
    for (int code = 0; code < 256; ++code)
        map[code] = code < 127 ? quint8(code) : quint8(32);
    // This runs after the blank fill, so each listed pair wins; a code listed twice would keep its
    // last glyph.
    for (const auto& [code, glyph] : Translated)
        map[code] = glyph;
    return map;
}

} // namespace lumetra::ledfont
