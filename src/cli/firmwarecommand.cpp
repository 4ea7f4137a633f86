// firmware image: a firmware file (Motorola S-records) converted into the image a unit's boot
// loader is given, written to a file; firmware update: that image written into the units.

#include "clicommands.h"
#include "cliarguments.h"
#include "clisession.h"
#include "firmwarekind.h"
#include "firmwareupdate.h"
#include "kindupdate.h"
#include "operationguard.h"
#include "srecordimage.h"
#include "systemimage.h"
#include "srecordreader.h"
#include "tsa.h"

#include <QSaveFile>

namespace lumetra::cli {

namespace {

int Image(CliSession& session, CliArguments& args)
{
    const QString kindName = args.takeValue(QStringLiteral("--kind"));
    const QString out = args.takeValue(QStringLiteral("--out"));
    const QString file = args.takePositional(QStringLiteral("FILE"));
    const std::optional<maintenance::FirmwareKind> kind = maintenance::KindNamed(kindName);
    if (kindName.isEmpty())
        args.fail(QStringLiteral("--kind is missing"));
    else if (!kind)
        args.fail(QStringLiteral("--kind takes power, cpu or led"));
    if (out.isEmpty())
        args.fail(QStringLiteral("--out is missing"));
    if (!args.finish())
        return session.usageFailed(args.error());
    QByteArray image;
    QString error;
    if (!maintenance::LoadFirmwareImage(file, *kind, image, error))
        return session.usageFailed(error);
    QSaveFile saved(out);
    if (!saved.open(QIODevice::WriteOnly) || saved.write(image) != image.size() || !saved.commit())
        return session.usageFailed(QStringLiteral("cannot write %1: %2").arg(out, saved.errorString()));
    const maintenance::FirmwareFormat& format = maintenance::FormatOf(*kind);
    const auto start = format.startAddress;
    session.out() << QStringLiteral("%1: %2 bytes, addresses %3..%4; %5 \"%6\"")
                         .arg(out)
                         .arg(image.size())
                         .arg(maintenance::SRecordReader::Hex(start, 4),
                              maintenance::SRecordReader::Hex(start + quint32(image.size()) - 1, 4),
                              maintenance::FindInStream(image, format.family) ? QStringLiteral("holds")
                                                                              : QStringLiteral("does not hold"),
                              QLatin1String(format.family))
                  << Qt::endl;
    return Success;
}

// Writes a firmware file into every unit of its kind through their boot loaders, as the System
// check page's update buttons do.
int Update(CliSession& session, CliArguments& args)
{
    const QString kindName = args.takeValue(QStringLiteral("--kind"));
    const bool wake = args.takeFlag(QStringLiteral("--wake"));
    const QString moduleText = args.takeValue(QStringLiteral("--module"));
    const QString file = args.takePositional(QStringLiteral("FILE"));
    const std::optional<maintenance::FirmwareKind> kind = maintenance::KindNamed(kindName);
    if (kindName.isEmpty())
        args.fail(QStringLiteral("--kind is missing"));
    else if (!kind)
        args.fail(QStringLiteral("--kind takes power, cpu or led"));
    int module = 0;
    if (!moduleText.isEmpty()) {
        bool ok = false;
        module = moduleText.toInt(&ok);
        if (!ok || module < 1 || module > maintenance::LedPerDisplay || kind != maintenance::FirmwareKind::Led)
            args.fail(QStringLiteral("--module takes an LED module 1..6, with --kind led"));
    }
    if (!args.finish())
        return session.usageFailed(args.error());
    // Refused before the link opens: a file that is no firmware of the kind.
    QByteArray image;
    QString error;
    if (!maintenance::LoadFirmwareImage(file, *kind, image, error))
        return session.usageFailed(error + QStringLiteral(" (Select the correct file)"));
    if (QString problem; !session.configure(problem))
        return session.usageFailed(problem);
    const maintenance::UpdateSettings settings = maintenance::UpdateSettingsOf(*kind);
    device::DisplayOperation link(session.guard(), session.operation(1, settings.timeOut, 1));
    if (!link.opened())
        return session.linkFailed(link);
    maintenance::FirmwareUpdate update(session.sa(), session.clock());
    if (module > 0)
        update.setModule(char('0' + module));
    const bool done = *kind == maintenance::FirmwareKind::Led ? update.UpdateLedImage(image, wake)
                                                               : update.UpdateBoardImage(image, *kind == maintenance::FirmwareKind::Power);
    session.progress().finish();
    if (done)
        return Success;
    if (session.sa().ErrorCode == maintenance::FirmwareUpdate::WrongFile)
        return session.usageFailed(update.error() + QStringLiteral(" (Select the correct file)"));
    return session.replyFailed(QString::fromLatin1(settings.failure), session.sa());
}

} // namespace

int RunFirmware(CliSession& session, CliArguments& args)
{
    const QString action = args.takePositional(QStringLiteral("image or update"));
    if (action == QLatin1String("image"))
        return Image(session, args);
    if (action == QLatin1String("update"))
        return Update(session, args);
    return session.usageFailed(QStringLiteral("firmware takes image or update"));
}

} // namespace lumetra::cli
