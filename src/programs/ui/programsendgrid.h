#pragma once

#include "programrow.h"

#include <QTableWidget>

namespace lumetra::programs {

// The memory page's list of programs to send: one row a program of the images folder, with the
// bank it goes to and a box that selects it. Only the bank takes typing (digits), kept within
// 1..16; the header's box ticks or clears every row. Two ticked programs never keep the same bank:
// the main timer moves the later one to a free bank.
class ProgramSendGrid : public QTableWidget {
    Q_OBJECT
public:
    enum Column { NameColumn, BankColumn, TickColumn };

    explicit ProgramSendGrid(QWidget* parent = nullptr);

    // Lists the programs, each with its default bank: its row, or none for a name of digits (it is
    // sent to its row's bank). A program listed before keeps its bank and its tick.
    void setPrograms(const QStringList& names);
    QList<ProgramRow> rows() const;
    void setTicked(int row, bool ticked);
    void setAllTicked(bool ticked);
    // The main timer's duty: every row but the current one whose bank another ticked row uses gets
    // the lowest free bank. True when a cell changed.
    bool refreshBanks();

private:
    void clampBank(QTableWidgetItem* item);
    void headerClicked(int section);
    void showHeaderTick();
};

} // namespace lumetra::programs
