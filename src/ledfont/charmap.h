#pragma once

#include <QtGlobal>

#include <array>

namespace lumetra::ledfont {

// For each Windows-1252 character code, the glyph of the sign's font that shows it: codes 0..126
// are their own glyph, 127 and every code 128..255 the font has no shape for are a blank (32),
// the others name their code-page-437 glyph (233 "é" is glyph 130, 176 "°" is 248). "§", the
// field-code marker, is blank, so a stray field code draws nothing.
using CharMap = std::array<quint8, 256>;
CharMap BuildCharMap();

} // namespace lumetra::ledfont
