/*
 * Keeps the program files found in the folder listed last and announces each new listing with
 * listed(); names() and indexOf() both follow that listing's order.
 */
#include "programpaths.h"

#include "programfile.h"

#include <QFileInfo>

namespace lumetra::programs {

void ProgramPaths::list(const QString& folder)
{
    folder_ = folder;
    paths_ = ListFiles(folder, QStringLiteral("*") + QLatin1String(ProgramFile::Extension), true);
    emit listed();
}

QStringList ProgramPaths::names() const
{
    QStringList names;
    for (const QString& path : paths_)
        names.append(QFileInfo(path).completeBaseName());
    return names;
}

int ProgramPaths::indexOf(const QString& path) const
{
    // Both sides are made absolute, so a relative path matches its absolute form; the result is -1
    // when the path is absent.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < paths_.size(); ++i)
        if (QFileInfo(paths_[i]).absoluteFilePath() == wanted)
            return i;
    return -1;
}

} // namespace lumetra::programs
