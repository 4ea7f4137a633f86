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
    // byteMs: the wire time of one byte (0: no pacing). adapterBuffer: with pacing, the bytes a
    // network adapter in front of the line holds; what comes beyond is lost (0: no limit).
    SignSession(SignResponder& responder, FaultPlan& faults, WireLog& log, double byteMs,
                WirePacer::Writer writer, QObject* parent = nullptr, int adapterBuffer = 0);

    void receive(const QByteArray& bytes);

signals:
    // The connection is to be closed (a fault asks for it).
    void closeRequested();
    // Bytes arrived while the adapter's buffer was full, and were lost.
    void bytesLost(int count);

private:
    // The bytes that find room in the adapter's buffer; the rest are lost.
    QByteArray admit(const QByteArray& bytes);

    SignResponder& responder_;
    FaultPlan& faults_;
    WireLog& log_;
    double byteMs_;
    int adapterBuffer_;
    WirePacer pacer_;
    QByteArray input_;
    double inputDoneAt_ = 0; // when the bytes received so far have all crossed the wire
    int frames_ = 0;
    bool closed_ = false;
};

} // namespace lumetra::sim
