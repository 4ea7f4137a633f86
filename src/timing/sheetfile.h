#pragma once

#include "sheet.h"

#include <QString>
#include <QStringList>

namespace lumetra::timing {

// Reads a spreadsheet by its file's extension: ".xls" with XlsReader, ".csv" and ".txt" with
// CsvReader. Other files are refused.
class SheetFile {
public:
    // Reads the file; false, with a one-line reason naming the file in `error`, when it cannot be.
    bool read(const QString& path, Sheet& sheet);

    QString error() const { return error_; }
    // What the reader skipped or left out.
    QStringList problems() const { return problems_; }

private:
    QString error_;
    QStringList problems_;
};

} // namespace lumetra::timing
