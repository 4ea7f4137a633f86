#pragma once

#include <QIcon>

namespace lumetra::programs {

// The step grid's picture of each effect (0..4): a lit block for "Immediate", an arrow in the
// direction the page scrolls for the others. An effect out of range gets no icon.
QIcon EffectIcon(int effect);

} // namespace lumetra::programs
