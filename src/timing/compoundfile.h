#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace lumetra::timing {

// The OLE2 compound file a legacy .xls workbook lives in, made and taken apart with libgsf.

// A compound file that holds `workbook` as its "Workbook" stream; empty if libgsf fails.
QByteArray compoundFile(QByteArrayView workbook);

// The workbook stream ("Workbook", or "Book" for Excel 5 and 95) of a compound file; none when the
// bytes are no compound file or hold no workbook.
std::optional<QByteArray> workbookStream(QByteArrayView file);

} // namespace lumetra::timing
