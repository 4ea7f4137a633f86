#pragma once

#include <QByteArray>
#include <QSet>

#include <random>

namespace lumetra::sim {

// Faults the simulated installation can show, each off unless asked for.
struct FaultOptions {
    enum class OpenAnswer { Accept, Refuse, NothingToSend };
    // The graphic display's memory banks, as a unit that can be silenced.
    static constexpr int BankUnit = 256;

    QSet<int> silentAddresses;   // units that never answer (BankUnit: the memory banks)
    double dropProbability = 0;  // chance that any one answer is lost
    quint32 seed = 1;            // for the losses, so that a run can be repeated
    bool corruptCheck = false;   // answers with a check byte get a wrong one
    int trickleMs = 0;           // answers leave one byte every so many ms
    OpenAnswer openAnswer = OpenAnswer::Accept; // how the display answers a bank open
    int closeAfterFrames = 0;    // the connection is closed after this many requests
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
    bool closesAfter(int frames) const { return options_.closeAfterFrames > 0 && frames >= options_.closeAfterFrames; }

private:
    FaultOptions options_;
    std::mt19937 random_;
};

} // namespace lumetra::sim
