#pragma once

#include "sheet.h"

#include <QString>
#include <QStringList>

namespace lumetra::timing {

// Reads a spreadsheet through the user-file layer (a regular file of 1 to MaxSheetFileBytes bytes,
// so that a FIFO or a device never holds the program), then parses it by its file's extension:
// ".xls" with XlsReader, ".csv" and ".txt" with CsvReader. Other files are refused.
class SheetFile {
public:
    // Reads the file; false, with a one-line reason naming the file in `error`, when it cannot be:
    // "PATH does not exist", "PATH is a folder", ... before any word about the extension.
    bool read(const QString& path, Sheet& sheet);

    QString error() const { return error_; }
    // What the reader skipped or left out.
    QStringList problems() const { return problems_; }

private:
    QString error_;
    QStringList problems_;
};

} // namespace lumetra::timing
