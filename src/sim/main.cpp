// lumetra-sign: a simulated LED sign installation on a loopback TCP port and a pseudo-terminal.

#include "signoptions.h"
#include "signserver.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int SignalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(SignalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop cleanly, so the pseudo-terminal link is removed.
void QuitOnSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    lumetra::sim::SignOptions options;
    QString error;
    bool help = false;
    if (!lumetra::sim::ParseSignOptions(app.arguments().mid(1), options, error, help)) {
        err << "lumetra-sign: " << error << "\n\n" << lumetra::sim::SignUsage();
        return 2;
    }
    if (help) {
        out << lumetra::sim::SignUsage();
        return 0;
    }
    lumetra::sim::SignServer server(options, out);
    if (!server.start(error)) {
        err << "lumetra-sign: " << error << Qt::endl;
        return 1;
    }
    QuitOnSignals(app);
    return app.exec();
}
