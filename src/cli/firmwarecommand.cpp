// firmware image: a firmware file (Motorola S-records) converted into the image a unit's boot
// loader is given, written to a file.

#include "clicommands.h"
#include "cliarguments.h"
#include "clisession.h"
#include "firmwarekind.h"
#include "srecordimage.h"
#include "srecordreader.h"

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

} // namespace

int RunFirmware(CliSession& session, CliArguments& args)
{
    const QString action = args.takePositional(QStringLiteral("image"));
    if (action == QLatin1String("image"))
        return Image(session, args);
    return session.usageFailed(QStringLiteral("firmware takes image"));
}

} // namespace lumetra::cli
