#include "xlswriter.h"

#include "biffwriter.h"
#include "compoundfile.h"

#include <QSaveFile>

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
    QByteArray file = CompoundFile(workbook);
    if (file.isEmpty())
        error_ = QStringLiteral("the workbook's container could not be made");
    return file;
}

bool XlsWriter::write(const QString& path, const Sheet& sheet, const QString& sheetName)
{
    const QByteArray bytes = encode(sheet, sheetName);
    if (bytes.isEmpty()) {
        error_ = QStringLiteral("%1: %2").arg(path, error_);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        // The temporary file goes with `file`; the one at `path` is left as it was.
        error_ = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace lumetra::timing
