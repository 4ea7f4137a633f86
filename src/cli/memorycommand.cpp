// memory write: a file into a memory area of the units.

#include "clicommands.h"
#include "cliarguments.h"
#include "clisession.h"

#include <QFile>

namespace lumetra::cli {

int RunMemory(CliSession& session, CliArguments& args)
{
    const QString action = args.takePositional(QStringLiteral("write"));
    const int area = args.takeInt(QStringLiteral("--area"), -1, 0, 255);
    const int address = args.takeInt(QStringLiteral("--address"), -1, -1, 127);
    const QString path = args.takePositional(QStringLiteral("FILE"));
    if (action != QLatin1String("write"))
        args.fail(QStringLiteral("memory takes write"));
    if (area < 0)
        args.fail(QStringLiteral("--area is missing"));
    if (!args.finish())
        return session.usageFailed(args.error());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return session.usageFailed(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray stream = file.readAll();
    // Offsets and sizes travel in three bytes.
    if (stream.size() > 0xFFFFFF)
        return session.usageFailed(QStringLiteral("%1 is larger than a memory area (16 MiB)").arg(path));

    device::TSA& sa = session.sa();
    device::DisplayOperation link(session.guard(), session.operation(address, 2000));
    if (!link.opened())
        return session.linkFailed(link);
    const bool sent = sa.SendMemoryStream(stream, area);
    session.progress().finish();
    return sent ? Success : session.requestFailed();
}

} // namespace lumetra::cli
