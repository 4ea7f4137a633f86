// lumetra: the desktop application.

#include "datafolder.h"
#include "eventloopclock.h"
#include "guiprompter.h"
#include "ledfont.h"
#include "mainwindow.h"
#include "operationguard.h"
#include "quitonsignals.h"
#include "tcplink.h"
#include "tglmod.h"
#include "tglobal.h"
#include "tgrafici.h"
#include "tncomm32.h"
#include "tsa.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTcpSocket>
#include <QTextStream>

#include <memory>

namespace {

// --help and --version print and end: they need no display.
bool asksOnlyForText(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--") // what follows is no option
            return false;
        if (argument == "--data-dir") { // its value, whatever it reads
            ++i;
            continue;
        }
        if (argument == "-h" || argument == "--help" || argument == "--help-all" || argument == "-?" ||
            argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace lumetra;
    const std::unique_ptr<QCoreApplication> application = asksOnlyForText(argc, argv)
                                                              ? std::make_unique<QCoreApplication>(argc, argv)
                                                              : std::make_unique<QApplication>(argc, argv);
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("Lumetra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMETRA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Configures, programs and maintains LED sign installations."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("The folder of the program's own files."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption simulated(
        QStringLiteral("simulated-sign"),
        QStringLiteral("Start a simulated sign and connect to it (its connection is never saved)."));
    parser.addOptions({dataDir, simulated});
    parser.addPositionalArgument(QStringLiteral("word"), QStringLiteral("A service word."),
                                 QStringLiteral("[word]"));
    parser.process(app);

    config::TGlobal global(
        config::DataFolder::resolve(parser.value(dataDir), QCoreApplication::applicationDirPath()));
    // A data folder that is not there yet is made; a file in its place is refused, as by lumetra-cli.
    if (QString error;
        !config::DataFolder::check(global.DataFolder, config::DataFolder::Missing::Created, error)) {
        QTextStream(stderr) << "lumetra: " << error << Qt::endl;
        return 2;
    }
    device::EventLoopClock clock;
    device::TNComm32 serial;
    QTcpSocket socket;
    // Socket errors are not shown: a broken LAN link shows up as missing replies.
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &socket, [] {});
    device::TcpLink lan(socket);
    device::TSA sa(clock, &serial, &lan);
    device::TGLMOD glmod(clock, &serial, &lan);
    device::OperationGuard guard(sa, glmod);
    app::GuiPrompter prompter;
    serial.setMessageSink([&prompter](const QString& text) { prompter.message(text); });

    const ledfont::LedFont font = ledfont::LedFont::fromDataFolder(global.DataFolder);
    graphics::TGrafici grafici(global.DataFolder, clock);
    app::TForm1 window(
        {global, clock, sa, glmod, lan, guard, prompter, grafici, font, parser.positionalArguments()});
    prompter.setParent(&window);
    window.show();
    if (parser.isSet(simulated))
        window.startSimulatedSign();
    // Interrupted, the window goes through its destructors: a simulated sign it started ends too.
    device::quitOnSignals(app);
    return app.exec();
}
