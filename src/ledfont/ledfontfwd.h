#pragma once

// Forward declarations of the sign's LED font, for headers
// that name them only by reference or pointer.

namespace lumetra::ledfont {

class LedFont;

} // namespace lumetra::ledfont
