#include "xlsreader.h"

#include "biffcheck.h"
#include "compoundfile.h"
#include "formularesults.h"
#include "userfile.h"

#include <freexl.h>

#include <QDir>
#include <QHash>
#include <QTemporaryFile>
#include <QtEndian>

#include <cmath>
#include <memory>

namespace lumetra::timing {

namespace {

// A whole number as "12", anything else with the fifteen digits a spreadsheet shows ("7.5").
QString numberText(double value)
{
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

SheetCell Cell(const FreeXL_CellValue& value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return {QString::number(value.value.int_value), double(value.value.int_value)};
    case FREEXL_CELL_DOUBLE:
        // A sheet holds no infinity and no NaN: such a value is a damaged cell, read as empty.
        if (!std::isfinite(value.value.double_value))
            return {};
        return {numberText(value.value.double_value), value.value.double_value};
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        if (value.value.text_value)
            return {QString::fromUtf8(value.value.text_value), std::nullopt};
        return {};
    default:
        return {};
    }
}

bool Empty(const SheetCell& cell)
{
    return !cell.number && cell.text.isEmpty();
}

// A column as a spreadsheet names it: "A" .. "Z", "AA" .. "IV".
QString columnName(int column)
{
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

// A formula cell as the result its record keeps; an error or an empty text reads as empty.
SheetCell Cell(const FormulaResult& result)
{
    switch (result.kind) {
    case FormulaResult::Number:
        return {numberText(result.number), result.number};
    case FormulaResult::Text:
        return {result.text, std::nullopt};
    case FormulaResult::Boolean:
        return {result.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), std::nullopt};
    case FormulaResult::Error:
    case FormulaResult::Empty:
        break;
    }
    return {};
}

quint64 cellKey(quint32 row, quint32 column)
{
    return (quint64(row) << 16) | column;
}

struct CloseWorkbook {
    void operator()(const void* handle) const { freexl_close(handle); }
};

} // namespace

std::optional<QByteArray> XlsReader::checkedStream(const QByteArray& bytes, const QString& path)
{
    if (bytes.isEmpty()) {
        error_ = QStringLiteral("%1 is empty").arg(path);
        return std::nullopt;
    }
    if (bytes.startsWith("PK\x03\x04")) { // the newer workbooks are ZIP archives
        error_ = QStringLiteral(
                     "%1 is a newer workbook (.xlsx or .ods), not a legacy .xls; save it as .xls or .csv")
                     .arg(path);
        return std::nullopt;
    }
    // A workbook stream comes in a compound file; some programs write it bare. Excel 2 to 4 wrote
    // bare worksheets of older records, which are not read.
    std::optional<QByteArray> stream = workbookStream(bytes);
    const quint16 first = bytes.size() >= 2 ? qFromLittleEndian<quint16>(bytes.constData()) : 0;
    if (!stream && first == 0x0809)
        stream = bytes;
    if (!stream && (first == 0x0009 || first == 0x0209 || first == 0x0409)) {
        error_ = QStringLiteral(
                     "%1 is a worksheet of Excel 4 or older, which is not read; save it as .xls or .csv")
                     .arg(path);
        return std::nullopt;
    }
    if (!stream) {
        error_ = QStringLiteral("%1 is not a spreadsheet or is damaged").arg(path);
        return std::nullopt;
    }
    switch (checkBiff(*stream)) {
    case BiffVerdict::Readable:
        return stream;
    case BiffVerdict::Damaged:
        error_ = QStringLiteral("%1 is not a spreadsheet or is damaged").arg(path);
        return std::nullopt;
    case BiffVerdict::Protected:
        error_ = QStringLiteral("%1 is protected by a password").arg(path);
        return std::nullopt;
    case BiffVerdict::TextTooLong:
        error_ = QStringLiteral("%1 holds a text too long to read in one of its cells").arg(path);
        return std::nullopt;
    }
    return std::nullopt;
}

bool XlsReader::read(const QString& path, Sheet& sheet)
{
    sheet = {};
    problems_.clear();
    QByteArray bytes;
    if (!files::readUserFile(path, bytes, error_, MaxSheetFileBytes, files::Empty::Refused))
        return false;
    return parse(bytes, path, sheet);
}

bool XlsReader::parse(const QByteArray& bytes, const QString& path, Sheet& sheet)
{
    error_.clear();
    problems_.clear();
    sheet = {};
    const std::optional<QByteArray> stream = checkedStream(bytes, path);
    if (!stream)
        return false;

    // FreeXL reads the checked stream from a compound file of ours, never from the one given: it
    // trusts the lengths of the container as much as those of the records.
    QTemporaryFile copy(QDir(QDir::tempPath()).filePath(QStringLiteral("lumetra-XXXXXX.xls")));
    const QByteArray container = compoundFile(*stream);
    if (container.isEmpty() || !copy.open() || copy.write(container) != container.size() || !copy.flush()) {
        error_ = QStringLiteral("%1: no temporary copy could be made to read it from (%2)")
                     .arg(path, copy.errorString());
        return false;
    }

    const void* opened = nullptr;
    const int result = freexl_open(copy.fileName().toLocal8Bit().constData(), &opened);
    // FreeXL wants its handle closed even when the opening failed.
    const std::unique_ptr<const void, CloseWorkbook> handle(opened);
    // FreeXL answers a sheet claiming more cells than a worksheet holds with success and no handle.
    if (result != FREEXL_OK || !opened) {
        if (result == FREEXL_INSUFFICIENT_MEMORY)
            error_ = QStringLiteral("%1 is too large to read").arg(path);
        else if (result == FREEXL_UNSUPPORTED_CHARSET || result == FREEXL_INVALID_CHARACTER)
            error_ = QStringLiteral("%1 holds text in a character set that cannot be read").arg(path);
        else
            error_ = QStringLiteral("%1 is not a spreadsheet or is damaged").arg(path);
        return false;
    }
    unsigned int info = 0;
    if (freexl_get_info(opened, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0) {
        error_ = QStringLiteral("%1 has no worksheet").arg(path);
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(opened, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(opened, &rows, &columns) != FREEXL_OK) {
        error_ = QStringLiteral("%1 is not a spreadsheet or is damaged").arg(path);
        return false;
    }
    // The check keeps a worksheet within a legacy workbook's rows and columns; FreeXL's own count
    // is bounded all the same.
    if (rows > unsigned(MaxSheetRows)) {
        problems_.append(QStringLiteral("more than %1 rows; the rest is not read").arg(MaxSheetRows));
        rows = unsigned(MaxSheetRows);
    }
    if (columns > MaxColumns) {
        problems_.append(QStringLiteral("more than %1 columns; the rest is not read").arg(MaxColumns));
        columns = MaxColumns;
    }

    // FreeXL reads no formulas: their cells take the result their records keep.
    QHash<quint64, FormulaResult> formulas;
    for (const FormulaResult& formula : formulaResults(*stream))
        formulas.insert(cellKey(formula.row, formula.column), formula);

    // Empty cells and rows are added only when something follows them.
    qsizetype emptyRows = 0;
    for (unsigned int r = 0; r < rows; ++r) {
        QList<SheetCell> row;
        qsizetype emptyCells = 0;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(opened, r, c, &value) != FREEXL_OK) {
                error_ = QStringLiteral("%1 is not a spreadsheet or is damaged").arg(path);
                sheet = {};
                return false;
            }
            SheetCell cell = Cell(value);
            if (const auto formula = formulas.constFind(cellKey(r, c));
                Empty(cell) && formula != formulas.constEnd()) {
                cell = Cell(*formula);
                if (formula->kind == FormulaResult::Error)
                    problems_.append(
                        QStringLiteral("row %1, column %2: the formula gives an error; read as empty")
                            .arg(r + 1)
                            .arg(columnName(c)));
            }
            if (Empty(cell)) {
                ++emptyCells;
                continue;
            }
            row.resize(row.size() + emptyCells);
            emptyCells = 0;
            row.append(cell);
        }
        if (row.isEmpty()) {
            ++emptyRows;
            continue;
        }
        sheet.rows.resize(sheet.rows.size() + emptyRows);
        emptyRows = 0;
        sheet.rows.append(row);
    }
    return true;
}

} // namespace lumetra::timing
