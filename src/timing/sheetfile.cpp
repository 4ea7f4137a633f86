/*
 * Reads a spreadsheet file into a Sheet: the bytes are loaded under a size limit, then the
 * lower-cased extension picks the XLS or CSV reader, whose error and problems are copied into this
 * object. Each call first clears the previous error, problems and sheet.
 */
#include "sheetfile.h"

#include "csvreader.h"
#include "userfile.h"
#include "xlsreader.h"

#include <QFileInfo>

namespace lumetra::timing {

namespace {

template <typename Reader>
bool parseSheet(Reader& reader, const QByteArray& bytes, const QString& path, Sheet& sheet, QString& error,
                QStringList& problems)
{
    // Error and problems are copied whether or not parsing succeeded, so problems found in a file
    // that was read are kept too.
    const bool read = reader.parse(bytes, path, sheet);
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
    // What stands at the path is told first: a missing file is missing whatever its extension.
    QByteArray bytes;
    // An empty file is refused, as is one larger than MaxSheetFileBytes.
    if (!files::readUserFile(path, bytes, error_, MaxSheetFileBytes, files::Empty::Refused))
        return false;
    // The extension is lower-cased, so "RACE.XLS" is read as .xls, and a .txt file goes to the CSV
    // reader.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xls") {
        XlsReader reader;
        return parseSheet(reader, bytes, path, sheet, error_, problems_);
    }
    if (suffix == u"csv" || suffix == u"txt") {
        CsvReader reader;
        return parseSheet(reader, bytes, path, sheet, error_, problems_);
    }
    error_ = QStringLiteral("%1: only .xls and .csv spreadsheets are read").arg(path);
    return false;
}

} // namespace lumetra::timing
