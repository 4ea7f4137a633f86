#pragma once

#include <QString>

namespace lumetra::device {

// The firmware version in a unit's identity text ("KzCpu V1.20 …", "v 2", "KzPower 3.10"): the first
// run of digits that follows a blank, a "V" or "v", or a "V"/"v" and one other character, read
// through digits and one decimal mark ("." or ","). -1 when there is none.
double ParseVersion(const QString& text);

} // namespace lumetra::device
