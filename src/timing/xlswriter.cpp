#include "xlswriter.h"

#include "biffwriter.h"
#include "compoundfile.h"
#include "userfile.h"

namespace lumetra::timing {

QByteArray XlsWriter::encode(const Sheet& sheet, const QString& sheetName)
{
    error_.clear();
    problems_.clear();
    BiffWriter biff;
    const QByteArray workbook = biff.workbook(sheet, sheetName);
    problems_ = biff.problems();
    if (workbook.isEmpty()) {
        error_ = biff.error();
        return {};
    }
    QByteArray file = compoundFile(workbook);
    if (file.isEmpty())
        error_ = QStringLiteral("the workbook's container could not be made");
    return file;
}

bool XlsWriter::write(const QString& path, const Sheet& sheet, const QString& sheetName)
{
    // Said before the workbook is built: a FIFO or a device at the path is never written.
    if (!files::checkWritableTarget(path, error_))
        return false;
    const QByteArray bytes = encode(sheet, sheetName);
    if (bytes.isEmpty()) {
        error_ = QStringLiteral("%1: %2").arg(path, error_);
        return false;
    }
    // A file already there is replaced only by a complete new one.
    return files::writeUserFile(path, bytes, error_);
}

} // namespace lumetra::timing
