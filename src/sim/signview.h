#pragma once

#include "signstate.h"

#include <QString>

namespace lumetra::sim {

// What the sign shows, as text: each display cell with the text last sent for the line number the
// configuration binds to it, the scrolling rows, the image memory and the running program.
QString renderSign(const SignState& state);

// What a cell shows for the text sent to its line: time, date, temperature and humidity codes are
// filled in from the sign's clock and sensors, a radar code shows its sample speed.
QString shownText(const SignState& state, const QByteArray& sent);

} // namespace lumetra::sim
