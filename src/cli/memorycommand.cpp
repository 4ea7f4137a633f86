// memory write: a file into a memory area of the units.

#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"

#include "userfile.h"

namespace lumetra::cli {

int runMemory(CliSession& session, CliArguments& args)
{
    const QString action = args.takePositional(QStringLiteral("write"));
    // The sign's memory areas are numbered 0..7 (images 0 and 2, the names image 7).
    const std::optional<int> area = args.takeRequiredInt(QStringLiteral("--area"), 0, 7);
    const int address = args.takeInt(QStringLiteral("--address"), -1, -1, 127);
    const QString path = args.takePositional(QStringLiteral("FILE"));
    if (action != QLatin1String("write"))
        args.fail(QStringLiteral("memory takes write"));
    if (!args.finish())
        return session.usageFailed(args.error());
    // Offsets and sizes travel in three bytes: a memory area holds at most 16 MiB. An empty file
    // would erase the area on every unit and write nothing into it.
    QByteArray stream;
    if (const int refused = session.readFileToSend(path, stream, 0xFFFFFF); refused != Success)
        return refused;

    device::TSA& sa = session.sa();
    device::DisplayOperation link(session.guard(), session.operation(address, 2000));
    if (!link.opened())
        return session.linkFailed(link);
    const bool sent = sa.SendMemoryStream(stream, *area);
    session.progress().finish();
    return sent ? Success : session.requestFailed();
}

} // namespace lumetra::cli
