/*
 * Keeps a fixed table of Banks rows by five columns, with three per-row arrays beside it.
 * showBanks fills the text cells and compatible_ from a list that was read, setPlaying and
 * clearBank change which bank plays, and RefreshMemoryGrid, called from the timer, turns all of
 * that into icons, tooltips and row colours. Whether a bank holds a program is taken from the text
 * of its Name cell, so the refresh follows whatever showBanks or clearCells last wrote there. A
 * click on the Play cell raises playClicked only for rows the last refresh gave an icon.
 */
#include "bankgrid.h"

#include "gridicons.h"

#include <QHeaderView>

namespace lumetra::programs {

namespace {

// Written into every text cell of a bank the list reports as empty; holdsProgram treats it like an
// empty name.
const QString None = QStringLiteral("-");
const QColor Navy(0x00, 0x00, 0x80);
const QColor Grey(0x80, 0x80, 0x80);
const QColor Green(0x00, 0x80, 0x00);
// These values are stored in shownIcon_, so a refresh can tell whether the Play cell's icon has to
// change.
enum Icon { NoIcon, PlayShown, StopShown };

} // namespace

BankGrid::BankGrid(QWidget* parent) : QTableWidget(Banks, 5, parent), play_(playIcon()), stop_(stopIcon())
{
    setObjectName(QStringLiteral("SGProgRead"));
    setHorizontalHeaderLabels({QStringLiteral("Bank"), QStringLiteral("Play"), QStringLiteral("Program Name"),
                               QStringLiteral("Size (%)"), QStringLiteral("Date")});
    // One width per Column value, in the enum's order; the Date column then stretches to the
    // grid's edge.
    const int widths[] = {40, 36, 130, 66, 150};
    for (int column = 0; column < 5; ++column)
        setColumnWidth(column, widths[column]);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The cells' colours tell the banks' states, so the current bank is marked in bold instead of
    // by a selection colour that would hide them.
    setSelectionMode(QAbstractItemView::NoSelection);
    // previous is -1 when there was no current cell, and markRow ignores it; the old row loses its
    // bold before the new row gains it.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        markRow(previous, false);
        markRow(row, true);
    });
    for (int row = 0; row < Banks; ++row)
        for (int column = 0; column < 5; ++column) {
            // Every cell gets an item here, so item(row, column) in the other methods always finds
            // one. Only the Bank column has fixed text, the bank number row + 1.
            auto* item = new QTableWidgetItem(column == BankColumn ? QString::number(row + 1) : QString());
            item->setTextAlignment(Qt::AlignCenter);
            item->setForeground(Qt::white);
            setItem(row, column, item);
        }
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // A row has an icon only when it holds a program that suits the display, so grey and empty
        // rows ignore clicks. Row 0 reports bank 1.
        if (column == PlayColumn && shownIcon_[row] != NoIcon)
            emit playClicked(row + 1);
    });
}

void BankGrid::markRow(int row, bool current)
{
    // Guards the -1 that currentCellChanged passes when there was no cell.
    if (row < 0 || row >= Banks)
        return;
    for (int column = 0; column < 5; ++column) {
        QTableWidgetItem* cell = item(row, column);
        QFont font = cell->font();
        font.setBold(current);
        cell->setFont(font);
    }
}

void BankGrid::setCell(int row, int column, const QString& text)
{
    QTableWidgetItem* cell = item(row, column);
    if (cell->text() != text)
        cell->setText(text);
}

void BankGrid::clearCells(int row)
{
    for (int column = PlayColumn; column <= DateColumn; ++column)
        setCell(row, column, {});
    // Only the compatible flag goes with the cells; shown_ and playing_ are left to the callers.
    compatible_[row] = false;
}

void BankGrid::clearBank(int bank)
{
    if (!valid(bank))
        return;
    clearCells(bank - 1);
    // The erased bank leaves the shown list and stops counting as playing, while the other banks
    // keep their marks.
    shown_[bank - 1] = {};
    playing_[bank - 1] = false;
}

void BankGrid::clearBanks()
{
    // The display goes on playing what it played: only an erasure ends that.
    for (int row = 0; row < Banks; ++row)
        clearCells(row);
    // shown_ goes back to Banks default entries, and playing_ is left untouched.
    shown_ = QList<BankEntry>(Banks);
}

void BankGrid::showBanks(const QList<BankEntry>& banks)
{
    shown_ = banks;
    // The list is padded or cut to Banks entries, so banks() always has one entry per row;
    // value(row) below gives a default entry for any row past the end of a short list.
    shown_.resize(Banks);
    for (int row = 0; row < Banks; ++row) {
        const BankEntry entry = banks.value(row);
        const bool empty = entry.empty();
        setCell(row, PlayColumn, empty ? None : QString());
        setCell(row, NameColumn, empty ? None : entry.name);
        setCell(row, SizeColumn, empty ? None : entry.size);
        // A program with no date shows "-" in the Date cell rather than nothing.
        setCell(row, DateColumn, empty || entry.date.isEmpty() ? None : entry.date);
        compatible_[row] = !empty && entry.compatible;
    }
}

bool BankGrid::holdsProgram(int bank) const
{
    if (!valid(bank))
        return false;
    // Reads the Name cell rather than shown_, so a bank emptied by clearCells (empty text) and a
    // bank shown as empty ("-") both count as holding nothing.
    const QString name = item(bank - 1, NameColumn)->text();
    return !name.isEmpty() && name != None;
}

void BankGrid::setPlaying(int bank, bool playing)
{
    // Clearing first keeps at most one bank marked, and setPlaying(0, false), like any bank
    // outside 1..Banks, just clears them all. Example: with bank 4 playing, setPlaying(7, true)
    // leaves only bank 7 marked.
    playing_.fill(false);
    if (valid(bank))
        playing_[bank - 1] = playing;
}

int BankGrid::currentBank() const
{
    const int row = currentRow();
    // currentRow() is -1 when there is no current cell, and that maps to 0.
    return row >= 0 && row < Banks ? row + 1 : 0;
}

void BankGrid::paintRow(int row, const QColor& background)
{
    for (int column = 0; column < 5; ++column) {
        QTableWidgetItem* cell = item(row, column);
        // The brush style is compared as well as the colour, because a cell whose background was
        // never set has no solid brush even when the colour happens to match.
        if (cell->background().color() != background || cell->background().style() != Qt::SolidPattern)
            cell->setBackground(background);
    }
}

void BankGrid::RefreshMemoryGrid(bool online)
{
    for (int row = 0; row < Banks; ++row) {
        const int bank = row + 1;
        QTableWidgetItem* play = item(row, PlayColumn);
        Icon icon = NoIcon;
        QColor background = Navy;
        QString hint;
        // A row without a program gets no icon, navy and no hint, and its Play cell text (the "-"
        // that showBanks wrote) is emptied.
        if (!holdsProgram(bank)) {
            setCell(row, PlayColumn, {});
        } else if (!compatible_[row]) {
            background = Grey;
            hint = QStringLiteral("This program isn't compatible with graphic display configuration !");
        } else {
            // Example: bank 3 holds a suitable program that was started from this page, so it
            // shows a stop icon on green; if it was not started, it shows a play icon on navy.
            icon = playing_[row] ? StopShown : PlayShown;
            background = playing_[row] ? Green : Navy;
            hint = QStringLiteral("Click to run/stop program");
        }
        // When offline, only the hint changes; the icon and colour worked out above stay as they
        // are.
        if (!online && holdsProgram(bank))
            hint = QStringLiteral("Read configuration to set Online modality");
        // The kind of icon last set is compared, not the QIcon itself, and the icon is replaced
        // only when that kind differs.
        if (shownIcon_[row] != icon) {
            play->setIcon(icon == NoIcon ? QIcon() : icon == PlayShown ? play_ : stop_);
            shownIcon_[row] = icon;
        }
        if (play->toolTip() != hint)
            play->setToolTip(hint);
        QTableWidgetItem* name = item(row, NameColumn);
        const QString nameHint = holdsProgram(bank) ? name->text() : QString();
        if (name->toolTip() != nameHint)
            name->setToolTip(nameHint);
        paintRow(row, background);
    }
}

} // namespace lumetra::programs
