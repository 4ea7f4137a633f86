#pragma once

#include "signunits.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>
#include <random>

namespace lumetra::sim {

// Faults the simulated installation can show, each off unless asked for.
struct FaultOptions {
    enum class OpenAnswer { Accept, Refuse, NothingToSend };
    // The graphic display's memory banks, as a unit that can be silenced.
    static constexpr int BankUnit = 256;

    QSet<int> silentAddresses;                  // units that never answer (BankUnit: the memory banks)
    double dropProbability = 0;                 // chance that any one answer is lost
    quint32 seed = 1;                           // for the losses, so that a run can be repeated
    bool corruptCheck = false;                  // answers with a check byte get a wrong one
    int trickleMs = 0;                          // answers leave one byte every so many ms
    OpenAnswer openAnswer = OpenAnswer::Accept; // how the display answers a bank open
    int closeAfterFrames = 0;                   // the connection is closed after this many requests
    // Units, by name, that stop answering anything after this many writes of their next update,
    // until they are woken again; once per process.
    QMap<QString, int> updateSilence;
    // The kind whose update loses the installation its power after this many writes; once per process.
    std::optional<UnitKind> powerCutKind;
    int powerCutWrites = 4;
    QSet<QString> badCheck; // units whose check always finds a mismatch
    int strayByte = -1;     // 0..255: a byte that follows every answer, as line noise would
};

// Decides, request by request, what the faults do to an answer.
class FaultPlan {
public:
    explicit FaultPlan(const FaultOptions& options) : options_(options), random_(options.seed) {}

    const FaultOptions& options() const { return options_; }
    bool silences(int address) const { return options_.silentAddresses.contains(address); }
    // Draws whether this answer is lost.
    bool drops();
    // The answer as it leaves: with its last byte spoilt when checks are to be corrupted and the
    // answer carries a check byte (anything longer than a status byte).
    QByteArray spoil(QByteArray answer) const;
    // Whether the connection ends after the given number of requests.
    bool closesAfter(int frames) const
    {
        return options_.closeAfterFrames > 0 && frames >= options_.closeAfterFrames;
    }

    // A unit took the given number of writes since it was woken: whether it falls silent now.
    bool silencesAfterWrites(const QString& unit, int writes);
    // Whether the unit has fallen silent and answers nothing.
    bool silenced(const QString& unit) const { return silenced_.contains(unit); }
    // The unit was woken, or lost its power: a silent unit listens again.
    void wake(const QString& unit) { silenced_.remove(unit); }
    void powerUp() { silenced_.clear(); }
    // One write request of a kind's update was taken: whether the power goes now.
    bool cutsPowerAfterWrite(UnitKind kind);
    bool spoilsCheck(const QString& unit) const { return options_.badCheck.contains(unit); }

private:
    FaultOptions options_;
    std::mt19937 random_;
    QSet<QString> silenced_;
    QSet<QString> silencesDone_;
    int powerCutCount_ = 0;
};

} // namespace lumetra::sim
