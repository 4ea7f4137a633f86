#pragma once

#include "banklistreader.h"

#include <QIcon>
#include <QTableWidget>

#include <array>

namespace lumetra::programs {

// The memory page's view of the display's banks 1..16: the program each holds, its share of the
// bank and its date. A bank whose program was built for another display size shows grey and
// cannot be run; the bank started from this page shows green with a stop icon, the others a play
// icon. Whether a bank plays is known only from this page: the display is not asked.
class BankGrid : public QTableWidget {
    Q_OBJECT
public:
    enum Column { BankColumn, PlayColumn, NameColumn, SizeColumn, DateColumn };
    static constexpr int Banks = BankListReader::Banks;

    explicit BankGrid(QWidget* parent = nullptr);

    // The list just read: every bank's cells, and which programs suit the display.
    void showBanks(const QList<BankEntry>& banks);
    // What the grid shows, bank 1 first.
    const QList<BankEntry>& banks() const { return shown_; }
    // Empties every bank's cells; which bank plays is kept.
    void clearBanks();
    // Empties one bank's cells, after it was erased.
    void clearBank(int bank);
    bool holdsProgram(int bank) const;
    bool compatible(int bank) const { return valid(bank) && compatible_[bank - 1]; }
    bool playing(int bank) const { return valid(bank) && playing_[bank - 1]; }
    // At most one bank plays: setting one clears the others.
    void setPlaying(int bank, bool playing);
    // The bank of the current row, or 0.
    int currentBank() const;

    // The main timer's refresh: icons, colours and hints, each written only when it changes.
    void RefreshMemoryGrid(bool online);

signals:
    // The operator clicked the "Play" cell of a bank that shows an icon.
    void playClicked(int bank);

private:
    static bool valid(int bank) { return bank >= 1 && bank <= Banks; }
    void setCell(int row, int column, const QString& text);
    void paintRow(int row, const QColor& background);
    void markRow(int row, bool current);
    void clearCells(int row);

    QList<BankEntry> shown_ = QList<BankEntry>(Banks);
    std::array<bool, Banks> compatible_{};
    std::array<bool, Banks> playing_{};
    std::array<int, Banks> shownIcon_{}; // 0 none, 1 play, 2 stop
    QIcon play_;
    QIcon stop_;
};

} // namespace lumetra::programs
