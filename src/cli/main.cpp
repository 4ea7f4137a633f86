// lumetra-cli: drives an LED sign installation from the command line.

#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "standardoutput.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace lumetra::cli;

namespace {

QString usage()
{
    QString text = QStringLiteral(
        "Usage: lumetra-cli [--serial DEVICE | --lan HOST:PORT] [--data-dir DIR] [--timeout MS] [--retries "
        "N]\n"
        "                   [--reply-timing quiet|frame] [--lan-pacing fixed|wire] [--adapter-buffer "
        "BYTES]\n"
        "                   COMMAND ...\n"
        "\n"
        "Drives an LED sign installation over a serial line or the LAN. Without --serial or --lan the\n"
        "connection is the one in the program's settings file (lumetra.ini in the data folder).\n"
        "DEVICE is a device path (/dev/ttyUSB0, /dev/pts/3) or a port number (1 is /dev/ttyS0, 101 is\n"
        "/dev/ttyUSB0). --timeout and --retries replace each command's own reply time-out and tries.\n"
        "--reply-timing frame takes a reply as soon as it is whole and checked; quiet waits for the line\n"
        "to fall quiet. --lan-pacing wire sends no more than the sign's network adapter holds\n"
        "(--adapter-buffer, 256 bytes unless set) and waits as long as the bytes take at 9600 baud;\n"
        "fixed pauses 350 ms (600 ms to the memory banks) after every request. Unless given, these are\n"
        "as the settings file says, else frame and wire.\n"
        "\n"
        "Commands:\n");
    // Each command of allCommands adds its synopsis line, in the order that list gives them.
    for (const Command& command : allCommands())
        text += QStringLiteral("  %1\n").arg(command.synopsis);
    text += QStringLiteral("\n'lumetra-cli COMMAND --help' tells more about a command.\n"
                           "Exit codes: 0 success, 2 usage or a file that cannot be read or written, 3 the "
                           "link cannot be opened,\n"
                           "4 no answer, a wrong one, or a refusal by the sign.\n");
    return text;
}

// Linear search by exact name; an empty or unknown name gives nullptr, which Run turns into help
// text or an error.
const Command* findCommand(const QString& name)
{
    for (const Command& command : allCommands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

// Runs the command the arguments name.
int Run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    CliArguments args(arguments);
    // --version is taken first, so it wins over every other option and needs no command.
    if (args.takeFlag(QStringLiteral("--version"))) {
        out << "lumetra-cli " << LUMETRA_VERSION << Qt::endl;
        return Success;
    }
    // Bitwise | rather than || so both --help and -h are always taken out of the arguments, even
    // when the first one is present.
    const bool help = args.takeFlag(QStringLiteral("--help")) | args.takeFlag(QStringLiteral("-h"));
    GlobalOptions options;
    options.serial = args.takeValue(QStringLiteral("--serial"));
    options.lan = args.takeValue(QStringLiteral("--lan"));
    options.dataDir = args.takeValue(QStringLiteral("--data-dir"));
    // Absent gives -1; a given time-out is bounded to 0..600000 ms and a given retry count to
    // 1..100.
    options.timeout = args.takeInt(QStringLiteral("--timeout"), -1, 0, 600000);
    options.retries = args.takeInt(QStringLiteral("--retries"), -1, 1, 100);
    options.replyTiming = args.takeValue(QStringLiteral("--reply-timing"));
    options.lanPacing = args.takeValue(QStringLiteral("--lan-pacing"));
    options.adapterBuffer = args.takeValue(QStringLiteral("--adapter-buffer"));
    // Taken after all the global options; an empty name leads to the missing-command message
    // below.
    const QString name = args.takePositional(QStringLiteral("COMMAND"), false);

    const Command* command = findCommand(name);
    // Help is answered before an unknown command is reported, so --help with no command or an
    // unknown one prints the general usage and exits with Success.
    if (help) {
        out << (command != nullptr
                    ? QStringLiteral("Usage: lumetra-cli %1\n\n%2\n").arg(command->synopsis, command->help)
                    : usage());
        return Success;
    }
    if (command == nullptr) {
        err << (name.isEmpty() ? QStringLiteral("lumetra-cli: a command is missing\n\n")
                               : QStringLiteral("lumetra-cli: unknown command %1\n\n").arg(name))
            << usage();
        return UsageError;
    }
    CliSession session(options, out, err);
    // Argument errors from the global options are reported only once a session exists, through its
    // usageFailed.
    if (!args.ok())
        return session.usageFailed(args.error());
    QString error;
    // Only commands marked needsLink settle the connection here; the image command does it itself,
    // for send alone.
    if (command->needsLink && !session.configure(error))
        return session.usageFailed(error);
    return command->run(session, args);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    lumetra::files::StandardOutput out;
    QTextStream err(stderr);
    // mid(1) drops the program's own name from the arguments.
    const int code = Run(app.arguments().mid(1), out.text(), err);
    // What could not be printed was not done: a full disk or a closed pipe is a failure.
    if (QString error; !out.finish(error)) {
        err << "lumetra-cli: " << error << Qt::endl;
        // A failed write to standard output turns Success into UsageError but keeps any earlier
        // failure code.
        return code == Success ? UsageError : code;
    }
    return code;
}
