#pragma once

// Forward declarations of the graphics layer: the page renderer and pictures, for headers
// that name them only by reference or pointer.

namespace lumetra::graphics {

class TGrafici;

} // namespace lumetra::graphics
