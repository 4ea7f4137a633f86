#pragma once

#include "devicefwd.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTableWidget;
class QWidget;

namespace lumetra::widgets {

// The list beside a page's editor that holds the files of a folder: one row a file, named by its
// file name without the extension, the file the page shows selected. Choosing another row first
// settles the shown file's unsaved changes ("Save changes?": Yes saves them, No drops them, Cancel
// keeps the shown file); the Delete key asks the page to delete. The page fills the list, shows the
// file chosen, and makes, deletes and renames files by its own rules.
class NamedFileList : public QObject {
    Q_OBJECT
public:
    // The list is a table of one column named `objectName`, a child of `page`.
    NamedFileList(const QString& objectName, device::Prompter& prompter, QWidget* page);

    // The file the page shows; empty for none.
    std::function<QString()> shownFile;
    // Puts down what is still being edited; true while the shown file has unsaved changes.
    std::function<bool()> unsaved;
    // Saves the shown file: false when nothing was saved.
    std::function<bool()> save;

    QTableWidget* table() const { return table_; }
    // The rows' files, as given, row by row.
    const QStringList& paths() const { return paths_; }
    // The row of a file (by its absolute path), or -1.
    int rowOf(const QString& path) const;
    // One row a file, in the order given, its path as the tool tip. Nobody is told; the selection
    // is left to the page.
    void setFiles(const QStringList& paths);
    // Selects a row, none for -1, without telling anyone.
    void selectRow(int row);
    // "Save changes?" while the shown file has unsaved changes: false when the operator cancelled
    // or the save failed.
    bool settleChanges();

signals:
    // The operator chose another row and the shown file's changes are settled: the page shows the
    // row's file.
    void fileChosen(int row);
    // The Delete key on the list.
    void deleteKeyPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rowChosen(int row, int previous);

    device::Prompter& prompter_;
    QTableWidget* table_;
    QStringList paths_;
};

} // namespace lumetra::widgets
