/*
 * Connects the simulated installation to its endpoints. The constructor builds one SignState,
 * FaultPlan, WireLog and SignResponder. start() then shares them with every SignSession it
 * creates: one for each accepted TCP client and one for the pseudo-terminal. The responder's
 * callbacks lead back here. A change is saved to the state folder, redrawn on the face and, with
 * the show option, printed when the text view differs from the last one printed. A power cut saves
 * the state, prints a line and emits powerCut. start() opens the face before it announces any
 * endpoint, and it stops at the first endpoint that fails.
 */
#include "signserver.h"

#include "datafolder.h"
#include "faceview.h"
#include "ptyendpoint.h"
#include "signsession.h"
#include "signview.h"

#include <QCoreApplication>
#include <QTcpSocket>

namespace lumetra::sim {

// responder_ is declared after state_ and faults_, so the references it takes here point at
// members that are already built.
SignServer::SignServer(const SignOptions& options, QTextStream& out, QObject* parent)
    : QObject(parent), options_(options), out_(out), faults_(options.faults), log_(options.logPath),
      responder_(options_.units, state_, faults_)
{
    state_.temperature = options.temperature;
    state_.humidity = options.humidity;
    state_.flashError = options.flashError;
    state_.sensorError = options.sensorError;
    state_.configuration = options_.units.defaultConfiguration();
    // The folder is read after the option values are set, so a stored configuration replaces the
    // default layout, while the sensor values and error flags keep what the options gave.
    if (!options.stateDir.isEmpty()) {
        store_.emplace(options.stateDir);
        store_->load(state_);
    }
    // The callbacks capture this; they are held by responder_, a member, so they cannot outlive
    // the server.
    responder_.onChange = [this] { changed(); };
    responder_.onPowerCut = [this] { cutPower(); };
    responder_.onNote = [this](const QString& text) {
        log_.note(text);
        out_ << text << Qt::endl;
    };
    // The same timer serves as the units' phase and, in start(), as the face's phase, so both see
    // one running time.
    uptime_.start();
    responder_.setPhaseSource([this] { return uptime_.elapsed(); });
}

SignServer::~SignServer() = default;

bool SignServer::start(QString& error)
{
    // A log path that was given but whose file could not be opened fails the start before any
    // endpoint is opened.
    if (!options_.logPath.isEmpty() && !log_.isOpen()) {
        error = log_.errorString();
        return false;
    }
    // The face is there before the endpoints are announced.
    if (!options_.facePath.isEmpty() || options_.window) {
        // The LED font is read from the data folder resolved against the executable's own
        // directory.
        const QString dataFolder =
            config::DataFolder::resolve(QString(), QCoreApplication::applicationDirPath());
        face_ = std::make_unique<FaceView>(
            state_, ledfont::LedFont::fromDataFolder(dataFolder), [this] { return uptime_.elapsed(); },
            options_.facePath, options_.window);
        if (!face_->writable(error))
            return false;
    }
    if (options_.lan) {
        if (!tcp_.listen(QHostAddress(options_.lanHost), options_.lanPort)) {
            error = QStringLiteral("cannot listen on %1:%2: %3")
                        .arg(options_.lanHost)
                        .arg(options_.lanPort)
                        .arg(tcp_.errorString());
            return false;
        }
        // newConnection is connected only once listening has succeeded; acceptClients drains every
        // client waiting.
        connect(&tcp_, &QTcpServer::newConnection, this, &SignServer::acceptClients);
        out_ << "lan " << tcp_.serverAddress().toString() << ':' << tcp_.serverPort() << Qt::endl;
    }
    if (options_.pty) {
        pty_ = std::make_unique<PtyEndpoint>();
        if (!pty_->open(options_.ptyLink, &error))
            return false;
        // The session is parented to the pseudo-terminal, so it goes away with it; its writer
        // reaches the terminal through pty_.
        auto* session = new SignSession(
            responder_, faults_, log_, options_.byteMs(),
            [this](const QByteArray& bytes) { pty_->write(bytes); }, pty_.get());
        connect(pty_.get(), &PtyEndpoint::received, session, &SignSession::receive);
        connect(session, &SignSession::closeRequested, pty_.get(), &PtyEndpoint::close);
        out_ << "serial " << pty_->slavePath() << Qt::endl;
    }
    // With show, the starting view is printed once, before any request arrives.
    if (options_.show)
        changed();
    return true;
}

void SignServer::acceptClients()
{
    // One newConnection signal can stand for several clients, so the loop takes them until none is
    // pending.
    while (QTcpSocket* client = tcp_.nextPendingConnection()) {
        client->setParent(this);
        // Only TCP sessions get the adapter buffer limit; the pseudo-terminal's session uses the
        // default of no limit. The session is parented to its socket and is deleted with it once
        // the socket disconnects.
        auto* session = new SignSession(
            responder_, faults_, log_, options_.byteMs(),
            [client](const QByteArray& bytes) { client->write(bytes); }, client, options_.adapterBuffer);
        connect(session, &SignSession::bytesLost, this,
                [this](int count) { out_ << "adapter lost " << count << " bytes" << Qt::endl; });
        connect(client, &QTcpSocket::readyRead, session,
                [client, session] { session->receive(client->readAll()); });
        connect(session, &SignSession::closeRequested, client, &QTcpSocket::disconnectFromHost);
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        log_.note(QStringLiteral("client %1:%2 connected")
                      .arg(client->peerAddress().toString())
                      .arg(client->peerPort()));
    }
}

// The state is saved before powerCut is emitted, so it is on disk when the process ends.
void SignServer::cutPower()
{
    log_.note(QStringLiteral("power cut"));
    if (store_) {
        QString error;
        if (!store_->save(state_, &error))
            log_.note(QStringLiteral("cannot keep the state: %1").arg(error));
    }
    out_ << "power cut" << Qt::endl;
    emit powerCut();
}

void SignServer::changed()
{
    // Each change rewrites every stored file, since save() writes the whole state.
    if (store_) {
        QString error;
        if (!store_->save(state_, &error))
            log_.note(QStringLiteral("cannot keep the state: %1").arg(error));
    }
    if (face_)
        face_->changed();
    if (options_.show) {
        const QString view = renderSign(state_);
        // A change that leaves the text view alike, such as a bank write, prints nothing.
        if (view != shown_) {
            shown_ = view;
            out_ << view << Qt::endl;
        }
    }
}

} // namespace lumetra::sim
