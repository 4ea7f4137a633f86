/*
 * Reads the graphic display's bank list in one guarded operation and turns each bank's name and
 * info text into a BankEntry. Once the operation has started, Read replaces banks_ with the fresh
 * list, in which banks without a name are empty. mergedInto then keeps the page's earlier entries
 * for the banks that did not answer.
 */
#include "banklistreader.h"

#include "operationguard.h"
#include "operationstart.h"
#include "prompter.h"
#include "tglmod.h"

namespace lumetra::programs {

BankEntry BankListReader::makeEntry(const QString& fileName, const QString& info)
{
    BankEntry entry;
    if (fileName.isEmpty())
        return entry;
    const QStringList fields = info.split(QLatin1Char(';'));
    entry.fileName = fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a name that starts with its only dot whole.
    entry.name = dot > 0 ? fileName.left(dot) : fileName;
    // Example: info "0.39;x;1" gives size "0.39 %" and compatible true. Missing fields give empty
    // text, and a size of just " %".
    entry.size = fields.value(0) + QStringLiteral(" %");
    entry.date = fields.value(1);
    entry.compatible = fields.value(2) == QLatin1String("1");
    return entry;
}

bool BankListReader::Read(int across, int down)
{
    device::BankOperation op(guard_, settings_);
    // Cleared before the start, so that after a failed start mergedInto replaces no entry with
    // stale banks.
    unanswered_.clear();
    if (!device::operationStarted(op, prompter_, failure_))
        return false;
    banks_ = QList<BankEntry>(Banks);
    device::TGLMOD& glmod = op.engine();
    glmod.Bank = 1;
    glmod.ModulesAcross = across;
    glmod.ModulesDown = down;
    QStringList unused, names, infos;
    const bool listed = glmod.ReadProgramList(unused, names, infos);
    for (int i = 0; i < Banks; ++i)
        banks_[i] = makeEntry(names.value(i), infos.value(i));
    unanswered_ = glmod.UnansweredBanks;
    failure_ = listed ? Failure::None : Failure::Reply;
    return listed;
}

QList<BankEntry> BankListReader::mergedInto(const QList<BankEntry>& shown) const
{
    QList<BankEntry> merged = banks_;
    for (int bank : unanswered_)
        merged[bank - 1] = shown.value(bank - 1);
    return merged;
}

} // namespace lumetra::programs
