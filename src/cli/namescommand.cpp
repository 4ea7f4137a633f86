// names: the competitors' names file built from a spreadsheet, sent to the sign, stored in its
// names bank, read back, kept in step with the spreadsheet, and saved as a spreadsheet.

#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "interruptwatch.h"
#include "stderrprompter.h"

#include "ledfont.h"
#include "namesbuild.h"
#include "namescheck.h"
#include "namessender.h"
#include "namessync.h"
#include "operationguard.h"
#include "userfile.h"
#include "xlswriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

namespace lumetra::cli {

using timing::NamesBuild;
using timing::NamesSender;
using timing::NamesSettings;

namespace {

// The spreadsheet and how it is read, from the options; BadColumn fails the arguments.
NamesSettings takeSettings(CliArguments& args)
{
    NamesSettings s;
    // An absent option keeps the fallback; a given one goes through columnOf, and a failure is
    // recorded in args while the column is still returned.
    const auto column = [&args](const char* option, int fallback, bool noneAllowed) {
        const QString name = QString::fromLatin1(option);
        const QString given = args.takeValue(name);
        if (given.isEmpty())
            return fallback;
        const int column = NamesSettings::columnOf(given);
        // Every caller here passes noneAllowed true, so in practice only BadColumn fails the
        // arguments.
        if (column == NamesSettings::BadColumn || (column == NamesSettings::NoColumn && !noneAllowed))
            args.fail(QStringLiteral("%1 takes a column letter A..Z%2")
                          .arg(name, noneAllowed ? QStringLiteral(" or -") : QString()));
        return column;
    };
    s.numberColumn = column("--number-col", 0, true);
    s.nameColumn = column("--name-col", 1, true);
    s.lastNameColumn = column("--surname-col", 2, true);
    // Without --to the rows run to MaxRow; both bounds start at 1.
    s.fromRow = args.takeInt(QStringLiteral("--from"), 1, 1, NamesSettings::MaxRow);
    s.toRow = args.takeInt(QStringLiteral("--to"), NamesSettings::MaxRow, 1, NamesSettings::MaxRow);
    // The name comes first unless --surname-first is given.
    s.nameFirst = !args.takeFlag(QStringLiteral("--surname-first"));
    // Defaults to centre, and both the "centre" and "center" spellings are accepted; any other
    // word fails the arguments.
    const QString align = args.takeValue(QStringLiteral("--align"), QStringLiteral("centre"));
    if (align == QLatin1String("left"))
        s.alignment = NamesSettings::Left;
    else if (align == QLatin1String("right"))
        s.alignment = NamesSettings::Right;
    else if (align == QLatin1String("centre") || align == QLatin1String("center"))
        s.alignment = NamesSettings::Centre;
    else
        args.fail(QStringLiteral("--align takes left, centre or right"));
    // The number column may be none, but at least one of the two name columns must be a real one.
    if (s.nameColumn == NamesSettings::NoColumn && s.lastNameColumn == NamesSettings::NoColumn)
        args.fail(QStringLiteral("--name-col and --surname-col cannot both be -"));
    return s;
}

// Tells what the reader skipped, the names cut or met twice, and what the display cannot show.
void tellBuild(CliSession& session, const NamesBuild& build, bool strict)
{
    // Skipped rows and notices are always notes; lines the display cannot show are errors under
    // --strict and warnings otherwise.
    for (const QString& line : build.skipped + build.notices)
        session.err() << "note: " << line << Qt::endl;
    for (const QString& line : build.unshowable)
        session.err() << (strict ? "error: " : "warning: ") << line << Qt::endl;
}

// Why a spreadsheet that was read gives no names file.
QString noNames(const NamesSettings& settings)
{
    // Without a number column the message names the row range; with one it names the column letter
    // and the range 1..MaxNumber.
    const QString where = settings.numberColumn == NamesSettings::NoColumn
                              ? QStringLiteral("in rows %1 to %2").arg(settings.fromRow).arg(settings.toRow)
                              : QStringLiteral("with a number from 1 to %1 in column %2")
                                    .arg(timing::NamesList::MaxNumber)
                                    .arg(NamesSettings::columnLetter(settings.numberColumn));
    return QStringLiteral("Error loading file: %1 holds no names %2").arg(settings.sheetFile, where);
}

// Builds the names and tells what the display would not show; UsageError when the spreadsheet
// cannot be read, holds no competitor, or (with --strict) holds what the display cannot show.
int runBuild(CliSession& session, const NamesSettings& settings, bool strict, NamesBuild& build)
{
    // The display's font comes from the data folder; the build needs it to tell which lines cannot
    // be shown.
    const ledfont::LedFont font = ledfont::LedFont::fromDataFolder(session.dataFolder());
    build = NamesBuild::fromSettings(settings, font);
    // Order matters: an unreadable spreadsheet is refused first, then (with --strict) unshowable
    // lines, then an empty image.
    if (!build.read)
        return session.usageFailed(build.error);
    tellBuild(session, build, strict);
    // The message carries the count of unshowable lines and says that nothing was written or sent.
    if (strict && !build.unshowable.isEmpty())
        return session.usageFailed(timing::unshowableCount(build.unshowable.size()) +
                                   QStringLiteral("; nothing was written or sent"));
    // A spreadsheet that was read but yields an empty image has nothing to send.
    if (build.image.isEmpty())
        return session.usageFailed(noNames(settings));
    return Success;
}

// The options of every action that reads a spreadsheet, and the spreadsheet.
struct SheetCommand {
    NamesSettings settings;
    // False unless --strict is given.
    bool strict = false;
};

SheetCommand takeSheetCommand(CliArguments& args)
{
    // Shared by build, send, load and sync, so each of them takes the same spreadsheet options.
    SheetCommand c;
    c.settings = takeSettings(args);
    c.strict = args.takeFlag(QStringLiteral("--strict"));
    return c;
}

// Maps the sender's failure to an exit code after ending the progress display; Busy and Link both
// give LinkError, and Reply falls out of the switch to ReplyError.
int finished(CliSession& session, const NamesSender& sender)
{
    session.progress().finish();
    switch (sender.failure()) {
    case NamesSender::Failure::None:
        return Success;
    case NamesSender::Failure::Busy:
    case NamesSender::Failure::Link:
        return LinkError;
    case NamesSender::Failure::Reply:
        break;
    }
    return ReplyError;
}

int buildFile(CliSession& session, CliArguments& args)
{
    SheetCommand c = takeSheetCommand(args);
    const QString out = args.takeRequired(QStringLiteral("--out"));
    c.settings.sheetFile = args.takePositional(QStringLiteral("SHEET"));
    if (!args.finish())
        return session.usageFailed(args.error());
    // Said before the spreadsheet is read: a FIFO or a device is never written.
    if (QString error;
        out != QLatin1String("-") && (!files::checkWritableTarget(out, error) ||
                                      !files::checkNotAnInput(out, {c.settings.sheetFile}, error)))
        return session.usageFailed(error);
    // The spreadsheet is read only after the output target has passed its checks; "-" skips them
    // because the image goes to standard output.
    NamesBuild build;
    if (const int refused = runBuild(session, c.settings, c.strict, build); refused != Success)
        return refused;
    // "-" prints the image itself.
    if (QString error; !files::writeUserFileOrStandardOutput(out, build.image, error))
        return session.usageFailed(error);
    // The summary is printed only for a file, so "-" leaves the image bytes alone on standard
    // output.
    if (out != QLatin1String("-"))
        session.out() << QDir::toNativeSeparators(out) << ": " << build.entries.size() << " competitors, "
                      << build.image.size() << " bytes" << Qt::endl;
    return Success;
}

// asProgramFile chooses between loading the names as a program file into the names bank and
// sending them to the memory area.
int Send(CliSession& session, CliArguments& args, bool asProgramFile)
{
    SheetCommand c = takeSheetCommand(args);
    c.settings.sheetFile = args.takePositional(QStringLiteral("SHEET"));
    if (!args.finish())
        return session.usageFailed(args.error());
    NamesBuild build;
    if (const int refused = runBuild(session, c.settings, c.strict, build); refused != Success)
        return refused;
    // The connection is settled only after the build, so a bad spreadsheet is refused before any
    // link is opened.
    if (QString problem; !session.configure(problem))
        return session.usageFailed(problem);
    // The note about the program name is printed only for load.
    if (const QString note = timing::namesProgramNameNote(c.settings.sheetFile);
        asProgramFile && !note.isEmpty())
        session.err() << "note: " << note << Qt::endl;
    StderrPrompter messages(session.err());
    NamesSender sender(session.guard(), messages);
    // The sender's own address, time-out and tries, which --timeout and --retries replace.
    sender.setSettings(session.operation(NamesSender::Address, NamesSender::TimeOut, NamesSender::Tries));
    const bool sent = asProgramFile ? sender.loadNamesFile(build.image, c.settings.sheetFile)
                                    : sender.SendNamesFile(build.image);
    // Busy and link failures return as they are; a reply failure is reported against glmod for
    // load and against sa for send.
    if (const int failed = finished(session, sender); failed != Success)
        return failed != ReplyError ? failed
               : asProgramFile      ? session.replyFailed(CommunicationError, session.glmod())
                                    : session.replyFailed(CommunicationError, session.sa());
    if (sent)
        session.out() << build.entries.size() << " competitors sent "
                      << (asProgramFile ? QStringLiteral("as %1 to bank %2")
                                              .arg(timing::namesProgramName(c.settings.sheetFile))
                                              .arg(NamesSender::NamesBank)
                                        : QStringLiteral("to memory area %1").arg(NamesSender::NamesArea))
                      << Qt::endl;
    return Success;
}

int Read(CliSession& session, CliArguments& args)
{
    const QString out = args.takeValue(QStringLiteral("--out"));
    if (!args.finish())
        return session.usageFailed(args.error());
    // "--out -" sends the image to standard output, which moves the listing to standard error.
    const bool imageToOutput = out == QLatin1String("-");
    // Said before the sign is asked: a FIFO or a device is never written.
    if (QString error; !out.isEmpty() && !imageToOutput && !files::checkWritableTarget(out, error))
        return session.usageFailed(error);
    if (QString problem; !session.configure(problem))
        return session.usageFailed(problem);
    StderrPrompter messages(session.err());
    NamesSender sender(session.guard(), messages);
    sender.setSettings(session.operation(NamesSender::Address, NamesSender::TimeOut, NamesSender::Tries));
    timing::StoredNamesFile stored;
    sender.readNamesFile(stored);
    // A reply failure is reported against glmod; busy and link failures return as they are.
    if (const int failed = finished(session, sender); failed != Success)
        return failed == ReplyError ? session.replyFailed(CommunicationError, session.glmod()) : failed;
    // An empty file name means the bank holds no names file; that is told on standard output and
    // ends with ReplyError.
    if (stored.fileName.isEmpty()) {
        session.out() << "bank " << NamesSender::NamesBank << " holds no names file" << Qt::endl;
        return ReplyError;
    }
    const QList<timing::NameEntry> entries = timing::NamesList::fromImage(stored.image);
    // With "--out -" standard output carries the image alone, and the list goes to standard error.
    QTextStream& listing = imageToOutput ? session.err() : session.out();
    listing << stored.fileName << "  " << stored.info << "  " << entries.size() << " competitors" << Qt::endl;
    for (const timing::NameEntry& entry : entries)
        listing << QStringLiteral("%1").arg(entry.number, 3) << " [" << entry.text << "]" << Qt::endl;
    // The image is written only after the listing, and only when --out was given.
    if (QString error; !out.isEmpty() && !files::writeUserFileOrStandardOutput(out, stored.image, error))
        return session.usageFailed(error);
    return Success;
}

// sync: the names sent again whenever the spreadsheet changes, checked every second, until Ctrl+C.
int runSync(CliSession& session, CliArguments& args)
{
    SheetCommand c = takeSheetCommand(args);
    c.settings.sheetFile = args.takePositional(QStringLiteral("SHEET"));
    if (!args.finish())
        return session.usageFailed(args.error());
    // The font is loaded once and used both by the first check and by every rebuild of the sync.
    const ledfont::LedFont font = ledfont::LedFont::fromDataFolder(session.dataFolder());
    // A spreadsheet that cannot be read or holds no competitor at the start is a mistake in the
    // command, told at once; later, while timing staff save it, such a moment only waits.
    if (const NamesBuild first = NamesBuild::fromSettings(c.settings, font); !first.read)
        return session.usageFailed(first.error);
    else if (first.image.isEmpty())
        return session.usageFailed(noNames(c.settings));
    if (QString problem; !session.configure(problem))
        return session.usageFailed(problem);
    timing::NamesSync sync(session.guard(), session.clock(), font);
    sync.setSettings(session.operation(NamesSender::Address, NamesSender::TimeOut, NamesSender::Tries));
    sync.strict = c.strict;
    // The settings are handed out through a lambda on each build; c lives as long as the loop,
    // which runs inside this function.
    sync.settings = [&c] { return c.settings; };
    // strict is copied into the lambda, so later builds report under the same rule as the first.
    sync.built = [&session, strict = c.strict](const NamesBuild& build) {
        if (!build.read)
            session.err() << build.error << Qt::endl;
        tellBuild(session, build, strict);
    };
    sync.statusChanged = [&session](timing::NamesSync::Status status) {
        session.out() << QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) << "  "
                      << timing::NamesSync::statusText(status) << Qt::endl;
    };
    sync.CHSincroClick(true);
    QEventLoop loop;
    // Ctrl+C only quits the loop; the watch is made after the loop and destroyed before it.
    const InterruptWatch interrupt([&loop] { loop.quit(); });
    QTimer tick;
    tick.setInterval(timing::NamesSync::TickMs);
    // Each tick of TickMs calls Step from the loop's thread.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&sync] { sync.Step(); });
    tick.start();
    // One step at once, so the first check does not wait for the first tick.
    sync.Step();
    loop.exec();
    // The exit code reflects the status when Ctrl+C came: Success only if the last status was
    // Sent.
    return sync.status() == timing::NamesSync::Status::Sent ? Success : ReplyError;
}

// save: a names image written as a spreadsheet, a competitor a row: number, text.
int Save(CliSession& session, CliArguments& args)
{
    const QString imagePath = args.takeRequired(QStringLiteral("--from-image"));
    QString out = args.takePositional(QStringLiteral("SHEET.xls"));
    if (!args.finish())
        return session.usageFailed(args.error());
    // The extension is checked before any file is read.
    if (!out.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return session.usageFailed(QStringLiteral("%1: the names are saved as a .xls spreadsheet").arg(out));
    QByteArray image;
    QString error;
    // Refuses an output that is the image being read, so the input is never overwritten.
    if (!files::checkNotAnInput(out, {imagePath}, error))
        return session.usageFailed(error);
    // At most MaxNumber records of RecordLength bytes; an empty file is refused.
    if (!files::readUserFile(imagePath, image, error,
                             timing::NamesList::MaxNumber * timing::NamesList::RecordLength,
                             files::Empty::Refused))
        return session.usageFailed(error);
    // A file that does not have the shape of names records is refused before any conversion.
    if (!timing::NamesList::isImage(image))
        return session.usageFailed(
            QStringLiteral("%1 is not a names file: it holds records of %2 characters of text")
                .arg(imagePath)
                .arg(timing::NamesList::RecordLength));
    const QList<timing::NameEntry> entries = timing::NamesList::fromImage(image);
    timing::XlsWriter writer;
    if (!writer.write(out, timing::NamesList::toSheet(entries)))
        return session.usageFailed(writer.error());
    session.out() << QDir::toNativeSeparators(out) << ": " << entries.size() << " competitors" << Qt::endl;
    return Success;
}

} // namespace

// Dispatches on the first positional word; send and load share Send and differ only by
// asProgramFile, and a missing or unknown action is a usage failure.
int runNames(CliSession& session, CliArguments& args)
{
    const QString action = args.takePositional(QStringLiteral("build, send, load, read, sync or save"));
    if (action == QLatin1String("build"))
        return buildFile(session, args);
    if (action == QLatin1String("send"))
        return Send(session, args, false);
    if (action == QLatin1String("load"))
        return Send(session, args, true);
    if (action == QLatin1String("read"))
        return Read(session, args);
    if (action == QLatin1String("sync"))
        return runSync(session, args);
    if (action == QLatin1String("save"))
        return Save(session, args);
    return session.usageFailed(QStringLiteral("names takes build, send, load, read, sync or save"));
}

} // namespace lumetra::cli
