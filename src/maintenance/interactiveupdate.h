#pragma once

#include "devicefwd.h"
#include "firmwarekind.h"
#include "identificationresult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace lumetra::maintenance {

class Identification;

// One kind's firmware written from a file the operator chose, as the System check page's update
// buttons and lumetra-cli firmware update both do it, so that both end alike: every unit is
// identified, the image written into every unit of the kind, the units released however the
// writing ended (refused, failed or stopped: the power boxes' update leaves them held otherwise),
// and once they have restarted every unit is identified again. A unit of the kind that answered
// before and now does not (it stays in its boot loader), or answers with another version than the
// file's name gives, did not take its firmware.
class InteractiveUpdate {
public:
    enum class Outcome {
        NotStarted, // another operation ran or the link did not open (the prompter said why)
        Failed,     // a request was not acknowledged; error() says which kind's update failed
        Stopped,    // the operator asked to stop (sa.AbortRequested), and the stop was taken
        NotTaken,   // written, but notTaken() names units that did not take it
        Done,       // every unit of the kind runs the file's version: taken() names them
    };

    InteractiveUpdate(device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
                      Identification& identification);

    // The LED module written behind every display ('1'..'6'), or '0' for all of them.
    void setModule(char module) { module_ = module; }
    // Shows what runs ("Updating display ...", "Identification ...", then nothing).
    void setStatus(std::function<void(const QString&)> status) { status_ = std::move(status); }

    // `image` is `path`'s image, converted and checked for the kind's family beforehand
    // (FirmwareUpdate::LoadImage); `path` gives the version the units must run afterwards.
    Outcome run(FirmwareKind kind, const QString& path, const QByteArray& image, bool wake);

    // "display 2 (no answer since the update)", "display 3 (\"KzCpu V1.14\")".
    const QStringList& notTaken() const { return notTaken_; }
    // The units of the kind that run the file's version: "display 1 \"KzCpu V1.20\"".
    const QStringList& taken() const { return taken_; }
    QString error() const { return error_; }
    // What the last run that wrote the image found, in one sentence: "KzCpu V1.20.s1x (cpu, 14432
    // bytes) written into 2 displays: display 1 \"KzCpu V1.20\", ...", or "KzCpu V1.20.s1x was not
    // taken by display 2 (no answer since the update)".
    QString report(FirmwareKind kind, const QString& path, const QByteArray& image) const;

    // The units of the kind an identification found, LED modules only the one given (0: all).
    static QList<IdentifiedUnit> unitsOfKind(const QList<IdentifiedUnit>& units, FirmwareKind kind,
                                             int module = 0);
    // "power box 1", "display 2", "LED module 2.3".
    static QString unitName(const IdentifiedUnit& unit);

private:
    bool identify(QList<IdentifiedUnit>& units);
    // Whether the operator asked to stop; the request is then taken (cleared).
    bool takeStop();
    // The image written into every unit of the kind under one operation, the units released
    // however it ends: Done, Stopped, Failed or NotStarted.
    Outcome write(FirmwareKind kind, const QByteArray& image, bool wake);
    void judge(FirmwareKind kind, const QString& path, const QList<IdentifiedUnit>& before,
               const QList<IdentifiedUnit>& after);
    void show(const QString& text);

    device::OperationGuard& guard_;
    device::Clock& clock_;
    device::Prompter& prompter_;
    Identification& identification_;
    std::function<void(const QString&)> status_;
    char module_ = '0';
    QStringList notTaken_;
    QStringList taken_;
    QString error_;
};

} // namespace lumetra::maintenance
