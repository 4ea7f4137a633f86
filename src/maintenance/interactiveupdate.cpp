/*
 * Runs one kind's update from start to end. It identifies all units through the shared
 * Identification, checks for a stop, writes the image under a separate guarded operation, waits
 * the kind's settle time and identifies again. It checks for a stop once more, then judge compares
 * both lists for the kind (and chosen LED module) to fill taken_ and notTaken_, which report turns
 * into one sentence. A stop arrives as the engine's AbortRequested flag, which takeStop and write
 * clear once they have read it.
 */
#include "interactiveupdate.h"

#include "clock.h"
#include "firmwareupdate.h"
#include "identification.h"
#include "identity.h"
#include "kindupdate.h"
#include "operationguard.h"
#include "operationstart.h"
#include "tsa.h"
#include "versioncheck.h"

#include <QFileInfo>

namespace lumetra::maintenance {

namespace {

UnitKind unitKindOf(FirmwareKind kind)
{
    switch (kind) {
    case FirmwareKind::Power:
        return UnitKind::PowerBox;
    case FirmwareKind::Cpu:
        return UnitKind::Display;
    case FirmwareKind::Led:
        break;
    }
    return UnitKind::LedModule;
}

// "display", "displays" and the like.
QString unitNoun(FirmwareKind kind, int count)
{
    const bool one = count == 1;
    switch (kind) {
    case FirmwareKind::Power:
        return one ? QStringLiteral("power box") : QStringLiteral("power boxes");
    case FirmwareKind::Cpu:
        return one ? QStringLiteral("display") : QStringLiteral("displays");
    case FirmwareKind::Led:
        break;
    }
    return one ? QStringLiteral("LED module") : QStringLiteral("LED modules");
}

bool sameUnit(const IdentifiedUnit& a, const IdentifiedUnit& b)
{
    return a.kind == b.kind && a.address == b.address && a.module == b.module;
}

} // namespace

InteractiveUpdate::InteractiveUpdate(device::OperationGuard& guard, device::Clock& clock,
                                     device::Prompter& prompter, Identification& identification)
    : guard_(guard), clock_(clock), prompter_(prompter), identification_(identification)
{
}

QList<IdentifiedUnit> InteractiveUpdate::unitsOfKind(const QList<IdentifiedUnit>& units, FirmwareKind kind,
                                                     int module)
{
    QList<IdentifiedUnit> found;
    for (const IdentifiedUnit& unit : units)
        if (unit.kind == unitKindOf(kind) && (module == 0 || unit.module == module))
            found.append(unit);
    return found;
}

QString InteractiveUpdate::unitName(const IdentifiedUnit& unit)
{
    switch (unit.kind) {
    case UnitKind::PowerBox:
        return QStringLiteral("power box %1").arg(unit.address - FirstPowerBoxAddress + 1);
    case UnitKind::Display:
        return QStringLiteral("display %1").arg(unit.address);
    case UnitKind::LedModule:
        break;
    }
    return QStringLiteral("LED module %1.%2").arg(unit.address).arg(unit.module);
}

void InteractiveUpdate::show(const QString& text)
{
    if (status_)
        status_(text);
}

bool InteractiveUpdate::takeStop()
{
    device::TSA& sa = guard_.engine<device::TSA>();
    // Read and cleared together, so one stop request is acted on only once.
    const bool stop = sa.AbortRequested;
    sa.AbortRequested = false;
    return stop;
}

bool InteractiveUpdate::identify(QList<IdentifiedUnit>& units)
{
    if (!identification_.IdentificaExecute())
        return false;
    units = identification_.result().units;
    return true;
}

InteractiveUpdate::Outcome InteractiveUpdate::write(FirmwareKind kind, const QByteArray& image, bool wake)
{
    const UpdateSettings settings = updateSettingsOf(kind);
    // The same address 1, kind's time-out and single try that updateSilent sets on the engine.
    device::DisplayOperation op(guard_, {1, settings.timeOut, 1});
    if (!device::operationStarted(op, prompter_))
        return Outcome::NotStarted;
    device::TSA& sa = op.engine();
    show(QString::fromLatin1(settings.status));
    FirmwareUpdate update(sa, clock_);
    update.setModule(module_);
    const bool done = kind == FirmwareKind::Led ? update.updateLedImage(image, wake)
                                                : update.updateBoardImage(image, kind == FirmwareKind::Power);
    // Read before the flag is cleared below, so a failed write can still be told apart as Stopped.
    const bool stopped = sa.AbortRequested;
    // The power boxes' update ends without the release the others end with: whatever happened,
    // no unit stays held.
    if (kind == FirmwareKind::Power)
        sa.ReleaseAll();
    sa.AbortRequested = false;
    show(QString());
    if (done)
        return Outcome::Done;
    error_ = QString::fromLatin1(settings.failure);
    return stopped ? Outcome::Stopped : Outcome::Failed;
}

InteractiveUpdate::Outcome InteractiveUpdate::run(FirmwareKind kind, const QString& path,
                                                  const QByteArray& image, bool wake)
{
    // Cleared first, so a run that returns early keeps no findings of an earlier run.
    notTaken_.clear();
    taken_.clear();
    error_.clear();
    QList<IdentifiedUnit> before;
    if (!identify(before))
        return Outcome::NotStarted;

    // A stop asked for meanwhile: no unit has been woken yet.
    if (takeStop())
        return Outcome::Stopped;
    if (const Outcome written = write(kind, image, wake); written != Outcome::Done)
        return written;
    // Power boxes wait 3000 ms and LED modules 8000 ms; displays have 0 and are identified at
    // once.
    if (const int settleMs = updateSettingsOf(kind).settleMs; settleMs > 0) {
        show(QStringLiteral("Identification ..."));
        clock_.sleep(settleMs);
    }
    QList<IdentifiedUnit> after;
    if (!identify(after)) {
        error_ = QStringLiteral("%1 was written, but the units could not be identified afterwards")
                     .arg(QFileInfo(path).fileName());
        return Outcome::Failed;
    }
    // A stop asked for during the identification cut its answers short: they tell nothing.
    if (takeStop())
        return Outcome::Stopped;
    judge(kind, path, before, after);
    // Done needs at least one unit that took the image and none that did not; with no unit of the
    // kind answering afterwards, the result is NotTaken.
    return notTaken_.isEmpty() && !taken_.isEmpty() ? Outcome::Done : Outcome::NotTaken;
}

void InteractiveUpdate::judge(FirmwareKind kind, const QString& path, const QList<IdentifiedUnit>& before,
                              const QList<IdentifiedUnit>& after)
{
    // completeBaseName drops only the last suffix, so "KzCpu V1.20.s1x" gives "KzCpu V1.20".
    const double version = device::ParseVersion(QFileInfo(path).completeBaseName());
    // Turns the character '0'..'6' into its number: '3' gives 3, and '0' gives 0 for all modules.
    const int module = module_ == '0' ? 0 : module_ - '0';
    const QList<IdentifiedUnit> now = unitsOfKind(after, kind, module);
    for (const IdentifiedUnit& unit : now) {
        // Silent units are left to the second loop, which reports only those that answered before
        // the update.
        if (unit.identity.isEmpty())
            continue;
        if (isOutOfDate(unit.identity, version))
            notTaken_.append(QStringLiteral("%1 (\"%2\")").arg(unitName(unit), unit.identity));
        else
            taken_.append(QStringLiteral("%1 \"%2\"").arg(unitName(unit), unit.identity));
    }
    // A unit that answered before but is absent or silent now did not take the image. A unit
    // silent both times is not reported.
    for (const IdentifiedUnit& unit : unitsOfKind(before, kind, module)) {
        if (unit.identity.isEmpty())
            continue;
        const auto again = std::find_if(now.cbegin(), now.cend(),
                                        [&unit](const IdentifiedUnit& u) { return sameUnit(u, unit); });
        if (again == now.cend() || again->identity.isEmpty())
            notTaken_.append(QStringLiteral("%1 (no answer since the update)").arg(unitName(unit)));
    }
}

QString InteractiveUpdate::report(FirmwareKind kind, const QString& path, const QByteArray& image) const
{
    const QString file = QFileInfo(path).fileName();
    // Units that did not take the image outweigh those that did.
    if (!notTaken_.isEmpty())
        return QStringLiteral("%1 was not taken by %2").arg(file, notTaken_.join(QStringLiteral(", ")));
    if (taken_.isEmpty())
        return QStringLiteral("%1 was written, but no %2 answers since the update")
            .arg(file, unitNoun(kind, 1));
    // The arg calls fill the places in order: file and kind for %1 %2, size for %3, count for %4,
    // noun and names for %5 %6. Two displays give "written into 2 displays: ...".
    return QStringLiteral("%1 (%2, %3 bytes) written into %4 %5: %6")
        .arg(file, kindName(kind))
        .arg(image.size())
        .arg(taken_.size())
        .arg(unitNoun(kind, int(taken_.size())), taken_.join(QStringLiteral(", ")));
}

} // namespace lumetra::maintenance
