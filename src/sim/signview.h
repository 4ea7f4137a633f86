#pragma once

#include "signstate.h"

#include <QString>

namespace lumetra::sim {

// What the sign shows, as text: each display cell with the text last sent for the line number the
// configuration binds to it, the scrolling rows, the image memory and the running program.
QString RenderSign(const SignState& state);

} // namespace lumetra::sim
