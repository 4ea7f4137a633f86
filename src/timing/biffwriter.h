#pragma once

#include "sheet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lumetra::timing {

// The records of a legacy (BIFF8) workbook with one worksheet: the "Workbook" stream of a .xls
// file. A cell with a number becomes a NUMBER record, any other non-empty cell a LABELSST record
// pointing into the shared string table (strings as Latin-1 when every character fits, UTF-16
// otherwise; the table goes on in CONTINUE records past 8224 bytes). The formats are the least a
// reader expects: four fonts, fifteen style XFs, the default cell XF (15) and the Normal style.
class BiffWriter {
public:
    // What one worksheet holds; a sheet's name is at most 31 characters long.
    static constexpr qsizetype MaxRows = MaxSheetRows;
    static constexpr qsizetype MaxColumns = 256;
    static constexpr qsizetype MaxTextLength = 32767;
    static constexpr qsizetype MaxSheetNameLength = 31;
    // The most bytes of data in one record.
    static constexpr qsizetype MaxRecordData = 8224;

    // The stream; empty, with the reason in `error`, when the sheet's cells do not fit a worksheet.
    // Characters a sheet's name may not hold (: \ / ? * [ ]) become '_'; no name gives "Sheet1".
    QByteArray workbook(const Sheet& sheet, const QString& sheetName);

    QString error() const { return error_; }
    // What was changed to fit: "row 3, column 2: 40000 characters, cut to 32767".
    QStringList problems() const { return problems_; }

private:
    QString error_;
    QStringList problems_;
};

} // namespace lumetra::timing
