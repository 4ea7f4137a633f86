// firmware image: a firmware file (Motorola S-records) converted into the image a unit's boot
// loader is given, written to a file; firmware update: that image written into the units.

#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "firmwarekind.h"
#include "firmwareupdate.h"
#include "identification.h"
#include "identificationprogress.h"
#include "interactiveupdate.h"
#include "interruptwatch.h"
#include "operationguard.h"
#include "srecordimage.h"
#include "srecordreader.h"
#include "stderrprompter.h"
#include "systemimage.h"
#include "tsa.h"
#include "userfile.h"

namespace lumetra::cli {

namespace {

int Image(CliSession& session, CliArguments& args)
{
    const QString kindName = args.takeRequired(QStringLiteral("--kind"));
    const QString out = args.takeRequired(QStringLiteral("--out"));
    const QString file = args.takePositional(QStringLiteral("FILE"));
    const std::optional<maintenance::FirmwareKind> kind = maintenance::kindNamed(kindName);
    if (!kindName.isEmpty() && !kind)
        args.fail(QStringLiteral("--kind takes power, cpu or led"));
    if (!args.finish())
        return session.usageFailed(args.error());
    QByteArray image;
    QString error;
    if (!files::checkNotAnInput(out, {file}, error))
        return session.usageFailed(error);
    if (!maintenance::loadFirmwareImage(file, *kind, image, error) ||
        !files::writeUserFile(out, image, error))
        return session.usageFailed(error);
    const maintenance::FirmwareFormat& format = maintenance::formatOf(*kind);
    const auto start = format.startAddress;
    session.out() << QStringLiteral("%1: %2 bytes, addresses %3..%4; %5 \"%6\"")
                         .arg(out)
                         .arg(image.size())
                         .arg(maintenance::SRecordReader::hex(start, 4),
                              maintenance::SRecordReader::hex(start + quint32(image.size()) - 1, 4),
                              maintenance::FindInStream(image, format.family)
                                  ? QStringLiteral("holds")
                                  : QStringLiteral("does not hold"),
                              QLatin1String(format.family))
                  << Qt::endl;
    return Success;
}

// Writes a firmware file into every unit of its kind through their boot loaders, as the System
// check page's update buttons do: the units identified before and after, released however the
// writing ends (Ctrl+C stops it at the next write), and every unit that did not take the firmware
// named.
int runUpdate(CliSession& session, CliArguments& args)
{
    const QString kindName = args.takeRequired(QStringLiteral("--kind"));
    const bool wake = args.takeFlag(QStringLiteral("--wake"));
    const QString moduleText = args.takeValue(QStringLiteral("--module"));
    const QString file = args.takePositional(QStringLiteral("FILE"));
    const std::optional<maintenance::FirmwareKind> kind = maintenance::kindNamed(kindName);
    if (!kindName.isEmpty() && !kind)
        args.fail(QStringLiteral("--kind takes power, cpu or led"));
    // A missing --kind is told before what --module asks of it.
    args.checkRequired();
    int module = 0;
    if (!moduleText.isEmpty()) {
        const std::optional<int> number =
            CliArguments::wholeNumber(moduleText, 1, maintenance::LedPerDisplay);
        if (!number || kind != maintenance::FirmwareKind::Led)
            args.fail(QStringLiteral("--module takes an LED module 1..6, with --kind led"));
        module = number.value_or(0);
    }
    if (!args.finish())
        return session.usageFailed(args.error());
    // Refused before the link opens: a file that is no firmware of the kind.
    QByteArray image;
    QString error;
    if (!maintenance::FirmwareUpdate::LoadImage(file, *kind, image, error))
        return session.usageFailed(error + QStringLiteral(" (Select the correct file)"));
    if (QString problem; !session.configure(problem))
        return session.usageFailed(problem);
    StderrPrompter prompter(session.err());
    IdentificationProgress shown;
    maintenance::Identification identification(session.guard(), prompter, &shown);
    identification.setIdTimeOut(session.operation(-1, maintenance::IdTimeOut).TimeOut);
    maintenance::InteractiveUpdate update(session.guard(), session.clock(), prompter, identification);
    update.setModule(char('0' + module));
    const InterruptWatch interrupt([&session] {
        session.err() << "Stopping at the next write ..." << Qt::endl;
        session.sa().AbortRequested = true;
    });
    const maintenance::InteractiveUpdate::Outcome outcome = update.run(*kind, file, image, wake);
    session.progress().finish();
    switch (outcome) {
    case maintenance::InteractiveUpdate::Outcome::NotStarted:
        return LinkError; // the prompter said why
    case maintenance::InteractiveUpdate::Outcome::Failed:
        return session.replyFailed(update.error(), session.sa());
    case maintenance::InteractiveUpdate::Outcome::Stopped:
        session.err() << "Update stopped; every unit was released." << Qt::endl;
        return ReplyError;
    case maintenance::InteractiveUpdate::Outcome::NotTaken:
        session.err() << update.report(*kind, file, image) << Qt::endl;
        return ReplyError;
    case maintenance::InteractiveUpdate::Outcome::Done:
        break;
    }
    session.out() << update.report(*kind, file, image) << Qt::endl;
    return Success;
}

} // namespace

int runFirmware(CliSession& session, CliArguments& args)
{
    const QString action = args.takePositional(QStringLiteral("image or update"));
    if (action == QLatin1String("image"))
        return Image(session, args);
    if (action == QLatin1String("update"))
        return runUpdate(session, args);
    return session.usageFailed(QStringLiteral("firmware takes image or update"));
}

} // namespace lumetra::cli
