// lumetra-sign: a simulated LED sign installation on a loopback TCP port and a pseudo-terminal.

#include "quitonsignals.h"
#include "signoptions.h"
#include "signserver.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstring>
#include <memory>

namespace {

// The window needs Qt's GUI; without it the simulated sign runs on Qt Core alone, with no display.
std::unique_ptr<QCoreApplication> createApplication(int& argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") != 0)
            continue;
        // Qt ends the process when it finds no display; say so instead.
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            return nullptr;
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[])
{
    const std::unique_ptr<QCoreApplication> application = createApplication(argc, argv);
    if (!application) {
        QTextStream(stderr) << "lumetra-sign: --window needs a display (DISPLAY or WAYLAND_DISPLAY)"
                            << Qt::endl;
        return 2;
    }
    QCoreApplication& app = *application;
    QTextStream out(stdout);
    QTextStream err(stderr);

    if (app.arguments().contains(QStringLiteral("--version"))) {
        out << "lumetra-sign " << LUMETRA_VERSION << Qt::endl;
        return 0;
    }
    lumetra::sim::SignOptions options;
    QString error;
    bool help = false;
    if (!lumetra::sim::parseSignOptions(app.arguments().mid(1), options, error, help)) {
        err << "lumetra-sign: " << error << "\n\n" << lumetra::sim::signUsage();
        return 2;
    }
    if (help) {
        out << lumetra::sim::signUsage();
        return 0;
    }
    lumetra::sim::SignServer server(options, out);
    if (!server.start(error)) {
        err << "lumetra-sign: " << error << Qt::endl;
        return 1;
    }
    QObject::connect(
        &server, &lumetra::sim::SignServer::powerCut, &app,
        [&app] { app.exit(lumetra::sim::SignServer::PowerCutExit); }, Qt::QueuedConnection);
    // SIGINT and SIGTERM end the loop cleanly, so the pseudo-terminal link is removed.
    lumetra::device::quitOnSignals(app);
    return app.exec();
}
