#pragma once

#include "bootloaders.h"
#include "faultplan.h"
#include "signstate.h"
#include "signunits.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumetra::sim {

// The power boxes', displays' and LED modules' side of the display protocol: every request of the
// command set gets the answer the units give. Requests to a unit that is not there get none, and
// neither do requests for a unit's firmware while the unit sits in its boot loader.
class UnitResponder {
public:
    UnitResponder(const SignUnits& units, SignState& state, FaultPlan& faults)
        : units_(units), state_(state), faults_(faults), boot_(state, faults)
    {
    }
    UnitResponder(const SignUnits& units, SignState& state) : UnitResponder(units, state, noFaults_) {}

    // The answer to an XOR frame (forms A, B and C); nothing when no unit answers.
    std::optional<QByteArray> answerFrame(int address, const QByteArray& payload, bool& changed);
    // The answer to a memory transfer (form D).
    std::optional<QByteArray> answerMemory(int address, const QByteArray& payload, bool& changed);
    // A text line: stored for its line number; never answered. Line EveryUnitLine sets the
    // brightness level (an empty text) or the scroll speed (its digits) instead.
    static constexpr int EveryUnitLine = 96;
    void takeTextLine(int line, const QByteArray& text, bool blink = false, int height = 1,
                      int brightness = 3);
    // The sign's running time in milliseconds, the phase its face is drawn at; 0 when not set.
    void setPhaseSource(std::function<qint64()> phase) { phase_ = std::move(phase); }
    // The power came back: the units forget what their boot loaders were sent and are not held.
    void powerUp();

private:
    std::optional<QByteArray> answerPowerBox(int address, const QByteArray& payload, bool& changed);
    std::optional<QByteArray> answerIdentify(int address);
    std::optional<QByteArray> answerHold(int address, const QByteArray& payload);
    std::optional<QByteArray> answerModules(int address, const QByteArray& payload);
    std::optional<QByteArray> answerBootLoaders(int address, const QByteArray& request);
    // A boot request for each of the units; the answer is a refusal when one refused.
    std::optional<QByteArray> takeBootRequest(const QStringList& units, UnitKind kind,
                                              const QByteArray& request);
    // Whether the unit runs its firmware: fitted, not in its boot loader and not silenced.
    bool runs(const QString& unit) const { return !boot_.sitting(unit) && !faults_.silenced(unit); }
    // Whether a running unit hears normal requests at the address: its own, or a form every unit listens to.
    bool heard(int address) const;
    // The power boxes, displays or LED modules that are fitted.
    QStringList powerBoxes() const;
    QStringList displays() const;
    // The LED modules a module byte names behind a display: '0' every module, else the one numbered.
    QStringList modules(int display, int moduleByte) const;
    QByteArray dataReply(int address, const QByteArray& data) const;
    QByteArray status() const;

    FaultPlan noFaults_{FaultOptions{}};
    const SignUnits& units_;
    SignState& state_;
    FaultPlan& faults_;
    BootLoaders boot_;
    std::function<qint64()> phase_;
};

} // namespace lumetra::sim
