#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace lumetra::timing {

// The result a formula cell's record keeps from the last time the workbook was calculated, as
// spreadsheet programs save it beside the formula. FreeXL reads no formula records, so without
// these a cell holding "=A2&" "&B2" or "=ROW()-1" would read empty.
struct FormulaResult {
    enum Kind {
        Number,
        Text,
        Boolean,
        Error, // "#N/A", "#DIV/0!", ...: no value
        Empty, // an empty text
    };
    quint32 row = 0;
    quint16 column = 0;
    Kind kind = Empty;
    double number = 0; // Number; Boolean: 1 or 0
    QString text;      // Text
};

// The formula results of the first worksheet of a workbook stream that checkBiff passed: the
// sheet the first BOUNDSHEET record places, up to its EOF. A text result comes from the STRING
// record after its FORMULA record (UTF-16 or Latin-1 in BIFF8, Windows-1252 in BIFF5); a text
// result without one reads as empty. Nothing is read outside the stream.
QList<FormulaResult> formulaResults(QByteArrayView stream);

} // namespace lumetra::timing
