/*
 * Finds, builds, renames and deletes program files for the display's current geometry. The
 * instance methods ask the graphics object for the images folder, or for a new program, after or
 * without setting its geometry. saveImage checks the program, hands its folder and file name to
 * ProgramImage and writes the result beside it through the files layer. The static helpers derive
 * every path from the program's own path and keep no state.
 */
#include "programfolder.h"

#include "programfile.h"
#include "programimage.h"
#include "prompter.h"
#include "tgrafici.h"
#include "uniquename.h"
#include "userfile.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace lumetra::programs {

ProgramFolder::ProgramFolder(graphics::TGrafici& grafici, const config::SystemLayout& layout)
    : grafici_(grafici), layout_(layout)
{
}

QString ProgramFolder::current() const
{
    // The geometry is set from the layout before the folder is asked for, so the folder follows
    // the layout as it stands at this call.
    grafici_.setGeometry(layout_);
    return grafici_.ImagesFolder();
}

QString ProgramFolder::ensureCurrent() const
{
    QString folder = current();
    // mkpath also makes any missing parent folders and leaves an existing folder as it is.
    QDir().mkpath(folder);
    return folder;
}

QString ProgramFolder::create(device::Prompter& prompter) const
{
    return grafici_.NewProgramFile(prompter);
}

bool ProgramFolder::saveImage(const QString& program, QString& target, qsizetype& size,
                              QString& message) const
{
    // Checked first, so a missing program gets this message rather than the build's read error.
    if (!exists(program)) {
        message = QStringLiteral("File program doesn't exist!");
        return false;
    }
    ProgramImage builder(folderOf(program), layout_);
    QByteArray image;
    QString error;
    // The builder gets the folder and the bare file name: "/data/SHOW.prg" is read as "SHOW.prg"
    // in "/data".
    if (!builder.BuildProgramImage(QFileInfo(program).fileName(), image, error)) {
        message = QStringLiteral("Error creating program") + QStringLiteral("\r\n") + error;
        return false;
    }
    // `target` is set only once the build has succeeded, and `size` only after the write.
    target = imageFileOf(program);
    if (!files::writeUserFile(target, image, error)) {
        message = error;
        return false;
    }
    size = image.size();
    return true;
}

QString ProgramFolder::withExtension(const QString& name)
{
    const QFileInfo file(name);
    // "show.txt" has the suffix "txt" and becomes "show"; "a.b.c" becomes "a.b"; "show" has no
    // suffix and is kept whole. Then ProgramFile::Extension is added.
    const QString base = file.suffix().isEmpty() ? name : file.completeBaseName();
    return base + QLatin1String(ProgramFile::Extension);
}

QString ProgramFolder::folderOf(const QString& program)
{
    return QFileInfo(program).absolutePath();
}

QString ProgramFolder::imageFileOf(const QString& program)
{
    // completeBaseName keeps inner dots: "/d/a.b.prg" gives "/d/a.b.bin".
    return QDir(folderOf(program)).filePath(QFileInfo(program).completeBaseName() + QStringLiteral(".bin"));
}

bool ProgramFolder::exists(const QString& path)
{
    // The empty path is refused first; a folder or a missing path gives false.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

int ProgramFolder::firstPathStep(const QList<StepRow>& rows)
{
    // The index is 0-based. A row counts only when namesPage accepts its file and isBareFileName
    // refuses it.
    for (int row = 0; row < rows.size(); ++row)
        if (ProgramFile::namesPage(rows[row].File) && !graphics::isBareFileName(rows[row].File))
            return row;
    return -1;
}

bool ProgramFolder::remove(const QString& program, QString& error)
{
    return files::removeUserFile(program, error);
}

QString ProgramFolder::rename(const QString& program, device::Prompter& prompter)
{
    const QDir folder(folderOf(program));
    for (;;) {
        // Each pass asks again with an empty field.
        const std::optional<QString> answer =
            prompter.input(QStringLiteral("Lumetra"), QStringLiteral("Digit a new name"), QString());
        // No answer means the operator cancelled.
        if (!answer)
            return {};
        const QString typed = answer->trimmed();
        QString renamed = folder.filePath(withExtension(typed));
        // The words asked for, and why.
        if (!graphics::isBareFileName(typed)) {
            // The typed text is checked, not the name with the extension added.
            prompter.message(graphics::noFileNameMessage(typed));
            continue;
        }
        if (QFileInfo::exists(renamed)) {
            prompter.message(QStringLiteral("Choose another name\r\n%1 already exists.")
                                 .arg(QFileInfo(renamed).fileName()));
            continue;
        }
        // The files layer's reason is dropped and the operator sees a general message. A failed
        // rename is not asked again.
        if (QString error; !files::renameUserFile(program, renamed, error)) {
            prompter.message(QStringLiteral("The program has not been renamed"));
            return {};
        }
        // This path is absolute, because folderOf gives an absolute folder.
        return renamed;
    }
}

} // namespace lumetra::programs
