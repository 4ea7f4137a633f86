#pragma once

#include <QIcon>

namespace lumetra::programs {

// The step grid's picture of each effect (0..4): a lit block for "Immediate", an arrow in the
// direction the page scrolls for the others. An effect out of range gets no icon.
QIcon effectIcon(int effect);

// The bank grid's "Play" cell: a light triangle (the program can be run) or square (it runs), to
// stand out on the cells' dark colours.
QIcon playIcon();
QIcon stopIcon();

} // namespace lumetra::programs
