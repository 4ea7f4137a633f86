#pragma once

#include "devicefwd.h"
#include "linkbracket.h"

#include <QList>
#include <QString>

namespace lumetra::programs {

// What the graphic display's list says of one memory bank.
struct BankEntry {
    QString name;            // the program's name, without its extension
    QString fileName;        // as stored in the bank ("DEMO.prg")
    QString size;            // the share of the bank it takes, "0.39 %"
    QString date;            // "hh:mm:ss   dd/mm/yy", empty when the bank holds none
    bool compatible = false; // built for the display size the list was read for
    bool empty() const { return fileName.isEmpty(); }
    bool operator==(const BankEntry&) const = default;
};

// Reads the list of the 16 memory banks of the graphic display, one guarded operation.
class BankListReader {
public:
    static constexpr int BankAddress = 160;
    static constexpr int TimeOut = 2000; // ms, 2000 more over the LAN
    static constexpr int Tries = 2;
    static constexpr int Banks = 16;

    BankListReader(device::OperationGuard& guard, device::Prompter& prompter)
        : guard_(guard), prompter_(prompter)
    {
    }

    void setSettings(const device::OperationSettings& settings) { settings_ = settings; }

    // Reads the list for a display of `across` x `down` modules, which tells whether each program
    // was built for it. True when the list was read; a bank that did not answer stays empty.
    bool Read(int across, int down);
    // Banks 1..16, banks()[0] being bank 1; all empty before the first read.
    QList<BankEntry> banks() const { return banks_; }
    // The banks (1..16) that did not answer the last read: their entries say nothing.
    QList<int> unanswered() const { return unanswered_; }
    // `shown` with the entries of the banks that answered replaced by what they said.
    QList<BankEntry> mergedInto(const QList<BankEntry>& shown) const;

    // Why the last read gave no list: another operation ran, the link could not be opened, or the
    // banks did not answer.
    enum class Failure { None, Busy, Link, Reply };
    Failure failure() const { return failure_; }

    // A bank's entry from the name and the "usage;date;compatible" text the bank engine gives.
    static BankEntry makeEntry(const QString& fileName, const QString& info);

private:
    device::OperationGuard& guard_;
    device::Prompter& prompter_;
    device::OperationSettings settings_{BankAddress, TimeOut, Tries};
    QList<BankEntry> banks_ = QList<BankEntry>(Banks);
    QList<int> unanswered_;
    Failure failure_ = Failure::None;
};

} // namespace lumetra::programs
