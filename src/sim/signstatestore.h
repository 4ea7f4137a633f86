#pragma once

#include "signstate.h"

#include <QString>

namespace lumetra::sim {

// Keeps what the installation stores (banks, configuration, memory areas) in a folder, so that it
// survives a restart: configuration.bin, area-N.bin, and bank-NN.bin (header, then data).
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
