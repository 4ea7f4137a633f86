#pragma once

#include "sheet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lumetra::timing {

// Writes a sheet as a legacy .xls workbook: the BIFF8 records of BiffWriter in the "Workbook"
// stream of a compound file (compoundFile), made in memory and written through the user-file
// layer: a file already there is replaced only once the new one is complete, and survives a
// failed write; a folder, a device or a FIFO at the path is never written.
class XlsWriter {
public:
    // Writes `sheet` as the one worksheet `sheetName`; false, with the reason in `error`, when the
    // sheet does not fit a worksheet or the file cannot be written.
    bool write(const QString& path, const Sheet& sheet, const QString& sheetName = QStringLiteral("Names"));
    // The bytes of the file; empty, with the reason in `error`, when the sheet does not fit.
    QByteArray encode(const Sheet& sheet, const QString& sheetName = QStringLiteral("Names"));

    QString error() const { return error_; }
    // What was changed to fit: "row 3, column 2: 40000 characters, cut to 32767".
    QStringList problems() const { return problems_; }

private:
    QString error_;
    QStringList problems_;
};

} // namespace lumetra::timing
