// text: one text line to the sign.

#include "clicommands.h"
#include "cliarguments.h"
#include "clisession.h"
#include "cp1252.h"

namespace lumetra::cli {

int RunText(CliSession& session, CliArguments& args)
{
    const int line = args.takeInt(QStringLiteral("--line"), -1, 0, 255);
    const bool blink = args.takeFlag(QStringLiteral("--blink"));
    const int brightness = args.takeInt(QStringLiteral("--brightness"), 3, 1, 3);
    const int height = args.takeInt(QStringLiteral("--height"), 1, 1, 2);
    const QString text = args.takePositional(QStringLiteral("TEXT"));
    if (line < 0)
        args.fail(QStringLiteral("--line is missing"));
    if (!args.finish())
        return session.usageFailed(args.error());
    device::TSA& sa = session.sa();
    device::LinkBracket<device::TSA> link(sa, session.operation(17, 2000));
    if (!link.opened())
        return session.linkFailed(link);
    sa.SendTextLine(device::ToCp1252(text), line, blink, brightness, height); // no answer is awaited
    return Success;
}

} // namespace lumetra::cli
