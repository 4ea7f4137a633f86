#pragma once

#include "configfwd.h"
#include "devicefwd.h"
#include "graphicsfwd.h"
#include "programstep.h"

#include <QList>
#include <QString>

namespace lumetra::programs {

// Where program files live and what may be done with them. Programs lie in the images folder of
// the display's geometry, beside the pages their steps show; a program is named by its file name
// without ".prg", a step names a page of its program's folder by the page's bare file name, and a
// program's image for a memory bank lies beside it as ".bin". Every file is read, written, deleted
// and renamed through the files layer.
class ProgramFolder {
public:
    ProgramFolder(graphics::TGrafici& grafici, const config::SystemLayout& layout);

    // The images folder of the layout's geometry now: where programs are listed and made.
    QString current() const;
    // The same, made when it is missing, for the operator to choose pages from.
    QString ensureCurrent() const;
    // Asks a name and makes an empty program in the images folder last set; its path, or empty
    // when none was made (cancelled, refused, or the file could not be written).
    QString create(device::Prompter& prompter) const;
    // Builds the image a memory bank holds of `program` and writes it beside the program as
    // ".bin": its path in `target` and its length in `size`. False with what the operator is told:
    // the program is missing, it could not be built (a step's page, a path), or not written.
    bool saveImage(const QString& program, QString& target, qsizetype& size, QString& message) const;

    // "NAME.prg" for a name the operator typed: an extension typed is replaced.
    static QString withExtension(const QString& name);
    // The folder of a program's files: its own file's, absolute.
    static QString folderOf(const QString& program);
    // Where a program's image for a bank goes: beside it, "NAME.bin".
    static QString imageFileOf(const QString& program);
    // Whether a regular file stands at `path`.
    static bool exists(const QString& path);
    // The row of the first step that names a page by a path instead of a file of the folder (a
    // program from another computer, which the build refuses), or -1.
    static int firstPathStep(const QList<StepRow>& rows);
    // Deletes the program's file; the pages it shows and its image stay. False with the reason.
    static bool remove(const QString& program, QString& error);
    // Asks a new name for `program` until the operator types a free one of its folder or cancels:
    // a name with a folder part, or one taken, is said and asked again. The program's new path;
    // empty when it was not renamed (cancelled, or the rename failed, which is said).
    static QString rename(const QString& program, device::Prompter& prompter);

private:
    graphics::TGrafici& grafici_;
    const config::SystemLayout& layout_;
};

} // namespace lumetra::programs
