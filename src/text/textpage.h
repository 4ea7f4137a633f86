#pragma once

#include "configfwd.h"
#include "textcell.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace lumetra::text {

// Where a cell is: display column and row, and the cell of the display (0..3).
struct CellRef {
    int column = 0;
    int row = 0;
    int cell = 0;
    bool operator==(const CellRef&) const = default;
};

// The scrolling row of the text page.
struct ScrollRow {
    QString Text;         // at most 200 characters
    bool Enabled = false; // "Enable scrolling row"
    int RowIndex = 0;     // the text row it runs on, 0..9
    int Height = 1;       // 1 for x1, 2 for x2
    int line() const { return 128 + RowIndex; }
    bool operator==(const ScrollRow&) const = default;
};

// The cells of the text page, one per display cell, and the scrolling row; their editing rules
// and the text page file.
class TextPage {
public:
    static constexpr int Columns = 3;
    static constexpr int Rows = 5;
    static constexpr int MaxScrollText = 200;

    TextCell& cell(const CellRef& at) { return cells_[at.column][at.row][at.cell]; }
    const TextCell& cell(const CellRef& at) const { return cells_[at.column][at.row][at.cell]; }
    ScrollRow& scroll() { return scroll_; }
    const ScrollRow& scroll() const { return scroll_; }

    // Time, date, temperature, humidity: inserting the kind a cell already has makes it plain and empty.
    void ToggleField(const CellRef& at, int kind);
    void SetBlinkAll(bool on);
    // Empties every cell and removes every field.
    void clearCells();
    // Aligns the text row (0..9) across the display columns: 0 left, 1 centre, 2 right. False when
    // a cell of the row holds a field: nothing changes then.
    bool AlignRow(const config::SystemLayout& layout, int textRow, int mode);

    // A cell as written in the text file; empty for an empty plain cell.
    static QByteArray StoredForm(const TextCell& cell);
    // Reads a stored form back into a cell.
    static TextCell fromStoredForm(const QByteArray& stored);

    // The text page file for the current counts: Windows-1252, CR LF, the scrolling row last.
    QByteArray toFileData(const config::SystemLayout& layout) const;
    // Replaces every cell and the scrolling row from a file's bytes; what cannot be read is skipped.
    // The bytes are Windows-1252, or UTF-8 when they are valid UTF-8 and not plain ASCII (as other
    // editors write them). False, with nothing changed, when bytes that are not empty hold no cell
    // and no scrolling row: they are not a text page.
    // `replaced`, when given, tells whether a UTF-8 page held characters Windows-1252 has not,
    // which were read as '?'.
    bool loadFileData(const QByteArray& data, bool* replaced = nullptr);

    // A page's bytes as Windows-1252: UTF-8 bytes (valid UTF-8, not plain ASCII, as other editors
    // write them) are converted; `replaced`, when given, tells whether characters Windows-1252 has
    // not were read as '?'. Any other bytes are Windows-1252 already.
    static QByteArray asCp1252(const QByteArray& data, bool* replaced = nullptr);

    // The numbers of a line's key after its two-character code ("1_0_3" of "§L1_0_3"): false
    // unless there are exactly `count` whole numbers.
    static bool keyNumbers(QByteArrayView numbers, int count, int* values);

    // The text a counter or lap cell shows for its current value.
    static QString counterText(const TextCell& cell);

private:
    std::array<std::array<std::array<TextCell, 4>, Rows>, Columns> cells_;
    ScrollRow scroll_;
};

// The section character that starts every field and attribute code.
inline constexpr char Section = static_cast<char>(0xA7);

} // namespace lumetra::text
