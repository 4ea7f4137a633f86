/*
 * Turns comma- or semicolon-separated bytes into a Sheet of text cells, collecting a one-line
 * problem for each record it drops. `read` loads the file and calls `parse` with its name. That
 * parse rejects bytes holding a NUL, then hands the rest to the byte parser. The byte parser
 * guesses the separator from the first record, then walks the bytes once as a small state machine.
 * Each field is decoded on its own when its record ends.
 */
#include "csvreader.h"

#include "cp1252.h"
#include "userfile.h"

#include <QStringDecoder>

namespace lumetra::timing {

namespace {

QString decodeText(QByteArrayView bytes)
{
    // The decoding is chosen per field, so a file can mix UTF-8 fields with Windows-1252 ones
    // without one spoiling the other.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? device::fromCp1252(bytes) : text;
}

// The separator: the one of ',' and ';' met more often outside quotes before the first record ends.
char guessSeparator(QByteArrayView bytes)
{
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    bool quoted = false;
    for (const char c : bytes) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    // Example: for `"x,y";a;b` the quoted comma is not counted, so there are 2 semicolons against
    // 0 commas and the result is ';'. A tie, or an empty input, gives ','.
    return semicolons > commas ? ';' : ',';
}

} // namespace

bool CsvReader::read(const QString& path, Sheet& sheet)
{
    error_.clear();
    problems_.clear();
    // The sheet is emptied first, so a failed read never leaves an earlier sheet behind.
    sheet = {};
    QByteArray bytes;
    if (!files::readUserFile(path, bytes, error_, MaxSheetFileBytes, files::Empty::Refused))
        return false;
    return parse(bytes, path, sheet);
}

bool CsvReader::parse(QByteArrayView bytes, const QString& name, Sheet& sheet)
{
    error_.clear();
    problems_.clear();
    sheet = {};
    if (bytes.contains('\0')) {
        error_ = QStringLiteral("%1 is not a text file of names separated by commas or semicolons").arg(name);
        return false;
    }
    sheet = parse(bytes);
    return true;
}

Sheet CsvReader::parse(QByteArrayView bytes)
{
    problems_.clear();
    // The byte order mark goes before the separator is guessed, so its bytes are never counted or
    // kept in the first field.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    separator_ = guessSeparator(bytes);
    Sheet sheet;
    QList<QByteArray> fields;
    QByteArray field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the field began with a quote
    qsizetype recordBytes = 0;
    int line = 1;   // the line the current record began on
    int lineAt = 1; // the line being read
    bool tooLong = false;
    bool tooMany = false;

    // Closes the current record, keeping the field still being read. A blank line therefore
    // becomes a row with one empty cell. `line` moves to `lineAt` afterwards, so the next record's
    // problems name the line it starts on.
    const auto endRecord = [&] {
        fields.append(field);
        if (tooLong) {
            problems_.append(
                QStringLiteral("line %1: longer than %2 bytes; skipped").arg(line).arg(MaxRecordBytes));
        } else if (sheet.rows.size() >= MaxSheetRows) {
            if (!tooMany)
                problems_.append(QStringLiteral("line %1: more than %2 rows; the rest is not read")
                                     .arg(line)
                                     .arg(MaxSheetRows));
            tooMany = true;
        } else {
            QList<SheetCell> row;
            row.reserve(fields.size());
            for (const QByteArray& f : std::as_const(fields))
                row.append({decodeText(f), std::nullopt});
            sheet.rows.append(row);
        }
        fields.clear();
        field.clear();
        wasQuoted = false;
        recordBytes = 0;
        tooLong = false;
        line = lineAt;
    };

    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Every byte counts, quotes and separators too. Once a record passes the limit, its fields
        // are dropped and the rest of it is read without being stored, so the record is reported
        // once when its line ends.
        if (++recordBytes > MaxRecordBytes && !tooLong) {
            tooLong = true;
            field.clear();
            fields.clear();
        }
        if (quoted) {
            if (c == '"') {
                if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                    if (!tooLong)
                        field.append('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Line ends inside quotes still advance the count, so later problems name the true
                // line.
                if (c == '\n')
                    ++lineAt;
                if (!tooLong)
                    field.append(c);
            }
            continue;
        }
        // A quote opens a quoted field only at the field's start; a quote in mid-field is kept as
        // a plain character.
        if (c == '"' && field.isEmpty() && !wasQuoted) {
            quoted = true;
            wasQuoted = true;
        } else if (c == separator_) {
            if (!tooLong)
                fields.append(field);
            field.clear();
            wasQuoted = false;
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one line end, and a lone CR also ends a record.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            ++lineAt;
            endRecord();
        } else if (!tooLong) {
            // Text after a closing quote is kept, as spreadsheet programs keep it.
            field.append(c);
        }
    }
    // The record still open is dropped with everything after its opening quote.
    if (quoted) {
        problems_.append(
            QStringLiteral("line %1: a quote is not closed; the rest of the file is skipped").arg(line));
        return sheet;
    }
    // A last record without a line end is still kept; `wasQuoted` keeps a final `""` that holds no
    // characters.
    if (!field.isEmpty() || !fields.isEmpty() || wasQuoted)
        endRecord();
    return sheet;
}

} // namespace lumetra::timing
