// text: one text line, or a whole text page, to the sign.

#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "cp1252.h"
#include "numberset.h"
#include "stderrprompter.h"
#include "systemlayout.h"
#include "textsender.h"
#include "userfile.h"
#include "visfile.h"
#include "windowstate.h"

namespace lumetra::cli {

namespace {

// A whole text page: every used cell of the layout, as the "All" and "Send not empty lines" buttons send it.
int sendPage(CliSession& session, const QString& pagePath, const QString& configPath, bool notEmpty,
             int brightness)
{
    // An empty page would clear every cell.
    QByteArray bytes;
    // A refusal code from readFileToSend is passed on unchanged as the command's exit code.
    if (const int refused = session.readFileToSend(pagePath, bytes); refused != Success)
        return refused;
    text::TextPage page;
    bool replaced = false;
    // `replaced` tells whether characters were swapped for '?' while loading.
    if (!page.loadFileData(bytes, &replaced))
        return session.usageFailed(QStringLiteral("%1 is not a text page").arg(pagePath));
    // Only a note: the page is still sent with the '?' in place.
    if (replaced)
        session.err() << "note: " << pagePath
                      << " holds characters the sign cannot show; they are sent as '?'" << Qt::endl;
    config::SystemLayout layout;
    if (const int refused = session.loadConfiguration(configPath, layout); refused != Success)
        return refused;
    device::WindowState state;
    StderrPrompter messages(session.err());
    // The sender keeps the layout, page, state and prompter given here; all are locals of this
    // function, so they outlive it.
    text::TextSender sender(session.guard(), session.clock(), layout, page, state, messages);
    // Set after construction and before sendCells, which sends with it.
    sender.settings.brightness = brightness;
    // sendCells(notEmpty) decides between every used cell and the non-empty lines only; a failed
    // send is reported as a link error.
    return sender.sendCells(notEmpty) ? Success : LinkError;
}

} // namespace

int runText(CliSession& session, CliArguments& args)
{
    // A non-empty --page switches to the page form; the --line form's options are not taken on
    // that path.
    const QString pagePath = args.takeValue(QStringLiteral("--page"));
    if (!pagePath.isEmpty()) {
        const QString configPath = args.takeRequired(QStringLiteral("--config"));
        const bool notEmpty = args.takeFlag(QStringLiteral("--not-empty"));
        // Brightness 1..3, 3 when not given; the same range is used in the line form.
        const int brightness = args.takeInt(QStringLiteral("--brightness"), 3, 1, 3);
        if (!args.finish())
            return session.usageFailed(args.error());
        return sendPage(session, pagePath, configPath, notEmpty, brightness);
    }
    const std::optional<int> line = args.takeRequiredInt(QStringLiteral("--line"), device::textLineNumbers());
    const bool blink = args.takeFlag(QStringLiteral("--blink"));
    const int brightness = args.takeInt(QStringLiteral("--brightness"), 3, 1, 3);
    // Line height 1 or 2, 1 when not given.
    const int height = args.takeInt(QStringLiteral("--height"), 1, 1, 2);
    const QString text = args.takePositional(QStringLiteral("TEXT"));
    if (!args.finish())
        return session.usageFailed(args.error());
    device::TSA& sa = session.sa();
    device::DisplayOperation link(session.guard(), session.operation(17, 2000));
    if (!link.opened())
        return session.linkFailed(link);
    // The text is converted to CP-1252 before sending; Success only means the line was sent.
    sa.SendTextLine(device::toCp1252(text), *line, blink, brightness, height); // no answer is awaited
    return Success;
}

} // namespace lumetra::cli
