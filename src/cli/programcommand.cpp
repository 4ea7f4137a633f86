// program send / build / show: a program of the images folder, built into its image, into a memory
// bank of the graphic display or into a file; one step's page shown on the display at once.

#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "programeffects.h"
#include "programfile.h"
#include "programimage.h"
#include "programsender.h"
#include "programstep.h"
#include "stderrprompter.h"
#include "stepshow.h"
#include "systemlayout.h"
#include "userfile.h"

#include <QDir>
#include <QFileInfo>

namespace lumetra::cli {

using programs::ProgramSender;

namespace {

// The images folder of the configuration's geometry in the data folder: Images_W_H.
QString imagesFolderOf(const CliSession& session, const config::SystemLayout& layout)
{
    return QDir(session.dataFolder())
        .filePath(QStringLiteral("Images_%1_%2").arg(layout.pixelWidth()).arg(layout.pixelHeight()));
}

// Builds the program file `file` of `folder` into the image a bank holds: Success, or the usage
// failure for a program that is missing, cannot be built or would not fit in a bank.
int buildImage(CliSession& session, const QString& folder, const QString& file,
               const config::SystemLayout& layout, QByteArray& image)
{
    const QString path = QDir(folder).filePath(file);
    // What stands there but is no file (a folder, a FIFO, a link to a device) is named by the reader.
    if (!QFileInfo::exists(path))
        return session.usageFailed(QStringLiteral("%1: File program doesn't exist!").arg(path));
    programs::ProgramImage builder(folder, layout);
    QString error;
    if (!builder.BuildProgramImage(file, image, error))
        return session.usageFailed(
            QStringLiteral("Error creating %1. Check files program. (%2)").arg(file, error));
    if (!ProgramSender::fitsInBank(image))
        return session.usageFailed(
            QStringLiteral("The size of the program is too long. (%1 bytes; a memory bank holds at most %2)")
                .arg(image.size())
                .arg(programs::ProgramImage::BankCapacity));
    return Success;
}

int Send(CliSession& session, CliArguments& args)
{
    const QString configPath = args.takeRequired(QStringLiteral("--config"));
    const std::optional<int> bank = args.takeRequiredInt(QStringLiteral("--bank"), 1, programs::ProgramRows);
    QString folder = args.takeValue(QStringLiteral("--folder"));
    const QString program = args.takePositional(QStringLiteral("NAME.prg"));
    if (!args.finish())
        return session.usageFailed(args.error());
    config::SystemLayout layout;
    if (const int refused = session.loadConfiguration(configPath, layout); refused != Success)
        return refused;
    // A name with a folder in front is taken from there.
    const QFileInfo given(program);
    if (folder.isEmpty())
        folder = program.contains(QLatin1Char('/')) ? given.absolutePath() : imagesFolderOf(session, layout);
    QString name = given.fileName();
    if (name.endsWith(QLatin1String(programs::ProgramFile::Extension), Qt::CaseInsensitive))
        name.chop(qsizetype(qstrlen(programs::ProgramFile::Extension)));
    const QString file = name + QLatin1String(programs::ProgramFile::Extension);

    // Refused before anything is opened: a program that is missing, cannot be built or would not fit.
    QByteArray image;
    if (const int refused = buildImage(session, folder, file, layout, image); refused != Success)
        return refused;

    if (QString problem; !session.configure(problem))
        return session.usageFailed(problem);
    StderrPrompter messages(session.err());
    ProgramSender sender(session.guard(), messages, folder, layout);
    sender.setSettings(
        session.operation(ProgramSender::BankAddress, ProgramSender::TimeOut, ProgramSender::Tries));
    sender.sendPrograms({{name, QString::number(*bank), true}});
    session.progress().finish();
    switch (sender.failure()) {
    case ProgramSender::Failure::None:
        return Success;
    case ProgramSender::Failure::Program:
        return UsageError;
    case ProgramSender::Failure::Busy:
    case ProgramSender::Failure::Link:
        return LinkError;
    case ProgramSender::Failure::Reply:
        break;
    }
    return session.replyFailed(CommunicationError, session.glmod());
}

// Builds a program into the image a bank holds and writes it to a file, as the sign would store it.
int runBuild(CliSession& session, CliArguments& args)
{
    const QString configPath = args.takeRequired(QStringLiteral("--config"));
    const QString out = args.takeRequired(QStringLiteral("--out"));
    const QString program = args.takePositional(QStringLiteral("PROGRAM.prg"));
    if (!args.finish())
        return session.usageFailed(args.error());
    // Refused before the build: what stands at the output may not be replaced ("-" prints the image).
    if (QString error;
        out != QLatin1String("-") && (!files::checkWritableTarget(out, error) ||
                                      !files::checkNotAnInput(out, {program, configPath}, error)))
        return session.usageFailed(error);
    config::SystemLayout layout;
    if (const int refused = session.loadConfiguration(configPath, layout); refused != Success)
        return refused;
    // The steps are looked up beside the program.
    const QFileInfo given(program);
    QByteArray image;
    if (const int refused = buildImage(session, given.absolutePath(), given.fileName(), layout, image);
        refused != Success)
        return refused;
    if (QString error; !files::writeUserFileOrStandardOutput(out, image, error))
        return session.usageFailed(error);
    return Success;
}

// "Send file": one step's page shown on the display at once.
int Show(CliSession& session, CliArguments& args)
{
    const QString configPath = args.takeRequired(QStringLiteral("--config"));
    programs::ProgramStep step;
    step.Time = args.takeInt(QStringLiteral("--time"), step.Time, 0, 0xFFFF);
    step.Effect =
        args.takeInt(QStringLiteral("--effect"), step.Effect, 0, int(programs::ProgramEffects.size()) - 1);
    step.Speed = args.takeInt(QStringLiteral("--speed"), step.Speed, 1, 9);
    const QString cancel = args.takeValue(QStringLiteral("--cancel"), QStringLiteral("no"));
    const int brightness = args.takeInt(QStringLiteral("--brightness"), 3, 1, 3);
    const QString path = args.takePositional(QStringLiteral("STEPFILE"));
    // A missing option is told before what the given ones hold.
    args.checkRequired();
    if (cancel != QLatin1String("yes") && cancel != QLatin1String("no"))
        args.fail(QStringLiteral("--cancel takes yes or no"));
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".txt")) && !path.endsWith(QLatin1String(".bmp")))
        args.fail(QStringLiteral("%1: a step shows a text page (.txt) or an image page (.bmp)").arg(path));
    else if (!path.isEmpty() && !QFileInfo::exists(path))
        args.fail(QStringLiteral("%1 does not exist").arg(path));
    if (!args.finish())
        return session.usageFailed(args.error());
    step.CancelPrevious = cancel == QLatin1String("yes");
    step.FileName = QFileInfo(path).fileName();
    config::SystemLayout layout;
    if (const int refused = session.loadConfiguration(configPath, layout); refused != Success)
        return refused;
    if (QString problem; !session.configure(problem))
        return session.usageFailed(problem);
    StderrPrompter messages(session.err());
    programs::StepShow show(session.guard(), session.clock(), layout, messages);
    show.textSettings.brightness = brightness;
    show.Show(path, step);
    session.progress().finish();
    switch (show.failure()) {
    case programs::StepShow::Failure::None:
        return Success;
    case programs::StepShow::Failure::File:
        return session.usageFailed(QStringLiteral("%1 holds no text page").arg(path));
    case programs::StepShow::Failure::Picture:
        return UsageError;
    case programs::StepShow::Failure::Busy:
    case programs::StepShow::Failure::Link:
        return LinkError;
    case programs::StepShow::Failure::Reply:
        break;
    }
    return ReplyError; // the message went out already
}

} // namespace

int runProgram(CliSession& session, CliArguments& args)
{
    const QString action = args.takePositional(QStringLiteral("send, build or show"));
    if (action == QLatin1String("send"))
        return Send(session, args);
    if (action == QLatin1String("build"))
        return runBuild(session, args);
    if (action == QLatin1String("show"))
        return Show(session, args);
    return session.usageFailed(QStringLiteral("program takes send, build or show"));
}

} // namespace lumetra::cli
