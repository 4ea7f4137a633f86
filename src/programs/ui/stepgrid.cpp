/*
 * Shows a program's steps as table rows and turns clicks, keys and file choices into edits of
 * those rows. Each row keeps a file name, time, cancel flag, effect and speed, plus two hidden
 * cells: the file's full path and the effect number. The effect cell is drawn from the hidden
 * effect number by showEffect. Bulk changes run with signals blocked and emit changed once at the
 * end. The grid never drops below one row, and fillRow gives every cell an item, because cell
 * reads and showEffect expect one.
 */
#include "stepgrid.h"

#include "gridicons.h"
#include "patterndelegate.h"
#include "programeffects.h"
#include "uniquename.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace lumetra::programs {

namespace {

// The two texts of the cancel cell; toggleCancel flips between them, and placeFile starts a new
// step on Yes.
const QString Yes = QStringLiteral("YES");
const QString No = QStringLiteral("NO");
// Shown in the play cell of a row with a file; an empty row's play cell stays blank.
const QString PlaySign = QStringLiteral("\u25B6");

bool allDigits(const QString& text)
{
    // An empty text is not digits, and neither is one with a '.', so a cell such as "3.5" is never
    // range-checked.
    return !text.isEmpty() &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The value of a cell of digits, saturated where it would not fit.
qint64 digitsValue(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // toLongLong fails when the digits overflow, e.g. twenty nines, so the result saturates and
    // later clamps to the top of its range.
    return ok ? value : std::numeric_limits<qint64>::max();
}

} // namespace

// Starts with one row, so an empty program still has a row to place files into.
StepGrid::StepGrid(QWidget* parent) : QTableWidget(1, Columns, parent)
{
    setObjectName(QStringLiteral("SGRif"));
    setHorizontalHeaderLabels({QStringLiteral("File"), QStringLiteral("Time (Sec.)"),
                               QStringLiteral("Canc previous"), QStringLiteral("Effect"),
                               QStringLiteral("Speed (1-9)"), QStringLiteral("Play file"),
                               QStringLiteral("Path"), QStringLiteral("Effect number")});
    // Both hidden cells travel with the row when rows are swapped, inserted or removed, so path
    // and effect stay with their step.
    setColumnHidden(PathColumn, true);
    setColumnHidden(EffectNumberColumn, true);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setSectionResizeMode(FileColumn, QHeaderView::Stretch);
    setColumnWidth(TimeColumn, 80);
    setColumnWidth(CancelColumn, 100);
    setColumnWidth(EffectColumn, 100);
    setColumnWidth(SpeedColumn, 85);
    setColumnWidth(PlayColumn, 70);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // AnyKeyPressed would open an editor on any cell; keyPressEvent drops printable keys outside
    // the time and speed columns first.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // The time and speed take digits and '.' only.
    auto* numbers = new widgets::PatternDelegate(QStringLiteral("[0-9.]*"), this);
    setItemDelegateForColumn(TimeColumn, numbers);
    setItemDelegateForColumn(SpeedColumn, numbers);
    // Gives the first row items before any lookup; showEffect dereferences the effect cell's item
    // without a check.
    fillRow(0, {}, {}, false);

    effectMenu_.setObjectName(QStringLiteral("PMEffetti"));
    // One action per effect, carrying its index; triggering applies it to the current row, which
    // showEffectMenu has already moved to the clicked cell.
    for (int effect = 0; effect < EffectCount; ++effect) {
        QAction* item = effectMenu_.addAction(effectIcon(effect),
                                              QString::fromLatin1(ProgramEffects[effect].caption).trimmed());
        item->setData(effect);
        connect(item, &QAction::triggered, this, [this, effect] { setEffect(currentRow(), effect); });
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &StepGrid::showEffectMenu);
    connect(this, &QTableWidget::cellClicked, this, &StepGrid::cellClickedAt);
    // Other columns change only through code that emits changed itself or blocks signals, so only
    // typed time or speed edits report here.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == TimeColumn || item->column() == SpeedColumn)
            emit changed();
    });
}

QString StepGrid::cell(int row, int column) const
{
    const QTableWidgetItem* at = item(row, column);
    // A cell with no item reads as empty, the same as an empty text.
    return at == nullptr ? QString() : at->text();
}

void StepGrid::setCell(int row, int column, const QString& text)
{
    QTableWidgetItem* at = item(row, column);
    if (at == nullptr) {
        at = new QTableWidgetItem;
        setItem(row, column, at);
    }
    // Writing the same text again would still emit itemChanged, so an unchanged value is left
    // alone.
    if (at->text() != text)
        at->setText(text);
}

bool StepGrid::isImage(const QString& file)
{
    // As a program's image is built: the extension as written.
    return file.endsWith(QLatin1String(".bmp"));
}

bool StepGrid::hasFile(int row) const
{
    // Out-of-range rows, such as a currentRow of -1 with nothing current, count as having no file.
    return row >= 0 && row < rowCount() && !cell(row, FileColumn).isEmpty();
}

QString StepGrid::pathAt(int row) const
{
    return hasFile(row) ? cell(row, PathColumn) : QString();
}

void StepGrid::fillRow(int row, const StepRow& step, const QString& path, bool missing)
{
    // Replacing items would emit itemChanged for each cell; the caller emits changed itself.
    const QSignalBlocker quiet(this);
    // In Column order; the effect cell starts blank and is drawn from the effect number by
    // showEffect below.
    const QList<QString> texts{step.File, step.Time,  step.Cancel,
                               QString(), step.Speed, step.File.isEmpty() ? QString() : PlaySign,
                               path,      step.Effect};
    for (int column = 0; column < Columns; ++column) {
        auto* at = new QTableWidgetItem(texts[column]);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The other cells are not editable; clicks on them act through cellClickedAt.
        if (column == TimeColumn || column == SpeedColumn)
            flags |= Qt::ItemIsEditable;
        at->setFlags(flags);
        if (column != EffectColumn)
            at->setTextAlignment(Qt::AlignCenter);
        QFont font = at->font();
        // A row whose file was not found shows in italics; a cleared or newly placed row never
        // does.
        font.setItalic(missing);
        at->setFont(font);
        setItem(row, column, at);
    }
    item(row, PlayColumn)->setToolTip(QStringLiteral("Show this step on the display"));
    showEffect(row);
}

void StepGrid::showEffect(int row)
{
    const QSignalBlocker quiet(this);
    QTableWidgetItem* at = item(row, EffectColumn);
    const QString file = cell(row, FileColumn);
    const QString number = cell(row, EffectNumberColumn);
    // Clamped before the int cast so a huge number cannot wrap; non-digits mean effect 0. E.g. "7"
    // gives 7, which is past the last effect, so the cell is blanked.
    const int effect = allDigits(number) ? int(qMin<qint64>(digitsValue(number), 1000)) : 0;
    // A text step shows no effect: it is built without one.
    if (!isImage(file) || effect >= EffectCount) {
        at->setIcon({});
        at->setText({});
        at->setToolTip({});
        return;
    }
    at->setIcon(effectIcon(effect));
    at->setText(QString::fromLatin1(ProgramEffects[effect].shortName));
    at->setToolTip(QString::fromLatin1(ProgramEffects[effect].caption).trimmed());
}

bool StepGrid::setSteps(const QList<StepRow>& rows, const QString& folder)
{
    const QSignalBlocker quiet(this);
    // Clearing first discards the old items, so no cell of the previous program survives into a
    // shorter one.
    setRowCount(0);
    setRowCount(qMax(1, int(rows.size())));
    bool allThere = true;
    for (int row = 0; row < rows.size(); ++row) {
        const StepRow& step = rows[row];
        // A step names a file of the images folder by its bare name; anything else is not looked up.
        const QString path =
            graphics::isBareFileName(step.File) ? QDir(folder).filePath(step.File) : QString();
        const bool missing = path.isEmpty() || !QFileInfo(path).isFile();
        allThere = allThere && !missing;
        fillRow(row, step, path, missing);
    }
    // An empty program still gets its one row, filled so its cells have items.
    if (rows.isEmpty())
        fillRow(0, {}, {}, false);
    setCurrentCell(0, FileColumn);
    // True for an empty program, as no file can be missing.
    return allThere;
}

QList<StepRow> StepGrid::steps() const
{
    QList<StepRow> rows;
    // Empty rows are included; the effect comes from the hidden number, not from the shown short
    // name.
    for (int row = 0; row < rowCount(); ++row)
        rows.append({cell(row, FileColumn), cell(row, TimeColumn), cell(row, CancelColumn),
                     cell(row, EffectNumberColumn), cell(row, SpeedColumn)});
    return rows;
}

void StepGrid::placeFile(int row, const QString& path)
{
    // Only the file's name is kept as the step's file; the full path goes to the hidden cell.
    fillRow(row,
            {QFileInfo(path).fileName(), QStringLiteral("3"), Yes, QStringLiteral("0"), QStringLiteral("3")},
            path, false);
}

void StepGrid::insertFiles(const QStringList& paths)
{
    // Walking the choice backwards and inserting each above the current row leaves them in the
    // chosen order. E.g. current row 2 with a file, choosing A,B: B goes in at 2, then A at 2,
    // pushing B to 3.
    for (auto chosen = paths.crbegin(); chosen != paths.crend(); ++chosen) {
        int row = qMax(0, currentRow());
        // An empty current row is filled in place instead of getting a new row above it.
        if (hasFile(row)) {
            insertRow(row);
            setCurrentCell(row, FileColumn);
        }
        placeFile(row, *chosen);
    }
    emit changed();
}

void StepGrid::addFiles(const QStringList& paths)
{
    for (const QString& chosen : paths) {
        int row = qMax(0, currentRow());
        // After the first append the current row is the new last row, so every later file also
        // goes to the end.
        if (hasFile(row)) {
            row = rowCount();
            insertRow(row);
            setCurrentCell(row, FileColumn);
        }
        placeFile(row, chosen);
    }
    emit changed();
}

void StepGrid::swapRows(int a, int b)
{
    const QSignalBlocker quiet(this);
    for (int column = 0; column < Columns; ++column) {
        // takeItem detaches the item, so setItem below moves it instead of deleting the one it
        // replaces.
        QTableWidgetItem* first = takeItem(a, column);
        QTableWidgetItem* second = takeItem(b, column);
        setItem(a, column, second);
        setItem(b, column, first);
    }
}

void StepGrid::moveCurrent(int delta)
{
    const int row = currentRow();
    if (row < 0 || rowCount() < 2)
        return;
    // Adding rowCount keeps the value non-negative. E.g. row 0, delta -1, four rows: (0-1+4)%4 =
    // 3, the last row.
    const int target = (row + delta + rowCount()) % rowCount();
    swapRows(row, target);
    // Keeps the column the operator was in, or the file cell when none is current.
    setCurrentCell(target, currentColumn() < 0 ? FileColumn : currentColumn());
    emit changed();
}

void StepGrid::deleteSelected()
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    if (rows.isEmpty() && currentRow() >= 0)
        rows.append(currentRow());
    // Removing from the highest index down keeps the lower indices still valid.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : rows) {
        // The last remaining row is emptied, not removed, so one row always remains.
        if (rowCount() > 1)
            removeRow(row);
        else
            fillRow(0, {}, {}, false);
    }
    emit changed();
}

void StepGrid::toggleCancel(int row)
{
    if (!hasFile(row))
        return;
    // Any text other than Yes becomes Yes, so a blank or unexpected value turns on with the first
    // click.
    setCell(row, CancelColumn, cell(row, CancelColumn) == Yes ? No : Yes);
    emit changed();
}

void StepGrid::advanceEffect(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    if (isImage(cell(row, FileColumn))) {
        const QString number = cell(row, EffectNumberColumn);
        // Reduced modulo the count first, so an out-of-range number still advances. E.g. "7" gives
        // 2, then 3 is stored.
        const int effect = allDigits(number) ? int(digitsValue(number) % EffectCount) : 0;
        const QSignalBlocker quiet(this);
        setCell(row, EffectNumberColumn, QString::number((effect + 1) % EffectCount));
        showEffect(row);
    }
    emit changed();
}

void StepGrid::setEffect(int row, int effect)
{
    if (!hasFile(row) || effect < 0 || effect >= EffectCount)
        return;
    {
        // Blocked so the hidden cell's change does not reach itemChanged; changed is emitted once
        // below.
        const QSignalBlocker quiet(this);
        setCell(row, EffectNumberColumn, QString::number(effect));
        showEffect(row);
    }
    emit changed();
}

void StepGrid::showEffectMenu(const QPoint& at)
{
    const QModelIndex index = indexAt(at);
    // A right-click on a cell makes it current, so the menu's action applies to that row.
    if (index.isValid())
        setCurrentCell(index.row(), index.column());
    // No menu for an empty row, or for empty space when the current row has no file.
    if (!hasFile(currentRow()))
        return;
    effectMenu_.popup(viewport()->mapToGlobal(at));
}

void StepGrid::cellClickedAt(int row, int column)
{
    switch (column) {
    case FileColumn:
        // Sent for empty rows too, so a preview can clear.
        emit fileClicked(row);
        break;
    case CancelColumn:
        toggleCancel(row);
        break;
    case EffectColumn:
        advanceEffect(row);
        break;
    case PlayColumn:
        if (hasFile(row))
            emit playClicked(row);
        break;
    default:
        break;
    }
}

void StepGrid::commitEdit()
{
    // Only an open editor is committed; otherwise nothing happens.
    if (state() != QAbstractItemView::EditingState)
        return;
    // The open editor is the visible line on the grid's viewport, focused or not (a tool bar's
    // button takes no focus).
    for (QLineEdit* editor : viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        if (editor->isVisible()) {
            // Writing the text into the item fires itemChanged, which emits changed for time and
            // speed.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            return;
        }
    }
}

bool StepGrid::validateCells()
{
    bool corrected = false;
    const auto correct = [&](int row, int column, const QString& text) {
        setCell(row, column, text);
        corrected = true;
    };
    // Corrections do not emit changed; the caller acts on the returned flag.
    const QSignalBlocker quiet(this);
    for (int row = 0; row < rowCount(); ++row) {
        // Empty rows are not checked.
        if (!hasFile(row))
            continue;
        const QString time = cell(row, TimeColumn);
        if (allDigits(time)) {
            const qint64 value = digitsValue(time);
            // E.g. "1500" becomes "999"; a value too long to parse saturates and also becomes
            // "999".
            if (value > MaxTime)
                correct(row, TimeColumn, QString::number(MaxTime));
            else if (value == 0 && time != QLatin1String("0"))
                correct(row, TimeColumn, QStringLiteral("0"));
        }
        const QString speed = cell(row, SpeedColumn);
        if (allDigits(speed)) {
            const qint64 value = digitsValue(speed);
            // E.g. "0" becomes "1" and "12" becomes "9".
            if (value < 1)
                correct(row, SpeedColumn, QStringLiteral("1"));
            else if (value > 9)
                correct(row, SpeedColumn, QStringLiteral("9"));
        }
    }
    return corrected;
}

void StepGrid::keyPressEvent(QKeyEvent* event)
{
    // Delete on the file column removes rows; the new current row is then sent as clicked so the
    // preview follows.
    if (event->key() == Qt::Key_Delete && currentColumn() == FileColumn) {
        deleteSelected();
        emit fileClicked(currentRow());
        return;
    }
    // Typing edits the time and speed only.
    const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint();
    // Ignoring it here stops AnyKeyPressed from opening an editor; Enter, arrows and other
    // non-printing keys still reach the table.
    if (typing && currentColumn() != TimeColumn && currentColumn() != SpeedColumn) {
        event->ignore();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace lumetra::programs
