// identify --all: the full identification of the installation, as a table (with a bar on standard
// error while it runs, when that is a terminal: over the LAN it takes more than a minute).

#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "firmwarefiles.h"
#include "identification.h"
#include "identificationprogress.h"
#include "identificationtable.h"
#include "stderrprompter.h"
#include "tglobal.h"

namespace lumetra::cli {

namespace {

// A firmware file's version given on the command line; left as it is when the option is absent.
bool takeFileVersion(CliArguments& args, const QString& name, double& version)
{
    const QString text = args.takeValue(name);
    if (text.isEmpty())
        return true;
    bool ok = false;
    version = text.toDouble(&ok);
    if (!ok || version < 0)
        args.fail(QStringLiteral("%1 takes a version number such as 1.20").arg(name));
    return ok;
}

} // namespace

int runIdentifyAll(CliSession& session, CliArguments& args)
{
    // The newest firmware files of the data folder's "Driver" folder, unless versions are given.
    config::TGlobal global(session.dataFolder());
    maintenance::FindFirmwareFiles(global);
    maintenance::FileVersions files = maintenance::fileVersionsOf(global);
    takeFileVersion(args, QStringLiteral("--latest-power"), files.power);
    takeFileVersion(args, QStringLiteral("--latest-cpu"), files.cpu);
    takeFileVersion(args, QStringLiteral("--latest-led"), files.led);
    if (!args.finish())
        return session.usageFailed(args.error());
    StderrPrompter prompter(session.err());
    IdentificationProgress shown;
    maintenance::Identification identification(session.guard(), prompter, &shown);
    // --timeout replaces the identification's own reply time-out.
    identification.setIdTimeOut(session.operation(-1, maintenance::IdTimeOut).TimeOut);
    if (!identification.IdentificaExecute())
        return LinkError; // the prompter said why
    const maintenance::IdentificationResult& result = identification.result();
    for (const QString& line : maintenance::identificationTable(result.units, files))
        session.out() << line << Qt::endl;
    if (result.powerLabels[0].isEmpty()) {
        session.err() << NotAnswering << Qt::endl;
        return ReplyError;
    }
    return Success;
}

} // namespace lumetra::cli
