#pragma once

#include <QIcon>

namespace lumetra::graphics {

// The drawing tools' button pictures, drawn here at run time: tool numbers 1..12.
QIcon toolIcon(int tool);

} // namespace lumetra::graphics
