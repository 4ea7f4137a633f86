#pragma once

#include "signstate.h"

#include <QString>

namespace lumetra::sim {

// Keeps what the installation stores (banks, configuration, memory areas, the units' firmware) in a
// folder, so that it survives a restart: configuration.bin, area-N.bin, bank-NN.bin (header, then
// data), and firmware.txt, one line for each unit that was updated or sits in its boot loader:
// "version UNIT VERSION" and "boot UNIT" (UNIT as "17", "3" or "3.2").
class SignStateStore {
public:
    explicit SignStateStore(const QString& folder) : folder_(folder) {}

    // Reads what the folder holds into the state; a missing folder or file leaves that part as it is.
    void load(SignState& state) const;
    // Writes everything; false with the reason when the folder cannot be written.
    bool save(const SignState& state, QString* error = nullptr) const;

private:
    QString folder_;
};

} // namespace lumetra::sim
