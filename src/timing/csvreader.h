#pragma once

#include "sheet.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace lumetra::timing {

// A comma- or semicolon-separated file (RFC 4180: fields in double quotes may hold the separator,
// line ends and doubled quotes), as timing staff save their lists. The separator is the one of
// the two that appears more often outside quotes in the first record (a comma on a tie). The
// text is UTF-8 when it is valid UTF-8, Windows-1252 otherwise; a byte order mark is dropped.
class CsvReader {
public:
    // The longest record kept.
    static constexpr qsizetype MaxRecordBytes = 1024 * 1024;

    // Reads the file through the user-file layer (a regular file of 1 to MaxSheetFileBytes bytes);
    // false, with a one-line reason naming the file in `error`, when it cannot be read.
    bool read(const QString& path, Sheet& sheet);
    // Parses a file's bytes already read; `name` names it in the reason. False for bytes that are
    // no text (a NUL byte: another kind of file, or text in UTF-16, which is not read).
    bool parse(QByteArrayView bytes, const QString& name, Sheet& sheet);
    // Parses text already read.
    Sheet parse(QByteArrayView bytes);

    QString error() const { return error_; }
    // What was skipped and why: "line 7: a quote is not closed; the rest of the file is skipped".
    QStringList problems() const { return problems_; }
    char separator() const { return separator_; }

private:
    QString error_;
    QStringList problems_;
    char separator_ = ',';
};

} // namespace lumetra::timing
