/*
 * Keeps a fixed table of ProgramRows rows, each holding a program name, its bank and a tick box.
 * setPrograms rebuilds every cell with signals blocked and carries over the bank and tick of names
 * already listed. After that, the user's edits reach the itemChanged handler, which clamps a bank
 * cell or refreshes the header's box. A click on the tick column's header ticks or clears every
 * named row, and refreshBanks rewrites clashing banks. Rows with an empty name are inert: their
 * bank cannot be edited and they have no check box.
 */
#include "programsendgrid.h"

#include "patterndelegate.h"

#include <QHeaderView>

#include <algorithm>

namespace lumetra::programs {

namespace {

// The tick column's header text is one of these two box glyphs, showing whether every named row is
// ticked.
const QString Ticked = QStringLiteral("\u2611");
const QString Clear = QStringLiteral("\u2610");

QTableWidgetItem* fixedItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Name cells can be selected but never edited.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

ProgramSendGrid::ProgramSendGrid(QWidget* parent) : QTableWidget(ProgramRows, 3, parent)
{
    setObjectName(QStringLiteral("SGProg"));
    // The third header starts as the empty box; showHeaderTick replaces it as ticks change.
    setHorizontalHeaderLabels({QStringLiteral("Programs"), QStringLiteral("Send to bank"), Clear});
    horizontalHeaderItem(TickColumn)->setToolTip(QStringLiteral("Tick or clear every program"));
    horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    setColumnWidth(BankColumn, 90);
    setColumnWidth(TickColumn, 40);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing any key starts an editor, but only bank cells of named rows carry ItemIsEditable, so
    // only they open one.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // The bank takes digits (and '.', which the clamp drops).
    setItemDelegateForColumn(BankColumn, new widgets::PatternDelegate(QStringLiteral("[0-9.]{0,5}"), this));
    // Fills every row at once, so each row has its three items from the start.
    setPrograms({});
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ProgramSendGrid::headerClicked);
    // setPrograms, clampBank's own rewrite and refreshBanks block signals, so this handler sees
    // only the user's edits and the check changes made through setTicked.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == BankColumn)
            clampBank(item);
        else if (item->column() == TickColumn)
            showHeaderTick();
    });
}

void ProgramSendGrid::setPrograms(const QStringList& names)
{
    // The old rows are read before any cell is replaced, so their banks and ticks can be carried
    // over.
    const QList<ProgramRow> before = rows();
    const QSignalBlocker quiet(this);
    for (int r = 0; r < ProgramRows; ++r) {
        const QString name = names.value(r);
        // A program whose name is all digits has no bank of its own: it goes to its row's.
        const bool ownBank = !name.isEmpty() && !isBankNumber(name);
        // A new program with its own name gets FindFreeBank's answer for its row number r + 1,
        // with an empty list of rows; a new program always starts unticked.
        ProgramRow row{name, ownBank ? QString::number(FindFreeBank(r + 1, r + 1, false, {})) : QString(),
                       false};
        // A program listed before keeps its bank and tick.
        for (const ProgramRow& old : before)
            if (!name.isEmpty() && old.name == name)
                row = old;
        setItem(r, NameColumn, fixedItem(name));
        auto* bank = new QTableWidgetItem(row.bank);
        bank->setTextAlignment(Qt::AlignCenter);
        // An empty row's bank cell is only enabled: neither selectable nor editable.
        bank->setFlags(name.isEmpty() ? Qt::ItemIsEnabled
                                      : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        setItem(r, BankColumn, bank);
        auto* tick = new QTableWidgetItem;
        tick->setFlags(name.isEmpty() ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Only named rows get a check state; without one the cell shows no box and rows() reads it
        // as unticked.
        if (!name.isEmpty())
            tick->setCheckState(row.ticked ? Qt::Checked : Qt::Unchecked);
        setItem(r, TickColumn, tick);
    }
    // Called directly because signals were blocked during the rebuild.
    showHeaderTick();
}

QList<ProgramRow> ProgramSendGrid::rows() const
{
    QList<ProgramRow> rows;
    for (int r = 0; r < rowCount(); ++r) {
        const QTableWidgetItem* name = item(r, NameColumn);
        const QTableWidgetItem* bank = item(r, BankColumn);
        const QTableWidgetItem* tick = item(r, TickColumn);
        // A missing item reads as an empty name or bank and an unticked row.
        rows.append({name ? name->text() : QString(), bank ? bank->text() : QString(),
                     tick != nullptr && tick->checkState() == Qt::Checked});
    }
    return rows;
}

void ProgramSendGrid::setTicked(int row, bool ticked)
{
    QTableWidgetItem* tick = item(row, TickColumn);
    // Rows without a name are skipped, so ticking all never puts a box on an empty row.
    if (tick != nullptr && item(row, NameColumn) != nullptr && !item(row, NameColumn)->text().isEmpty())
        tick->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void ProgramSendGrid::setAllTicked(bool ticked)
{
    for (int r = 0; r < rowCount(); ++r)
        setTicked(r, ticked);
}

void ProgramSendGrid::headerClicked(int section)
{
    if (section != TickColumn)
        return;
    const QList<ProgramRow> all = rows();
    // If any named row is unticked the click ticks them all; only when every named row is ticked
    // does it clear them. With three named rows of which two are ticked, all three end up ticked.
    const bool anyClear = std::any_of(
        all.cbegin(), all.cend(), [](const ProgramRow& row) { return !row.name.isEmpty() && !row.ticked; });
    setAllTicked(anyClear);
}

void ProgramSendGrid::showHeaderTick()
{
    const QList<ProgramRow> all = rows();
    // The header shows ticked only when at least one named row exists and none of them is
    // unticked; a list with no names shows the clear box.
    const bool allTicked =
        std::any_of(all.cbegin(), all.cend(), [](const ProgramRow& row) { return !row.name.isEmpty(); }) &&
        std::none_of(all.cbegin(), all.cend(),
                     [](const ProgramRow& row) { return !row.name.isEmpty() && !row.ticked; });
    QTableWidgetItem* header = horizontalHeaderItem(TickColumn);
    // The text is set only when it differs from what is shown.
    if (header != nullptr && header->text() != (allTicked ? Ticked : Clear))
        header->setText(allTicked ? Ticked : Clear);
}

void ProgramSendGrid::clampBank(QTableWidgetItem* item)
{
    QString digits = item->text();
    // Dots are dropped before reading the number, so "0" becomes 1 and "99" becomes ProgramRows; a
    // cell that is empty or only dots is left unchanged.
    digits.remove(QLatin1Char('.'));
    if (digits.isEmpty())
        return;
    const int bank = digits.toInt();
    const QString clamped = QString::number(bank < 1 ? 1 : bank > ProgramRows ? ProgramRows : bank);
    // The comparison is with the original text, so "5." is rewritten to "5" even though the number
    // stays the same.
    if (clamped != item->text()) {
        const QSignalBlocker quiet(this);
        item->setText(clamped);
    }
}

bool ProgramSendGrid::refreshBanks()
{
    const QList<ProgramRow> all = rows();
    bool changed = false;
    const QSignalBlocker quiet(this);
    for (int r = 0; r < all.size(); ++r) {
        // The current row is never moved, and rows whose bank isBankNumber rejects are skipped.
        if (r == currentRow() || !isBankNumber(all[r].bank))
            continue;
        // rows() is read afresh for each row, so a bank rewritten earlier in this loop is seen
        // when later rows are checked.
        const int bank = FindFreeBank(all[r].bank.toInt(), r + 1, true, rows());
        if (QString::number(bank) != all[r].bank) {
            // Signals are blocked, so this rewrite does not pass through clampBank; the caller
            // learns of it only from the returned flag.
            item(r, BankColumn)->setText(QString::number(bank));
            changed = true;
        }
    }
    return changed;
}

} // namespace lumetra::programs
