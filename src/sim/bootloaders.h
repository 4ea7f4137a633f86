#pragma once

#include "faultplan.h"
#include "signstate.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace lumetra::sim {

// The units' boot loaders, each unit by its name ("17", "3", "3.2"): which units sit in theirs
// (kept in the state, so that it survives a restart), what each has been sent since it was woken,
// and the firmware a unit runs once it leaves: the version its image names after the family.
// Every step leaves a line in the state's boot log.
class BootLoaders {
public:
    BootLoaders(SignState& state, FaultPlan& faults) : state_(state), faults_(faults) {}

    bool sitting(const QString& unit) const { return state_.inBootLoader.contains(unit); }
    // The wake request: the unit stops its firmware and forgets what it was sent before.
    void wake(const QString& unit);
    // An erase ("#!"), write ("#W") or check ("#?") request; nothing when the unit does not sit in
    // its boot loader. A good check restarts a power box at once into what it was sent.
    std::optional<QByteArray> take(const QString& unit, const QByteArray& request);
    // The release of every unit: a unit whose check was good restarts into what it was sent.
    void release(const QString& unit);
    // The power came back: what the units were sent since they were woken is gone.
    void powerUp() { flash_.clear(); }

    // The version an image names: the digits and dots after the family name and an optional "V";
    // empty when the family is not followed by one anywhere.
    static QString versionIn(const QByteArray& image, const QByteArray& family);
    // What a unit runs after an image that names no version.
    static constexpr const char* UnknownVersion = "0.00";

private:
    struct Flash {
        QMap<quint32, quint8> bytes; // by address
        int writes = 0;
        bool checked = false; // the last check was good
    };
    bool check(const Flash& flash, const QByteArray& request) const;
    void leave(const QString& unit);

    SignState& state_;
    FaultPlan& faults_;
    QMap<QString, Flash> flash_;
};

} // namespace lumetra::sim
