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
    // The largest file read at all, and the longest record kept.
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
    static constexpr qsizetype MaxRecordBytes = 1024 * 1024;

    // Reads the file; false, with the reason in `error`, when it cannot be read or is too large.
    bool read(const QString& path, Sheet& sheet);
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
