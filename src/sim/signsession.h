#pragma once

#include "wirepacer.h"

#include <QByteArray>
#include <QObject>

namespace lumetra::sim {

class FaultPlan;
class SignResponder;
class WireLog;

// One connection to the simulated installation (a TCP client or the serial pseudo-terminal):
// gathers the bytes that arrive into frames, answers each request, and sends the answers at the
// pace of the line.
class SignSession : public QObject {
    Q_OBJECT
public:
    // byteMs: the wire time of one byte (0: no pacing).
    SignSession(SignResponder& responder, FaultPlan& faults, WireLog& log, double byteMs,
                WirePacer::Writer writer, QObject* parent = nullptr);

    void receive(const QByteArray& bytes);

signals:
    // The connection is to be closed (a fault asks for it).
    void closeRequested();

private:
    SignResponder& responder_;
    FaultPlan& faults_;
    WireLog& log_;
    double byteMs_;
    WirePacer pacer_;
    QByteArray input_;
    double inputDoneAt_ = 0; // when the bytes received so far have all crossed the wire
    int frames_ = 0;
    bool closed_ = false;
};

} // namespace lumetra::sim
