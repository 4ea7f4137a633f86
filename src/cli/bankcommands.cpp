// bank list / write / read / erase / run / stop: the graphic display's memory banks and the
// programs they hold.

#include "bankeraser.h"
#include "bankheader.h"
#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "cp1252.h"
#include "programrunner.h"
#include "stderrprompter.h"

#include "userfile.h"

#include <QFileInfo>

namespace lumetra::cli {

using device::BankOperation;
using device::TGLMOD;
using programs::BankEraser;
using programs::ProgramRunner;

namespace {

// The address the memory-bank requests are made with, and their time-out.
constexpr int BankAddress = 160;
constexpr int BankTimeOut = 2000;
// Banks 1 to 16 hold programs; list prints one row for each, whether or not the sign named it.
constexpr int ProgramBanks = 16;
// EraseMessages drops exactly this text and reportErased passes it to replyFailed, so the message
// is printed once, with the engine's error code.
const QString EraseFailed = QStringLiteral("Error during cancellation");

int bankFailed(CliSession& session, const QString& message)
{
    return session.replyFailed(message, session.glmod());
}

// Prints a header and one row per program bank: number, name, size %, date and whether it is
// compatible, with "-" for an empty bank.
int list(CliSession& session, int across, int down)
{
    TGLMOD& glmod = session.glmod();
    BankOperation link(session.guard(), session.operation(BankAddress, BankTimeOut));
    if (!link.opened())
        return session.linkFailed(link);
    // The list is read with Bank at 1 and the given module grid; names and infos are then taken by
    // index, 0 for bank 1.
    glmod.Bank = 1;
    glmod.ModulesAcross = across;
    glmod.ModulesDown = down;
    QStringList unused, names, infos;
    const bool listed = glmod.ReadProgramList(unused, names, infos);
    // The progress bar is finished whether or not the read succeeded, before any output or error.
    session.progress().finish();
    if (!listed)
        return bankFailed(session, NotAnswering);
    QTextStream& out = session.out();
    out << QStringLiteral("%1  %2 %3  %4  %5\n")
               .arg(QStringLiteral("bank"), QStringLiteral("name").leftJustified(24),
                    QStringLiteral("size %").rightJustified(8), QStringLiteral("date").leftJustified(19),
                    QStringLiteral("compatible"));
    for (int i = 0; i < ProgramBanks; ++i) {
        // Each info is size;date;compatible, so "75;;0" prints 75, a date of "-" and "no". value()
        // gives empty fields for missing entries, so rows past a short reply print as empty banks.
        const QStringList info = infos.value(i).split(QLatin1Char(';'));
        const bool empty = names.value(i).isEmpty();
        // A bank that did not answer is not said to be empty.
        const QString none =
            glmod.UnansweredBanks.contains(i + 1) ? QStringLiteral("(no answer)") : QStringLiteral("-");
        // Columns: bank right-aligned in 4, name padded to 24, size right-aligned in 8, date
        // padded to 19.
        out << QStringLiteral("%1  %2 %3  %4  %5\n")
                   .arg(i + 1, 4)
                   .arg((empty ? none : names.value(i)).leftJustified(24))
                   .arg((empty ? QStringLiteral("-") : info.value(0)).rightJustified(8))
                   .arg((empty || info.value(1).isEmpty() ? QStringLiteral("-") : info.value(1))
                            .leftJustified(19))
                   .arg(empty                                 ? QStringLiteral("-")
                        : info.value(2) == QLatin1String("1") ? QStringLiteral("yes")
                                                              : QStringLiteral("no"));
    }
    out.flush();
    return Success;
}

int Write(CliSession& session, int bank, const QString& path, QString name, int across, int down)
{
    TGLMOD& glmod = session.glmod();
    QByteArray data;
    QString error;
    // An empty file would leave an empty bank in place of the program there.
    if (const int refused = session.readFileToSend(path, data); refused != Success)
        return refused;
    // Checked before the link is opened, so an oversized file is refused without reaching the
    // sign.
    if (data.size() > glmod.BankCapacity)
        return session.usageFailed(QStringLiteral("%1 has %2 bytes; a memory bank holds at most %3")
                                       .arg(path)
                                       .arg(data.size())
                                       .arg(glmod.BankCapacity));
    // Without --name the bank takes the file's name, so "/tmp/show.prg" is stored as "show.prg",
    // which must still pass bankNameProblem.
    if (name.isEmpty())
        name = QFileInfo(path).fileName();
    if (const QString problem = device::bankNameProblem(name); !problem.isEmpty())
        return session.usageFailed(problem + QStringLiteral(" (choose another with --name)"));
    BankOperation link(session.guard(), session.operation(BankAddress, BankTimeOut));
    if (!link.opened())
        return session.linkFailed(link);
    glmod.Bank = bank;
    glmod.ModulesAcross = across;
    glmod.ModulesDown = down;
    // The file's modification time travels with the data, and the name is sent in CP1252.
    const quint32 time = device::packFileTime(QFileInfo(path).lastModified());
    const bool sent = glmod.SendFile(data, device::toCp1252(name), time);
    session.progress().finish();
    // Only a note: the send counts as successful and the command still returns Success.
    if (sent && glmod.StoredWithoutAcknowledgement)
        session.err() << "note: the sign did not acknowledge the end of the file, but the bank's header "
                         "holds it: it is stored"
                      << Qt::endl;
    // "Nothing to store" is the sign declining the file: the bank does not hold what was asked.
    if (sent && glmod.NothingStored) {
        session.err() << "The sign answered that it had nothing to store (0x11): " << path
                      << " was not stored" << Qt::endl;
        return ReplyError;
    }
    return sent ? Success : bankFailed(session, CommunicationError);
}

int Read(CliSession& session, int bank, const QString& path)
{
    // Said before the transfer, not after a minute of it.
    if (QString error; path != QLatin1String("-") && !files::checkWritableTarget(path, error))
        return session.usageFailed(error);
    TGLMOD& glmod = session.glmod();
    BankOperation link(session.guard(), session.operation(BankAddress, BankTimeOut));
    if (!link.opened())
        return session.linkFailed(link);
    glmod.Bank = bank;
    QByteArray data;
    const bool read = glmod.ReceiveFile(data);
    session.progress().finish();
    if (!read)
        return bankFailed(session, CommunicationError);
    // A bank that was read but cannot be written out is reported as a usage failure, after the
    // whole transfer.
    if (QString error; !files::writeUserFileOrStandardOutput(path, data, error))
        return session.usageFailed(error);
    return Success;
}

// The eraser's result: its message went to stderr; the banks that failed are named.
int reportErased(CliSession& session, const BankEraser& eraser)
{
    // Busy and Link failures have already sent their message to stderr and return LinkError; only
    // Reply goes on to name the banks.
    switch (eraser.failure()) {
    case BankEraser::Failure::None:
        return Success;
    case BankEraser::Failure::Busy:
    case BankEraser::Failure::Link:
        return LinkError;
    case BankEraser::Failure::Reply:
        break;
    }
    // If banks 3 and 7 failed, this prints "not erased: bank 3, 7", then the erase error with the
    // engine's error code.
    QStringList banks;
    for (int bank : eraser.failedBanks())
        banks.append(QString::number(bank));
    session.err() << "not erased: bank " << banks.join(QStringLiteral(", ")) << Qt::endl;
    return session.replyFailed(EraseFailed, session.glmod());
}

// The eraser's messages, but its "Error during cancellation": the tool says it itself, with the
// engine's error code.
class EraseMessages : public StderrPrompter {
public:
    using StderrPrompter::StderrPrompter;
    // Drops only text equal to EraseFailed; every other message from the eraser reaches stderr.
    void message(const QString& text) override
    {
        if (text != EraseFailed)
            StderrPrompter::message(text);
    }
};

// With --all-banks every bank is erased, with a progress line per bank on stderr; otherwise either
// all programs or the single bank is erased.
int runErase(CliSession& session, int bank, bool allPrograms, bool allBanks)
{
    EraseMessages messages(session.err());
    BankEraser eraser(session.guard(), messages);
    // The eraser's own address, time-out and tries are used here, not BankAddress and BankTimeOut.
    eraser.setSettings(session.operation(BankEraser::BankAddress, BankEraser::TimeOut, BankEraser::Tries));
    if (allBanks) {
        const bool erased = eraser.eraseAllBanks([&session](int n) {
            session.err() << "Erase bank " << n << "/" << BankEraser::AllBanks << "  ..." << Qt::endl;
        });
        // "Ok" or "Error!" goes to standard output only when the erase finished or failed on a
        // reply; a busy guard or a lost link prints nothing there.
        if (erased || eraser.failure() == BankEraser::Failure::Reply)
            session.out() << (erased ? "Ok" : "Error!") << Qt::endl;
        return reportErased(session, eraser);
    }
    // The results of these calls are not kept; reportErased reads the outcome from failure().
    if (allPrograms)
        eraser.eraseAllPrograms();
    else
        eraser.eraseBank(bank);
    return reportErased(session, eraser);
}

// Runs the program of a bank, or stops the one that runs.
int Run(CliSession& session, int bank, int brightness)
{
    StderrPrompter messages(session.err());
    ProgramRunner runner(session.guard(), messages);
    runner.setSettings(
        session.operation(ProgramRunner::Address, ProgramRunner::TimeOut, ProgramRunner::Tries));
    // Bank 0 sends Stop, which the stop action uses. Both calls carry the brightness, and a failed
    // send is a link error.
    const bool sent = bank == 0 ? runner.Stop(brightness) : runner.Run(bank, brightness);
    return sent ? Success : LinkError;
}

} // namespace

// Takes the bank command's options and positional words, checks how they combine, and hands off to
// one action function.
int runBank(CliSession& session, CliArguments& args)
{
    // The hint names the expected actions; an unknown word still passes through the option checks
    // below.
    const QString action = args.takePositional(QStringLiteral("list, write, read, erase, run or stop"));
    const bool run = action == QLatin1String("run");
    // 0, the default, means no --bank was given. The run action ignores this option and takes its
    // bank from the positional N.
    const int bankOption = args.takeInt(QStringLiteral("--bank"), 0, 1, 17);
    const int across = args.takeInt(QStringLiteral("--across"), 1, 1, 9);
    const int down = args.takeInt(QStringLiteral("--down"), 1, 1, 9);
    const int brightness = args.takeInt(QStringLiteral("--brightness"), 3, 1, 3);
    const bool allPrograms = args.takeFlag(QStringLiteral("--all-programs"));
    const bool allBanks = args.takeFlag(QStringLiteral("--all-banks"));
    const QString name = args.takeValue(QStringLiteral("--name"));
    // --out is required only by read; other actions accept it as optional.
    const QString out = action == QLatin1String("read") ? args.takeRequired(QStringLiteral("--out"))
                                                        : args.takeValue(QStringLiteral("--out"));
    const QString file =
        action == QLatin1String("write") ? args.takePositional(QStringLiteral("FILE")) : QString();
    // Positional words are taken once the options are, so that no option's value is taken for one.
    const std::optional<int> runBank =
        run ? CliArguments::wholeNumber(args.takePositional(QStringLiteral("N")), 1, BankEraser::ProgramBanks)
            : std::nullopt;
    // For example, "bank run 5" gives bank 5, while "bank run 20" gives no value and fails below.
    const int bank = run ? runBank.value_or(0) : bankOption;
    const bool erase = action == QLatin1String("erase");
    // Only the first failing rule is recorded. list and stop need no bank, and erase needs none
    // when --all-programs or --all-banks is given.
    if (run && !runBank)
        args.fail(QStringLiteral("run takes a bank 1..16"));
    else if (erase && allPrograms && allBanks)
        args.fail(QStringLiteral("--all-programs and --all-banks exclude each other"));
    else if (erase && (allPrograms || allBanks) && bank != 0)
        args.fail(QStringLiteral("--bank and --all-programs or --all-banks exclude each other"));
    else if (!run && action != QLatin1String("list") && action != QLatin1String("stop") && bank == 0 &&
             !(erase && (allPrograms || allBanks)))
        args.failMissing(QStringLiteral("--bank"));
    // If finish() fails, the recorded message is returned as a usage error before the sign is
    // contacted.
    if (!args.finish())
        return session.usageFailed(args.error());
    if (action == QLatin1String("list"))
        return list(session, across, down);
    if (action == QLatin1String("write"))
        return Write(session, bank, file, name, across, down);
    if (action == QLatin1String("read"))
        return Read(session, bank, out);
    if (erase)
        return runErase(session, bank, allPrograms, allBanks);
    if (run)
        return Run(session, bank, brightness);
    if (action == QLatin1String("stop"))
        return Run(session, 0, brightness);
    // Reached by an unknown action that passed the checks, such as "bank foo --bank 2"; without
    // --bank it fails earlier because --bank is missing.
    return session.usageFailed(QStringLiteral("bank takes list, write, read, erase, run or stop"));
}

} // namespace lumetra::cli
