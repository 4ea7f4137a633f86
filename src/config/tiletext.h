#pragma once

#include <QStringList>

namespace lumetra::config {

class SystemLayout;

// What the preview tile of display (column, row) shows: for a normal-height display two rows of
// 16 characters (each row its left cell "      NN" and its right cell "NN"), for a double-height
// display one row of its one cell; "__" marks a cell without a line. With `showCrono` a display
// marked for the timing device gets "     *" after its upper right cell; with `showRepetition` a
// cell whose line is used more than once disappears while `blinkOff` is set.
QStringList TileText(const SystemLayout& layout, int column, int row, bool showRepetition, bool showCrono,
                     bool blinkOff);

} // namespace lumetra::config
