#pragma once

#include "configfwd.h"

namespace lumetra::timing {

// Which display shows the timing device's result: the marks of the display cells. The chosen
// display's first cell carries Chosen and every other cell the result covers carries Covered: the
// display's other three cells at height 1, the whole 2 x 2 block of displays at height 2.
class CronoChoice {
public:
    static constexpr int Unused = 0;
    static constexpr int Chosen = 1;
    static constexpr int Covered = 2;
    // The result cells of the page: 6 across (3 displays of 2 cells) and 10 down (5 of 2).
    static constexpr int CellColumns = 6;
    static constexpr int CellRows = 10;
    static constexpr int CellCount = CellColumns * CellRows;

    struct Cell {
        int a = 0; // display column, 0..2
        int b = 0; // display row, 0..4
        int k = 0; // cell of the display: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
    };
    // The display cell a result cell stands for; tag = cell row x 6 + cell column.
    static Cell cellOfTag(int tag);
    static int tagOf(const Cell& cell);

    explicit CronoChoice(config::SystemLayout& layout) : layout_(layout) {}

    // A click on a result cell: a marked cell clears the choice; any other chooses its display (at
    // height 2 the block it starts, when the block fits in the layout; otherwise nothing changes).
    // True when the marks changed.
    bool click(int tag);
    // The digit height: 1 or 2; the choice of cells is cleared.
    void setHeight(int height);
    int height() const;
    void clear();

    // Brings the marks into the shape a click gives. A file keeps one value for all four cells of
    // a display, the sign only whether cell 0 is marked (every display of a block is), and a read
    // leaves cells 1..3 as they were: the first display within the layout, row by row, whose cell
    // 0 is marked is chosen again at the current height (height 1 when its block no longer fits);
    // every other mark goes. True when a mark changed.
    bool normalise();

private:
    bool choose(int a, int b, int height);

    config::SystemLayout& layout_;
};

} // namespace lumetra::timing
