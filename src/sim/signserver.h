#pragma once

#include "faultplan.h"
#include "signoptions.h"
#include "signresponder.h"
#include "signstate.h"
#include "signstatestore.h"
#include "wirelog.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTcpServer>
#include <QTextStream>

#include <memory>
#include <optional>

namespace lumetra::sim {

class FaceView;
class PtyEndpoint;

// The simulated installation served on its endpoints: one state, any number of TCP clients, and
// the serial pseudo-terminal.
class SignServer : public QObject {
    Q_OBJECT
public:
    SignServer(const SignOptions& options, QTextStream& out, QObject* parent = nullptr);
    ~SignServer() override;

    // Opens the endpoints and prints one line for each; false with the reason when one cannot be opened.
    bool start(QString& error);

    const SignState& state() const { return state_; }

    // The exit code after the installation lost its power.
    static constexpr int PowerCutExit = 3;

signals:
    // The installation lost its power (a fault): the state is kept; the process should end.
    void powerCut();

private:
    void cutPower();
    void acceptClients();
    void changed();

    SignOptions options_;
    QTextStream& out_;
    SignState state_;
    QElapsedTimer uptime_; // the phase the face is drawn at
    FaultPlan faults_;
    WireLog log_;
    SignResponder responder_;
    std::optional<SignStateStore> store_;
    QTcpServer tcp_;
    std::unique_ptr<PtyEndpoint> pty_;
    std::unique_ptr<FaceView> face_;
    QString shown_;
};

} // namespace lumetra::sim
