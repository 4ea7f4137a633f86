#pragma once

#include <QObject>
#include <QStringList>

namespace lumetra::programs {

// The program files of the images folder, shared by the page that edits them and the page that
// sends them to the display: whenever one lists them again, the other follows.
class ProgramPaths : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Lists the ".prg" files of `folder` by name.
    void list(const QString& folder);
    const QString& folder() const { return folder_; }
    const QStringList& paths() const { return paths_; }
    // The programs' names: their file names without ".prg".
    QStringList names() const;
    // The row of a program's file, or -1.
    int indexOf(const QString& path) const;

signals:
    void listed();

private:
    QString folder_;
    QStringList paths_;
};

} // namespace lumetra::programs
