#pragma once

#include "sheet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumetra::timing {

// The first worksheet of a legacy .xls workbook (Excel 5 to 2003), read with FreeXL. A number cell
// gives its number and its text ("12", "7.5"); a text cell its text; a date, time or date-and-time
// cell the text FreeXL makes of it ("2024-05-01", "13:05:00", "2024-05-01 13:05:00"); a formula
// cell the result its record keeps from the last calculation (formulaResults; FreeXL reads no
// formulas): a number, a text, "TRUE" or "FALSE", or empty with a problem naming the cell for an
// error. The sheet's rows end with the last one that holds something, each row with its last cell
// that holds something.
//
// FreeXL trusts the lengths written in the file, so it never sees the file given: the file is read
// whole through the user-file layer, libgsf takes the workbook stream out of its compound file,
// checkBiff passes the stream or says why not, and FreeXL reads it from a compound file of ours in
// a temporary file.
class XlsReader {
public:
    // The columns of a legacy worksheet.
    static constexpr qsizetype MaxColumns = 256;

    // Reads the file: a regular file of 1 to MaxSheetFileBytes bytes. False, with a one-line
    // reason naming the file in `error`, when it is missing, a folder, no regular file, empty, too
    // large, not a legacy workbook, damaged, protected by a password, without a worksheet, or
    // holding a text FreeXL cannot read.
    bool read(const QString& path, Sheet& sheet);
    // Reads a workbook file's bytes already read; `name` names it in the reasons.
    bool parse(const QByteArray& bytes, const QString& name, Sheet& sheet);

    QString error() const { return error_; }
    // What was left out: "more than 65536 rows; the rest is not read".
    QStringList problems() const { return problems_; }

private:
    // The file's workbook stream once checkBiff passed it; none, with the reason in `error`, else.
    std::optional<QByteArray> checkedStream(const QByteArray& bytes, const QString& path);

    QString error_;
    QStringList problems_;
};

} // namespace lumetra::timing
