#pragma once

#include <QStringList>

#include <array>

namespace lumetra::config {

// One display of the sign: its height and the line number each of its cells shows.
struct DisplaySlot {
    int Dim = 1; // 1: normal height, four cells; 2: double height, one cell
    // Cells: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right; -1: no line.
    std::array<int, 4> CellLine{-1, -1, -1, -1};
    // Per cell: 0, or a positive mark for the timing device's area (1 chosen by the user).
    std::array<int, 4> CronoMark{};
    int CronoHeight = 1; // height of the timing digits; only display (0, 0) counts

    int usedCells() const { return Dim == 2 ? 1 : 4; }
    bool operator==(const DisplaySlot&) const = default;
};

// The installed sign: a grid of displays, each showing its cells' line numbers, and the rules by
// which the operator edits it.
class SystemLayout {
public:
    static constexpr int MinLine = 1;
    static constexpr int MaxLine = 40;
    static constexpr int MaxDisplays = 10;
    static constexpr int MaxRows = 5;
    static constexpr int MaxColumns = 3;
    static constexpr int SlotSide = 10;
    static constexpr int DisplayWidth = 96;
    static constexpr int DisplayHeight = 16;

    enum Numbering { Clear = 0, LeftToRight = 1, TopToBottom = 2 };

    SystemLayout();

    int RowCount = 2;
    int ColumnCount = 2;
    bool VerticalMode = false;
    int CronoMode = 0;
    std::array<int, 3> BrightnessLevel{40, 70, 100};
    int SelectedRow = 0;
    int SelectedColumn = 0;
    int PreviousRow = 0;
    int PreviousColumn = 0;
    bool LayoutModified = false;

    DisplaySlot& slot(int column, int row) { return slots_[column][row]; }
    const DisplaySlot& slot(int column, int row) const { return slots_[column][row]; }
    // The selected display; display (0, 0) while nothing is selected.
    DisplaySlot& selected();

    int pixelWidth() const { return ColumnCount * DisplayWidth; }
    int pixelHeight() const { return RowCount * DisplayHeight; }

    int CountLineUses(int line) const;
    bool HasRepeatedLines() const;
    bool HasUndefinedLines() const;
    bool HasCronoDisplay() const;
    void AutoNumberLines(int mode);
    // The x1 / x2 buttons: the selected display, or every display within the counts.
    void SetDisplayHeight(int dim, bool applyToAll);
    // Every slot x1 without lines, the selection on display (0, 0); the timing marks stay.
    void ResetLayout();

    // The count spin boxes: the count is held to its range and the other count lowered until the
    // grid has at most MaxDisplays displays; the selection moves to display (0, 0).
    void SetColumnCount(int count);
    void SetRowCount(int count);
    // A count read from a file goes through the same range as the spin boxes, without the rest.
    void setCountsFromFile(int rows, int columns);

    // A press on the preview tile of display (column, row), w x h pixels, at (x, y): selects the
    // display; a press on the display that was already selected changes the line of the cell under
    // its hot zone (left button up, other buttons down, wrapping 40 <-> 1). Returns true when that
    // second press hit no cell: the display dialog opens then.
    bool pressPreviewTile(int column, int row, int x, int y, int w, int h, bool leftButton);
    // The second press itself: true when a cell was hit.
    bool ClickPreviewCell(int x, int y, int w, int h, bool leftButton);

    // The main timer's rules: a grid above 15 displays goes back to the last good counts, counts
    // are held to their maxima, and a line 0 of the selected display becomes 1.
    void keepInvariants();
    // Brings every value within its range, whether it came from a file or from the sign: counts
    // 1..5 and 1..3, heights 1 or 2, lines 1..40 or none, digit height 1 or 2, the timing unit
    // 0..3, brightness 0..100 %, no negative marks. Returns what was out of range, one phrase each.
    QStringList sanitise();

    // Whether the timing digits may be 2 high (only with at least 2 rows and 2 columns).
    bool doubleCronoHeightAllowed() const { return RowCount >= 2 && ColumnCount >= 2; }

private:
    void lowerToFit(bool columnChanged);
    // Calls visit with the line number of every cell shown within the counts.
    template <class Visit> void forEachUsedLine(Visit visit) const;

    std::array<std::array<DisplaySlot, SlotSide>, SlotSide> slots_;
    int lastGoodRows_ = 2;
    int lastGoodColumns_ = 2;
};

} // namespace lumetra::config
