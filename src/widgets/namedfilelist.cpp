/*
 * Wraps a one-column table whose rows name files, and sits between the operator and the page that
 * shows them. The page sets shownFile, unsaved and save, fills the rows with setFiles and marks
 * the shown one with selectRow. Both of those calls block the table's signals, so only the
 * operator's own choices reach rowChosen. rowChosen settles unsaved changes through the prompter,
 * then either emits fileChosen or puts the selection back on the previous row.
 */
#include "namedfilelist.h"

#include "prompter.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace lumetra::widgets {

NamedFileList::NamedFileList(const QString& objectName, device::Prompter& prompter, QWidget* page)
    : QObject(page), prompter_(prompter), table_(new QTableWidget(0, 1, page))
{
    table_->setObjectName(objectName);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->installEventFilter(this);
    // The lambda drops the column arguments. The three callbacks must be set before the operator
    // can choose a row, because an empty std::function throws std::bad_function_call.
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous) { rowChosen(row, previous); });
}

int NamedFileList::rowOf(const QString& path) const
{
    // An empty path returns -1 before any lookup, so "no file shown" never matches a row.
    if (path.isEmpty())
        return -1;
    // Comparing absolute paths lets a relative and an absolute form of the same file find the same
    // row.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (int row = 0; row < paths_.size(); ++row)
        if (QFileInfo(paths_[row]).absoluteFilePath() == wanted)
            return row;
    return -1;
}

void NamedFileList::setFiles(const QStringList& paths)
{
    // Without the blocker, rebuilding the rows would move the current cell and reach rowChosen as
    // if the operator had chosen.
    const QSignalBlocker quiet(table_);
    table_->clearContents();
    paths_ = paths;
    table_->setRowCount(int(paths_.size()));
    for (int row = 0; row < paths_.size(); ++row) {
        auto* item = new QTableWidgetItem(QFileInfo(paths_[row]).completeBaseName());
        item->setToolTip(QDir::toNativeSeparators(paths_[row]));
        table_->setItem(row, 0, item);
    }
}

void NamedFileList::selectRow(int row)
{
    const QSignalBlocker quiet(table_);
    if (row < 0) {
        table_->clearSelection();
        // Clearing the current cell as well means that choosing the same row again later still
        // counts as a change.
        table_->setCurrentCell(-1, -1);
    } else {
        table_->setCurrentCell(row, 0);
    }
}

bool NamedFileList::settleChanges()
{
    if (!unsaved())
        return true;
    // Only Cancel, or an answer outside these three, keeps the shown file; a failed save also
    // returns false.
    switch (prompter_.question(QStringLiteral("Save changes?"), true)) {
    case device::Prompter::Answer::Yes:
        return save();
    case device::Prompter::Answer::No:
        return true;
    case device::Prompter::Answer::Cancel:
        break;
    }
    return false;
}

void NamedFileList::rowChosen(int row, int previous)
{
    // Rows already shown are ignored, which also covers selectRow putting back the row of the
    // shown file.
    if (row < 0 || row >= paths_.size() || row == rowOf(shownFile()))
        return;
    const QString chosen = paths_[row];
    // The row the shown file had stays selected while its changes are kept.
    if (!settleChanges()) {
        selectRow(previous);
        return;
    }
    // Saving may have listed the files again.
    emit fileChosen(rowOf(chosen));
}

bool NamedFileList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        emit deleteKeyPressed();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lumetra::widgets
