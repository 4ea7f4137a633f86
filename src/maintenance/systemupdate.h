#pragma once

#include "configfwd.h"
#include "devicefwd.h"
#include "firmwarekind.h"
#include "systemsearch.h"
#include "updateview.h"
#include "versioncheck.h"

#include <QString>

namespace lumetra::maintenance {

// The firmware files a system update writes, one per kind, with their versions.
struct UpdateFiles {
    QString power;
    QString cpu;
    QString led;
    FileVersions versions;

    // The newest files the last search of the driver folder found.
    static UpdateFiles fromGlobal(const config::TGlobal& global);
    QString pathOf(FirmwareKind kind) const;
};

// The supervised update of a whole installation: every unit is searched, the kinds whose firmware
// differs from the files are written (power boxes, displays, LED modules, in that order), the
// installation is searched again, and so up to three times. Who answered before is kept in the
// snapshot file, so that a run that finds a unit missing knows an update was interrupted and
// restores it. The run holds one operation from start to end; the link is closed and opened again
// around each kind as the units restart.
class SystemUpdate {
public:
    static constexpr int Attempts = 3;

    SystemUpdate(device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
                 UpdateView* view = nullptr);

    void setIdTimeOut(int ms) { search_.setIdTimeOut(ms); }

    // "Check graphic display": with every kind's file in the driver folder and the operator's
    // consent, the page is shown and the installation brought up to date.
    bool ControllaSistemaExecute(config::TGlobal& global);
    // "Restore system": every kind written again, whatever the versions say.
    bool UpdateTuttoExecute(config::TGlobal& global);

    // The run. `restoreMode`: write every kind whatever the versions; it is also taken up when the
    // run finds that an earlier update was interrupted.
    UpdateVerdict UpdateSystem(bool restoreMode, const UpdateFiles& files, const QString& snapshotPath);

    // The operator's stop: the run and the firmware update in progress end at their next check
    // point, the snapshot kept.
    void requestStop();
    bool running() const { return running_; }

    const SystemSearch& search() const { return search_; }
    KindFlags upToDate() const { return upToDate_; }
    KindFlags sameUnits() const { return sameUnits_; }
    UpdateVerdict verdict() const { return verdict_; }

private:
    class Run;

    device::OperationGuard& guard_;
    device::Clock& clock_;
    device::Prompter& prompter_;
    UpdateView* view_;
    SystemSearch search_;
    KindFlags upToDate_;
    KindFlags sameUnits_;
    UpdateVerdict verdict_ = UpdateVerdict::Ended;
    bool running_ = false;
};

} // namespace lumetra::maintenance
