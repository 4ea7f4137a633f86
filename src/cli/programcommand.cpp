// program send: a program of the images folder, built into its image, into a memory bank of the
// graphic display.

#include "clicommands.h"
#include "cliarguments.h"
#include "clisession.h"
#include "programfile.h"
#include "programimage.h"
#include "programsender.h"
#include "stderrprompter.h"
#include "systemlayout.h"

#include <QDir>
#include <QFileInfo>

namespace lumetra::cli {

using programs::ProgramSender;

namespace {

// The images folder of the configuration's geometry in the data folder: Images_W_H.
QString ImagesFolderOf(const CliSession& session, const config::SystemLayout& layout)
{
    return QDir(session.dataFolder()).filePath(QStringLiteral("Images_%1_%2").arg(layout.pixelWidth()).arg(layout.pixelHeight()));
}

int Send(CliSession& session, CliArguments& args)
{
    const QString configPath = args.takeValue(QStringLiteral("--config"));
    const int bank = args.takeInt(QStringLiteral("--bank"), 0, 1, programs::ProgramRows);
    QString folder = args.takeValue(QStringLiteral("--folder"));
    const QString program = args.takePositional(QStringLiteral("NAME.prg"));
    if (configPath.isEmpty())
        args.fail(QStringLiteral("--config is missing"));
    if (bank == 0)
        args.fail(QStringLiteral("--bank is missing"));
    if (!args.finish())
        return session.usageFailed(args.error());
    config::SystemLayout layout;
    if (const int refused = session.loadConfiguration(configPath, layout); refused != Success)
        return refused;
    // A name with a folder in front is taken from there.
    const QFileInfo given(program);
    if (folder.isEmpty())
        folder = program.contains(QLatin1Char('/')) ? given.absolutePath() : ImagesFolderOf(session, layout);
    QString name = given.fileName();
    if (name.endsWith(QLatin1String(programs::ProgramFile::Extension), Qt::CaseInsensitive))
        name.chop(qsizetype(qstrlen(programs::ProgramFile::Extension)));
    const QString file = name + QLatin1String(programs::ProgramFile::Extension);

    // Refused before anything is opened: a program that is missing, cannot be built or would not fit.
    if (!QFileInfo(QDir(folder).filePath(file)).isFile())
        return session.usageFailed(QStringLiteral("%1: File program doesn't exist!").arg(QDir(folder).filePath(file)));
    programs::ProgramImage builder(folder, layout);
    QByteArray image;
    QString error;
    if (!builder.BuildProgramImage(file, image, error))
        return session.usageFailed(QStringLiteral("Error creating %1. Check files program. (%2)").arg(file, error));
    if (!ProgramSender::FitsInBank(image))
        return session.usageFailed(QStringLiteral("The size of the program is too long. (%1 bytes; a memory bank holds at most %2)")
                                       .arg(image.size())
                                       .arg(programs::ProgramImage::BankCapacity));

    if (QString problem; !session.configure(problem))
        return session.usageFailed(problem);
    StderrPrompter messages(session.err());
    ProgramSender sender(session.guard(), messages, folder, layout);
    sender.setSettings(session.operation(ProgramSender::BankAddress, ProgramSender::TimeOut, ProgramSender::Tries));
    sender.SendPrograms({{name, QString::number(bank), true}});
    session.progress().finish();
    switch (sender.failure()) {
    case ProgramSender::Failure::None: return Success;
    case ProgramSender::Failure::Program: return UsageError;
    case ProgramSender::Failure::Busy:
    case ProgramSender::Failure::Link: return LinkError;
    case ProgramSender::Failure::Reply: break;
    }
    return session.replyFailed(CommunicationError, session.glmod().ErrorCode);
}

} // namespace

int RunProgram(CliSession& session, CliArguments& args)
{
    const QString action = args.takePositional(QStringLiteral("send"));
    if (action == QLatin1String("send"))
        return Send(session, args);
    return session.usageFailed(QStringLiteral("program takes send"));
}

} // namespace lumetra::cli
