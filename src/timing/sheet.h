#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace lumetra::timing {

// One cell of a spreadsheet as the names file reads it: its text, and its number when the sheet
// stored one (a spreadsheet's numeric cell; a CSV has text only).
struct SheetCell {
    QString text;
    std::optional<double> number;
    bool operator==(const SheetCell&) const = default;
};

// A sheet's rows, the first row first; rows may differ in length.
struct Sheet {
    QList<QList<SheetCell>> rows;

    // The cell at `row`, `column` (0-based); an empty cell outside the rows read.
    SheetCell cell(qsizetype row, qsizetype column) const;
};

// The most rows a sheet is read with: what a legacy workbook holds.
inline constexpr qsizetype MaxSheetRows = 65536;

// The largest spreadsheet file read at all. A race's list of a thousand competitors is tens of
// kilobytes as .csv or .xls; a workbook with a few sheets of other data stays far below this.
inline constexpr qint64 MaxSheetFileBytes = 16 * 1024 * 1024;

// The whole number a cell holds, stored as a number or written as text ("12", "12.0", " 7 "); none
// for a fraction, a word or an empty cell.
std::optional<long long> wholeNumber(const SheetCell& cell);

} // namespace lumetra::timing
