#pragma once

#include "signstate.h"
#include "signunits.h"

#include <QByteArray>
#include <QMap>

#include <functional>

#include <optional>

namespace lumetra::sim {

// The power boxes', displays' and LED modules' side of the display protocol: every request of the
// command set gets the answer the units give. Requests to a unit that is not there get none.
class UnitResponder {
public:
    UnitResponder(const SignUnits& units, SignState& state) : units_(units), state_(state) {}

    // The answer to an XOR frame (forms A, B and C); nothing when no unit answers.
    std::optional<QByteArray> answerFrame(int address, const QByteArray& payload, bool& changed);
    // The answer to a memory transfer (form D).
    std::optional<QByteArray> answerMemory(int address, const QByteArray& payload, bool& changed);
    // A text line: stored for its line number; never answered.
    void takeTextLine(int line, const QByteArray& text, bool blink = false, int height = 1);
    // The sign's running time in milliseconds, the phase its face is drawn at; 0 when not set.
    void setPhaseSource(std::function<qint64()> phase) { phase_ = std::move(phase); }

private:
    std::optional<QByteArray> answerPowerBox(int address, const QByteArray& payload, bool& changed);
    std::optional<QByteArray> answerIdentify(int address, const QByteArray& payload);
    QByteArray answerBootLoader(int unit, const QByteArray& request);
    // The boot loader an LED module's requests reach.
    static int LedBootUnit(int display, int module);
    QByteArray dataReply(int address, const QByteArray& data) const;
    QByteArray status() const;

    const SignUnits& units_;
    SignState& state_;
    std::function<qint64()> phase_;
    // What each unit's boot loader has been sent since it was woken: written bytes by address.
    QMap<int, QMap<quint32, quint8>> flash_;
};

} // namespace lumetra::sim
