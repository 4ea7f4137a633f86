// bank list / write / read / erase: the graphic display's memory banks.

#include "bankheader.h"
#include "clicommands.h"
#include "cliarguments.h"
#include "clisession.h"
#include "cp1252.h"

#include "userfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace lumetra::cli {

using device::BankOperation;
using device::TGLMOD;

namespace {

// The address the memory-bank requests are made with, and their time-out.
constexpr int BankAddress = 160;
constexpr int BankTimeOut = 2000;
constexpr int ProgramBanks = 16;

int BankFailed(CliSession& session, const QString& message)
{
    return session.replyFailed(message, session.glmod().ErrorCode);
}

int List(CliSession& session, int across, int down)
{
    TGLMOD& glmod = session.glmod();
    BankOperation link(session.guard(), session.operation(BankAddress, BankTimeOut));
    if (!link.opened())
        return session.linkFailed(link);
    glmod.Bank = 1;
    glmod.ModulesAcross = across;
    glmod.ModulesDown = down;
    QStringList unused, names, infos;
    const bool listed = glmod.ReadProgramList(unused, names, infos);
    session.progress().finish();
    if (!listed)
        return BankFailed(session, NotAnswering);
    QTextStream& out = session.out();
    out << QStringLiteral("%1  %2 %3  %4  %5\n")
               .arg(QStringLiteral("bank"), QStringLiteral("name").leftJustified(24), QStringLiteral("size %").rightJustified(8),
                    QStringLiteral("date").leftJustified(19), QStringLiteral("compatible"));
    for (int i = 0; i < ProgramBanks; ++i) {
        const QStringList info = infos.value(i).split(QLatin1Char(';'));
        const bool empty = names.value(i).isEmpty();
        out << QStringLiteral("%1  %2 %3  %4  %5\n")
                   .arg(i + 1, 4)
                   .arg((empty ? QStringLiteral("-") : names.value(i)).leftJustified(24))
                   .arg((empty ? QStringLiteral("-") : info.value(0)).rightJustified(8))
                   .arg((empty || info.value(1).isEmpty() ? QStringLiteral("-") : info.value(1)).leftJustified(19))
                   .arg(empty ? QStringLiteral("-") : info.value(2) == QLatin1String("1") ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    out.flush();
    return Success;
}

int Write(CliSession& session, int bank, const QString& path, QString name, int across, int down)
{
    TGLMOD& glmod = session.glmod();
    QByteArray data;
    QString error;
    if (!config::ReadUserFile(path, data, error))
        return session.usageFailed(error);
    if (data.size() > glmod.BankCapacity)
        return session.usageFailed(QStringLiteral("%1 has %2 bytes; a memory bank holds at most %3")
                                       .arg(path)
                                       .arg(data.size())
                                       .arg(glmod.BankCapacity));
    if (name.isEmpty())
        name = QFileInfo(path).fileName();
    if (const QString problem = device::BankNameProblem(name); !problem.isEmpty())
        return session.usageFailed(problem + QStringLiteral(" (choose another with --name)"));
    BankOperation link(session.guard(), session.operation(BankAddress, BankTimeOut));
    if (!link.opened())
        return session.linkFailed(link);
    glmod.Bank = bank;
    glmod.ModulesAcross = across;
    glmod.ModulesDown = down;
    const quint32 time = device::PackFileTime(QFileInfo(path).lastModified());
    const bool sent = glmod.SendFile(data, device::ToCp1252(name), time);
    session.progress().finish();
    if (sent && glmod.StoredWithoutAcknowledgement)
        session.err() << "note: the sign did not acknowledge the end of the file, but the bank's header holds it: it is stored"
                      << Qt::endl;
    if (sent && glmod.NothingStored)
        session.err() << "note: the sign answered that it had nothing to store (0x11): no block was written" << Qt::endl;
    return sent ? Success : BankFailed(session, CommunicationError);
}

int Read(CliSession& session, int bank, const QString& path)
{
    TGLMOD& glmod = session.glmod();
    BankOperation link(session.guard(), session.operation(BankAddress, BankTimeOut));
    if (!link.opened())
        return session.linkFailed(link);
    glmod.Bank = bank;
    QByteArray data;
    const bool read = glmod.ReceiveFile(data);
    session.progress().finish();
    if (!read)
        return BankFailed(session, CommunicationError);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return session.usageFailed(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return Success;
}

int Erase(CliSession& session, int bank)
{
    TGLMOD& glmod = session.glmod();
    BankOperation link(session.guard(), session.operation(BankAddress, BankTimeOut));
    if (!link.opened())
        return session.linkFailed(link);
    glmod.Bank = bank;
    // The bank's header is overwritten by that of an empty file with a blank name.
    return glmod.SendFile(std::nullopt, "    ", 0) ? Success : BankFailed(session, QStringLiteral("Error during cancellation"));
}

} // namespace

int RunBank(CliSession& session, CliArguments& args)
{
    const QString action = args.takePositional(QStringLiteral("list, write, read or erase"));
    const int bank = args.takeInt(QStringLiteral("--bank"), 0, 1, 17);
    const int across = args.takeInt(QStringLiteral("--across"), 1, 1, 9);
    const int down = args.takeInt(QStringLiteral("--down"), 1, 1, 9);
    const QString name = args.takeValue(QStringLiteral("--name"));
    const QString out = args.takeValue(QStringLiteral("--out"));
    const QString file = action == QLatin1String("write") ? args.takePositional(QStringLiteral("FILE")) : QString();
    if (action != QLatin1String("list") && bank == 0)
        args.fail(QStringLiteral("--bank is missing"));
    if (action == QLatin1String("read") && out.isEmpty())
        args.fail(QStringLiteral("--out is missing"));
    // Checked before a transfer that takes half a minute, not after it.
    if (action == QLatin1String("read") && !out.isEmpty()) {
        const QFileInfo folder(QFileInfo(out).absolutePath());
        if (!folder.isDir() || !folder.isWritable())
            args.fail(QStringLiteral("--out %1: the folder %2 cannot be written").arg(out, folder.filePath()));
    }
    if (!args.finish())
        return session.usageFailed(args.error());
    if (action == QLatin1String("list"))
        return List(session, across, down);
    if (action == QLatin1String("write"))
        return Write(session, bank, file, name, across, down);
    if (action == QLatin1String("read"))
        return Read(session, bank, out);
    if (action == QLatin1String("erase"))
        return Erase(session, bank);
    return session.usageFailed(QStringLiteral("bank takes list, write, read or erase"));
}

} // namespace lumetra::cli
