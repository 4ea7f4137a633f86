#include "sheetfile.h"

#include "csvreader.h"
#include "xlsreader.h"

#include <QFileInfo>

namespace lumetra::timing {

namespace {

template <typename Reader>
bool Read(Reader& reader, const QString& path, Sheet& sheet, QString& error, QStringList& problems)
{
    const bool read = reader.read(path, sheet);
    error = reader.error();
    problems = reader.problems();
    return read;
}

} // namespace

bool SheetFile::read(const QString& path, Sheet& sheet)
{
    error_.clear();
    problems_.clear();
    sheet = {};
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xls") {
        XlsReader reader;
        return Read(reader, path, sheet, error_, problems_);
    }
    if (suffix == u"csv" || suffix == u"txt") {
        CsvReader reader;
        return Read(reader, path, sheet, error_, problems_);
    }
    error_ = QStringLiteral("%1: only .xls and .csv spreadsheets are read").arg(path);
    return false;
}

} // namespace lumetra::timing
