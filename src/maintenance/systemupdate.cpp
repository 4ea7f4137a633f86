#include "systemupdate.h"

#include "clock.h"
#include "connectionsettings.h"
#include "firmwarefiles.h"
#include "firmwareupdate.h"
#include "kindupdate.h"
#include "operationguard.h"
#include "operationstart.h"
#include "prompter.h"
#include "systemsnapshot.h"
#include "tglobal.h"
#include "tsa.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace lumetra::maintenance {

namespace {

// Every kind the same, or every kind out of date.
constexpr KindFlags AllTrue{true, true, true, true};
constexpr KindFlags AllFalse{false, false, false, false};

// Keeps the calls readable where no view is given.
UpdateView& viewOr(UpdateView* view)
{
    static UpdateView none;
    return view != nullptr ? *view : none;
}

bool Done(const KindFlags& upToDate, const KindFlags& same)
{
    return upToDate.all && same.all;
}

// The kind's flag of a set of four.
const bool& flagOf(const KindFlags& flags, FirmwareKind kind)
{
    switch (kind) {
    case FirmwareKind::Power:
        return flags.power;
    case FirmwareKind::Cpu:
        return flags.displays;
    case FirmwareKind::Led:
        break;
    }
    return flags.leds;
}

bool& flagOf(KindFlags& flags, FirmwareKind kind)
{
    return const_cast<bool&>(flagOf(std::as_const(flags), kind));
}

// "Updating Power ...", as the report line says it.
QString updatingText(FirmwareKind kind)
{
    switch (kind) {
    case FirmwareKind::Power:
        return QStringLiteral("Updating Power ...");
    case FirmwareKind::Cpu:
        return QStringLiteral("Updating Display ...");
    case FirmwareKind::Led:
        break;
    }
    return QStringLiteral("Updating Led ...");
}

const QString NextRunCompletes =
    QStringLiteral("The next run finds the units the update left and completes it.");

// "power box 1", "power boxes 1, 3".
QString numbered(const QString& one, const QString& many, const QStringList& numbers)
{
    return (numbers.size() == 1 ? one : many) + QLatin1Char(' ') + numbers.join(QStringLiteral(", "));
}

// Which units a kind's writing reaches: those that answered now or before the update.
QString unitsOf(FirmwareKind kind, const SystemImage& before, const SystemImage& now)
{
    QStringList numbers;
    int leds = 0;
    if (kind == FirmwareKind::Power) {
        for (int k = 0; k < MaxPower; ++k)
            if (!before.power[k].isEmpty() || !now.power[k].isEmpty())
                numbers.append(QString::number(k + 1));
        return numbers.isEmpty()
                   ? QStringLiteral("every power box")
                   : numbered(QStringLiteral("power box"), QStringLiteral("power boxes"), numbers);
    }
    for (int d = 0; d < MaxDisplays; ++d) {
        if (before.displays[d].isEmpty() && now.displays[d].isEmpty())
            continue;
        numbers.append(QString::number(d + 1));
        for (int m = 0; m < LedPerDisplay; ++m)
            leds += !before.leds[d][m].isEmpty() || !now.leds[d][m].isEmpty() ? 1 : 0;
    }
    if (numbers.isEmpty())
        return kind == FirmwareKind::Cpu ? QStringLiteral("every display")
                                         : QStringLiteral("every LED module");
    QString displays = numbered(QStringLiteral("display"), QStringLiteral("displays"), numbers);
    if (kind == FirmwareKind::Cpu)
        return displays;
    return (leds == 1 ? QStringLiteral("1 LED module behind ")
                      : QStringLiteral("%1 LED modules behind ").arg(leds)) +
           displays;
}

} // namespace

UpdateFiles UpdateFiles::fromGlobal(const config::TGlobal& global)
{
    return {driverOf(global, FirmwareKind::Power).Path, driverOf(global, FirmwareKind::Cpu).Path,
            driverOf(global, FirmwareKind::Led).Path, fileVersionsOf(global)};
}

QString UpdateFiles::pathOf(FirmwareKind kind) const
{
    switch (kind) {
    case FirmwareKind::Power:
        return power;
    case FirmwareKind::Cpu:
        return cpu;
    case FirmwareKind::Led:
        break;
    }
    return led;
}

// One run, on the link its operation opened.
class SystemUpdate::Run {
public:
    Run(SystemUpdate& owner, device::TSA& sa, const UpdateFiles& files, const QString& snapshotPath)
        : owner_(owner), sa_(sa), files_(files), snapshotPath_(snapshotPath), view_(viewOr(owner.view_)),
          progress_(
              owner.clock_, [this](const UpdateStatus& status) { view_.setUpdateStatus(status); },
              sa.ProgressBar)
    {
    }

    UpdateVerdict run(bool restoreMode);

private:
    bool stopped() const { return sa_.AbortRequested; }
    void report(const QString& line) { view_.setReportLine(line); }
    void search() { owner_.search_.SearchSystem(sa_); }
    const SystemImage& current() const { return owner_.search_.image(); }
    // Opens the link again; false, with the operator told why, when it does not open.
    bool reopen();
    // Decides between an ordinary update and a restore, and which kinds are to be written.
    void detect(bool& restoreMode);
    // Whether the operator wants the update and someone answers; false leaves no attempt.
    bool confirm();
    // One attempt: every kind that differs written, then the installation searched again. False
    // when the run ended (a stop, or the link no longer opens).
    bool attempt(int n, int attempts);
    bool writeKind(FirmwareKind kind, const QString& prefix, bool wake);
    void planAttempt();
    // Loads the image of every kind that is to be written and was not loaded yet; a file that cannot
    // be used is named with the reason once, and its kind is not written.
    void loadImages();
    bool writable(FirmwareKind kind) const { return needs(kind) && flagOf(loaded_, kind); }
    bool anyWritable() const;
    // Which units stay away and which kinds are out of date.
    QString notUpdatedDetail() const;
    bool needs(FirmwareKind kind) const
    {
        return !flagOf(owner_.upToDate_, kind) || !flagOf(owner_.sameUnits_, kind);
    }

    SystemUpdate& owner_;
    device::TSA& sa_;
    const UpdateFiles& files_;
    QString snapshotPath_;
    UpdateView& view_;
    UpdateProgress progress_;
    SystemImage snapshot_;
    // The kinds whose firmware file could not be loaded: they cannot be up to date.
    KindFlags loaded_ = AllTrue;
    // Each kind's image, loaded when the kind is first to be written.
    std::array<QByteArray, 3> images_;
    std::array<bool, 3> tried_{};
};

bool SystemUpdate::Run::reopen()
{
    if (sa_.OpenLink())
        return true;
    owner_.prompter_.message(device::openFailureText(sa_.UseLan, sa_.linkFailure()));
    return false;
}

void SystemUpdate::Run::detect(bool& restoreMode)
{
    const SearchCounts found = owner_.search_.counts();
    const bool exists = QFile::exists(snapshotPath_);
    // Who answered before is the measure of every check below, also when a kind is missing now,
    // and a unit missing since keeps the snapshot however the run ends.
    owner_.sameUnits_ = AllTrue;
    if (exists) {
        snapshot_ = ReadSnapshot(snapshotPath_);
        owner_.sameUnits_ = CompareSystems(snapshot_, current());
    }
    if (found.power == 0 || found.displays == 0 || found.leds == 0) {
        report(QStringLiteral("There was an error in previous updating."));
        restoreMode = true;
    } else if (!owner_.sameUnits_.all) {
        report(QStringLiteral("There was an error in previous updating. System will be restored."));
        restoreMode = true;
    }
    if (!exists) {
        snapshot_ = current();
        QString error;
        if (!WriteSnapshot(snapshotPath_, snapshot_, &error))
            owner_.prompter_.message(error);
    }
    owner_.upToDate_ = restoreMode ? AllFalse : CheckFirmwareVersions(current(), files_.versions);
}

bool SystemUpdate::Run::confirm()
{
    // Without a power box nothing else can be reached, unless one waits in its boot loader.
    if (owner_.search_.counts().power == 0 && !sa_.BootProbe()) {
        owner_.prompter_.message(QStringLiteral("The display is not answering. Check connections."));
        return false;
    }
    return owner_.prompter_.question(QStringLiteral("Upgrade graphic display?")) ==
           device::Prompter::Answer::Yes;
}

void SystemUpdate::Run::loadImages()
{
    for (FirmwareKind kind : {FirmwareKind::Power, FirmwareKind::Cpu, FirmwareKind::Led}) {
        const std::size_t k = std::size_t(kind);
        if (!needs(kind) || tried_[k])
            continue;
        tried_[k] = true;
        QString error;
        if (!FirmwareUpdate::LoadImage(files_.pathOf(kind), kind, images_[k], error)) {
            flagOf(loaded_, kind) = false;
            owner_.prompter_.message(error + QStringLiteral(": it is not written"));
        }
    }
}

bool SystemUpdate::Run::anyWritable() const
{
    return writable(FirmwareKind::Power) || writable(FirmwareKind::Cpu) || writable(FirmwareKind::Led);
}

void SystemUpdate::Run::planAttempt()
{
    const quint32 baud = sa_.Comm != nullptr && !sa_.UseLan ? sa_.Comm->baud() : sa_.Baud;
    QList<KindPlan> plans;
    for (FirmwareKind kind : {FirmwareKind::Power, FirmwareKind::Cpu, FirmwareKind::Led})
        if (writable(kind))
            plans.append(planKind(kind, images_[std::size_t(kind)], baud));
    progress_.plan(plans);
}

bool SystemUpdate::Run::writeKind(FirmwareKind kind, const QString& prefix, bool wake)
{
    report(prefix + updatingText(kind));
    owner_.clock_.sleep(WaitBeforeKindMs);
    if (!reopen())
        return false;
    const QString file = QFileInfo(files_.pathOf(kind)).fileName();
    progress_.startKind(kind,
                        QStringLiteral("Writing %1 into %2").arg(file, unitsOf(kind, snapshot_, current())));
    device::Progress* const bar = sa_.ProgressBar;
    sa_.ProgressBar = &progress_;
    const bool done = updateSilent(sa_, owner_.clock_, kind, images_[std::size_t(kind)], wake);
    sa_.ProgressBar = bar;
    progress_.finishKind(done);
    sa_.CloseLink();
    return !stopped();
}

bool SystemUpdate::Run::attempt(int n, int attempts)
{
    const QString prefix = QStringLiteral("Attempt %1/%2   -   ").arg(n).arg(attempts);
    owner_.clock_.pump();
    loadImages();
    planAttempt();
    for (FirmwareKind kind : {FirmwareKind::Power, FirmwareKind::Cpu, FirmwareKind::Led})
        if (writable(kind) && !writeKind(kind, prefix, kind == FirmwareKind::Led && n == 1))
            return false;
    if (stopped())
        return false;
    sa_.CloseLink();

    report(QStringLiteral("Checking system (1) ..."));
    view_.refresh();
    if (!reopen())
        return false;
    sa_.ReleaseAll();
    owner_.clock_.sleep(SettleBeforeSearchMs);
    search();
    if (stopped())
        return false;
    owner_.sameUnits_ = CompareSystems(snapshot_, current());
    if (!owner_.sameUnits_.all) {
        report(QStringLiteral("Checking system (2) ..."));
        view_.refresh();
        owner_.clock_.sleep(SettleBeforeSearchMs);
        search();
        owner_.sameUnits_ = CompareSystems(snapshot_, current());
    }
    owner_.upToDate_ = CheckFirmwareVersions(current(), files_.versions);
    for (FirmwareKind kind : {FirmwareKind::Power, FirmwareKind::Cpu, FirmwareKind::Led})
        flagOf(owner_.upToDate_, kind) = flagOf(owner_.upToDate_, kind) && flagOf(loaded_, kind);
    owner_.upToDate_.all = owner_.upToDate_.power && owner_.upToDate_.displays && owner_.upToDate_.leds;
    return !stopped();
}

QString SystemUpdate::Run::notUpdatedDetail() const
{
    QStringList lines;
    const QStringList away = vanishedUnits(snapshot_, current());
    if (!away.isEmpty())
        lines.append(
            QStringLiteral("Not answering since the update: %1").arg(away.join(QStringLiteral(", "))));
    if (!owner_.upToDate_.all)
        lines.append(notUpdatedMessage(owner_.upToDate_));
    // The snapshot stays while a unit is missing (a power cut): the next run completes the update.
    if (!owner_.sameUnits_.all)
        lines.append(NextRunCompletes);
    return lines.join(QLatin1Char('\n'));
}

UpdateVerdict SystemUpdate::Run::run(bool restoreMode)
{
    report(QStringLiteral("Identification ...  (Software has checking for components to update)"));
    search();
    if (stopped())
        return UpdateVerdict::Ended;
    detect(restoreMode);

    // A file that cannot be written is refused here, once, before anything is asked or sent.
    loadImages();
    int attempts = Attempts;
    if (!Done(owner_.upToDate_, owner_.sameUnits_) && anyWritable() && !confirm())
        attempts = 0;
    // An attempt that could write nothing that is still wanted would only search again.
    for (int n = 1; n <= attempts && !Done(owner_.upToDate_, owner_.sameUnits_) && anyWritable(); ++n)
        if (!attempt(n, attempts))
            return UpdateVerdict::Ended;

    UpdateVerdict verdict = UpdateVerdict::NotUpdated;
    if (attempts == 0) {
        report(QString());
        verdict = UpdateVerdict::Upgrade;
    } else if (Done(owner_.upToDate_, owner_.sameUnits_)) {
        report(QStringLiteral("The system has been updated and works correctly"));
        verdict = UpdateVerdict::Updated;
    } else {
        report(QStringLiteral("! Not Updated"));
        view_.setVerdictDetail(notUpdatedDetail());
    }
    view_.setVerdict(verdict);
    // Every unit that answered before answers again: nothing is left to restore.
    if (owner_.sameUnits_.all)
        QFile::remove(snapshotPath_);
    return verdict;
}

SystemUpdate::SystemUpdate(device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
                           UpdateView* view)
    : guard_(guard), clock_(clock), prompter_(prompter), view_(view), search_(view)
{
}

bool SystemUpdate::ControllaSistemaExecute(config::TGlobal& global)
{
    if (!FindFirmwareFiles(global)) {
        prompter_.message(
            QStringLiteral("There are some missing files. It's not possible to upgrade graphic display."));
        return false;
    }
    if (prompter_.question(QStringLiteral("Check graphic display?")) != device::Prompter::Answer::Yes)
        return false;
    if (view_ != nullptr)
        view_->showPage();
    UpdateSystem(false, UpdateFiles::fromGlobal(global), global.SystemFile);
    return true;
}

bool SystemUpdate::UpdateTuttoExecute(config::TGlobal& global)
{
    // A kind without a file is still restored: its update fails for want of an image.
    FindFirmwareFiles(global);
    if (prompter_.question(QStringLiteral("Restore system?")) != device::Prompter::Answer::Yes)
        return false;
    if (view_ != nullptr)
        view_->showPage();
    UpdateSystem(true, UpdateFiles::fromGlobal(global), global.SystemFile);
    return true;
}

UpdateVerdict SystemUpdate::UpdateSystem(bool restoreMode, const UpdateFiles& files,
                                         const QString& snapshotPath)
{
    UpdateView& view = viewOr(view_);
    device::TSA& sa = guard_.engine<device::TSA>();
    verdict_ = UpdateVerdict::Ended;
    upToDate_ = AllTrue;
    sameUnits_ = AllTrue;
    if (guard_.Busy())
        return verdict_;
    running_ = true;
    view.setRunning(true);
    view.setReportLine(QString());
    view.setVerdictDetail(QString());
    view.setSearching(true);
    guard_.setClockReading(false);
    {
        device::DisplayOperation op(guard_, {-1, search_.idTimeOut(), 2});
        if (device::operationStarted(op, prompter_)) {
            Run run(*this, sa, files, snapshotPath);
            verdict_ = run.run(restoreMode);
        }
    }
    if (verdict_ == UpdateVerdict::Ended) {
        view.setUpdateStatus({});
        if (sa.AbortRequested)
            view.setReportLine(QStringLiteral("Update stopped"));
        // Stopped, or cut short by a sign that went away (a power cut): the snapshot remembers the
        // units, and the next run completes what this one left.
        if (QFile::exists(snapshotPath))
            view.setVerdictDetail(NextRunCompletes);
    }
    sa.AbortRequested = false;
    view.setSearching(false);
    view.setRunning(false);
    running_ = false;
    return verdict_;
}

void SystemUpdate::requestStop()
{
    if (running_)
        guard_.engine<device::TSA>().AbortRequested = true;
}

} // namespace lumetra::maintenance
