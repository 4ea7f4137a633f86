// lumetra-sign: a simulated LED sign installation on a loopback TCP port and a pseudo-terminal.

#include "signoptions.h"
#include "quitonsignals.h"
#include "signserver.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    if (app.arguments().contains(QStringLiteral("--version"))) {
        out << "lumetra-sign " << LUMETRA_VERSION << Qt::endl;
        return 0;
    }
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
    // SIGINT and SIGTERM end the loop cleanly, so the pseudo-terminal link is removed.
    lumetra::device::QuitOnSignals(app);
    return app.exec();
}
