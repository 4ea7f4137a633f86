#pragma once

#include "configfwd.h"
#include "connectionsettings.h"
#include "eventloopclock.h"
#include "operationguard.h"
#include "tcplink.h"
#include "terminalprogress.h"
#include "tglmod.h"
#include "tncomm32.h"
#include "tsa.h"
#include "userfile.h"

#include <QTcpSocket>
#include <QTextStream>

namespace lumetra::cli {

// Exit codes of lumetra-cli.
enum ExitCode { Success = 0, UsageError = 2, LinkError = 3, ReplyError = 4 };

// What the options before the command say.
struct GlobalOptions {
    QString serial; // a device path or port number
    QString lan;    // HOST:PORT
    QString dataDir;
    int timeout = -1; // ms; -1: each command's own
    int retries = -1; // -1: each command's own
    // Empty: as the settings file says (or the recommended timing with --serial or --lan).
    QString replyTiming;   // quiet or frame
    QString lanPacing;     // fixed or wire
    QString adapterBuffer; // bytes
};

// The engines, links and streams one run of the tool works with.
class CliSession {
public:
    CliSession(const GlobalOptions& options, QTextStream& out, QTextStream& err);

    // Settles the connection from the options, else from the settings file; false with the reason
    // (a usage error) when the options are wrong.
    bool configure(QString& error);

    device::TSA& sa() { return sa_; }
    device::TGLMOD& glmod() { return glmod_; }
    // Every request of the tool runs as one guarded operation, as in the window.
    device::OperationGuard& guard() { return guard_; }
    TerminalProgress& progress() { return progress_; }
    device::Clock& clock() { return clock_; }
    // The data folder: --data-dir, else where the settings say.
    QString dataFolder() const;
    QTextStream& out() { return out_; }
    QTextStream& err() { return err_; }

    // The settings of one operation: the command's address and time-out, unless the options
    // override the time-out or the tries.
    device::OperationSettings operation(int address, int timeOut, int retries = 2) const;

    // Reports a link that cannot be opened; returns LinkError.
    template <class Engine> int linkFailed(const device::Operation<Engine>& link)
    {
        err_ << link.failureText() << Qt::endl;
        return LinkError;
    }
    // Reports a request that got no answer or a wrong one, with the engine's error code and what
    // it means ("Communication error (error 43: the graphic display did not accept ...)"); returns
    // ReplyError.
    int replyFailed(const QString& message, const device::TSA& engine);
    int replyFailed(const QString& message, const device::TGLMOD& engine);
    // Reports the display engine's last failure with the system's message for it; returns ReplyError.
    int requestFailed();
    // The exit code of an operation that did not start and has said why itself: LinkError when
    // the link did not open, ReplyError when the sign did not answer as it should.
    int startFailed() const;
    int usageFailed(const QString& message);
    // Reads a ".vis" file for a command that sends it: a file that is not a configuration file, or
    // that has values missing or out of range, is refused (UsageError) before anything is sent.
    int loadConfiguration(const QString& path, config::SystemLayout& layout);
    // Reads a file whose bytes go to the sign: an empty one would erase or store nothing, so it is
    // refused with "PATH is empty: nothing was sent". Success, or UsageError once said.
    int readFileToSend(const QString& path, QByteArray& bytes, qint64 limit = files::UserFileLimit);

private:
    int reportReply(const QString& message, const QString& errorCodeText);

    GlobalOptions options_;
    QTextStream& out_;
    QTextStream& err_;
    device::EventLoopClock clock_;
    device::TNComm32 serial_;
    QTcpSocket socket_;
    device::TcpLink lan_;
    device::TSA sa_;
    device::TGLMOD glmod_;
    device::OperationGuard guard_;
    TerminalProgress progress_;
};

// The system's messages for requests that failed.
inline const QString CommunicationError = QStringLiteral("Communication error");
inline const QString NotAnswering =
    QStringLiteral("The display is not answering, please check the connection.");

} // namespace lumetra::cli
