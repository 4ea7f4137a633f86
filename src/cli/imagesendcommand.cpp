// image send: a monochrome bitmap file straight to the graphic display.

#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "imagesender.h"
#include "stderrprompter.h"
#include "systemlayout.h"
#include "visfile.h"

namespace lumetra::cli {

// Refusals come in a fixed order before the sender is made: bad arguments, then a configuration
// that does not load, then a file that is not 1-bit.
int runImageSend(CliSession& session, CliArguments& args)
{
    const QString configPath = args.takeRequired(QStringLiteral("--config"));
    const bool reverse = args.takeFlag(QStringLiteral("--reverse"));
    const QString path = args.takePositional(QStringLiteral("FILE.bmp"));
    if (!args.finish())
        return session.usageFailed(args.error());
    config::SystemLayout layout;
    if (const int refused = session.loadConfiguration(configPath, layout); refused != Success)
        return refused;
    // Refused before anything is opened: a file that is no 1-bit picture.
    QImage picture;
    QString error;
    // readMonochrome may fail without saying why; an empty error then falls back to the message
    // naming the path.
    if (!graphics::ImageSender::readMonochrome(path, picture, error))
        return session.usageFailed(
            error.isEmpty() ? QStringLiteral("%1: Select a monochrome file (a 1-bit bitmap)").arg(path)
                            : error);
    StderrPrompter messages(session.err());
    graphics::ImageSender sender(session.guard(), messages);
    const bool sent = sender.sendBitmapFile(path, {layout.pixelWidth(), layout.pixelHeight()}, reverse);
    // The progress display is ended whether or not the bitmap went out, before the exit code is
    // chosen.
    session.progress().finish();
    if (sent)
        return Success;
    // Only a link failure gives LinkError; every other failure of the sender gives ReplyError.
    return sender.failure() == graphics::ImageSender::Failure::Link ? LinkError : ReplyError;
}

} // namespace lumetra::cli
