#pragma once

#include "signstate.h"

#include <QByteArray>
#include <QMap>

namespace lumetra::sim {

// The graphic display's side of the memory-bank protocol: open a file with its header, write
// blocks, close (the file is kept only when its size and sum match the header), read headers and
// blocks back.
class BankResponder {
public:
    explicit BankResponder(SignState& state) : state_(state) {}

    // The answer to one request payload, and whether the banks changed.
    QByteArray answer(const QByteArray& payload, bool& changed);

private:
    QByteArray open(const QByteArray& header, bool& changed);
    QByteArray write(const QByteArray& payload);
    QByteArray close(const QByteArray& header, bool& changed);
    QByteArray read(const QByteArray& payload) const;

    SignState& state_;
    QMap<int, Bank> pending_; // files being written, by bank index
};

} // namespace lumetra::sim
