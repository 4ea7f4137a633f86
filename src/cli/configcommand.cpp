// config read / config send: the layout stored in the sign.

#include "clicommands.h"

#include "cliarguments.h"
#include "clisession.h"
#include "configurationexchange.h"
#include "identity.h"
#include "stderrprompter.h"
#include "systemlayout.h"
#include "tglobal.h"
#include "userfile.h"
#include "visfile.h"
#include "windowstate.h"

#include <QFileInfo>

namespace lumetra::cli {

using device::ConfigurationRecord;
using device::DisplayOperation;
using device::TSA;

namespace {

// Milliseconds; the command's own time-out, which the global options can override through
// operation().
constexpr int ConfigurationTimeOut = 2000;

void printLayout(QTextStream& out, const ConfigurationRecord& r)
{
    out << "columns " << r.Columns << " rows " << r.Rows << " vertical " << (r.Vertical ? 1 : 0)
        << " timing-mode " << r.CronoMode << '\n';
    out << "brightness " << r.Brightness[0] << ' ' << r.Brightness[1] << ' ' << r.Brightness[2] << '\n';
    // qMin keeps the loop inside the record's arrays even when Columns times Rows is larger than
    // Entries; displays are numbered from 1.
    for (int e = 0; e < qMin(r.Columns * r.Rows, ConfigurationRecord::Entries); ++e) {
        out << "display " << e + 1 << ": dim " << r.SlotDim[e] << " lines";
        // One line number for each corner of the display.
        for (int c = 0; c < ConfigurationRecord::Corners; ++c)
            out << ' ' << r.SlotLine[c][e];
        out << " timing " << (r.SlotCrono[e] ? 1 : 0) << " height " << r.SlotHeight[e] << '\n';
    }
    // The stream may buffer, so the layout is pushed out before the command returns.
    out.flush();
}

// Maps each outcome of the exchange to an exit code: repeated or undefined lines are faults in the
// file (UsageError), a link that failed or was refused is LinkError, and no answer is ReplyError.
int SendFile(CliSession& session, const QString& path)
{
    config::SystemLayout layout;
    if (const int refused = session.loadConfiguration(path, layout); refused != Success)
        return refused;
    device::WindowState state;
    StderrPrompter prompter(session.err());
    const config::TGlobal global(QString{});
    config::ConfigurationExchange exchange(session.guard(), layout, state, prompter, global);
    using Result = config::ConfigurationExchange::SendResult;
    switch (exchange.InviaConfigurazione()) {
    case Result::Sent:
        return Success;
    case Result::RepeatedLines:
    case Result::UndefinedLines:
        return UsageError;
    case Result::LinkFailed:
    case Result::Refused:
        return LinkError;
    case Result::NotAnswering:
        return ReplyError;
    }
    // Reached only by a result outside the cases above.
    return ReplyError;
}

int readIntoFile(CliSession& session, const ConfigurationRecord& record, const QString& path)
{
    config::SystemLayout layout;
    config::ApplyConfigurationRecord(record, layout);
    QString error;
    if (!config::VisFile::save(path, layout, &error))
        return session.usageFailed(error);
    return Success;
}

} // namespace

int runConfig(CliSession& session, CliArguments& args)
{
    const QString action = args.takePositional(QStringLiteral("read or send"));
    // "--hex" is a flag when reading and takes the block when sending.
    const QString block =
        action == QLatin1String("send") ? args.takeValue(QStringLiteral("--hex")) : QString();
    const bool hex = action == QLatin1String("read") && args.takeFlag(QStringLiteral("--hex"));
    const QString out = args.takeValue(QStringLiteral("--out"));
    // A FILE is taken only when sending without --hex, so a block and a file are never both used.
    const QString file = action == QLatin1String("send") && block.isEmpty()
                             ? args.takePositional(QStringLiteral("FILE.vis"))
                             : QString();
    if (!args.finish())
        return session.usageFailed(args.error());
    // A non-empty file implies "send" without a block.
    if (!file.isEmpty())
        return SendFile(session, file);
    TSA& sa = session.sa();
    if (action == QLatin1String("read")) {
        // Said before the sign is asked.
        if (QString error; !out.isEmpty() && !files::checkWritableTarget(out, error))
            return session.usageFailed(error);
        DisplayOperation link(session.guard(), session.operation(17, ConfigurationTimeOut));
        if (!link.opened())
            return session.linkFailed(link);
        // As the window reads: the power box identifies itself first. An old firmware is only
        // mentioned: the upgrade it would offer needs a person at the window.
        const QString identity = sa.Identify();
        // An empty identity means the sign did not answer, and the configuration is not read.
        if (identity.isEmpty())
            return session.replyFailed(NotAnswering, sa);
        const config::TGlobal global(QString{});
        // A version above 0 was parsed; one older than the expected power version only adds a
        // note, and reading continues.
        if (const double version = device::ParseVersion(identity);
            version > 0 && static_cast<float>(version) < global.Percorsi.Power.Version)
            session.err() << "note: " << identity << " has not been updated (the window offers the upgrade)"
                          << Qt::endl;
        ConfigurationRecord record;
        if (!sa.ReadConfiguration(record))
            return session.requestFailed();
        // --out wins over --hex: the layout goes to the file and nothing is printed.
        if (!out.isEmpty())
            return readIntoFile(session, record, out);
        if (hex)
            session.out() << EncodeConfiguration(record).toHex() << Qt::endl;
        else
            printLayout(session.out(), record);
        return Success;
    }
    // Reached by any action other than "send", since "read" has already returned.
    if (action != QLatin1String("send"))
        return session.usageFailed(QStringLiteral("config takes read or send"));
    const QByteArray bytes = QByteArray::fromHex(block.toLatin1());
    // fromHex skips characters that are not hex digits, so the block is re-encoded and compared;
    // e.g. "0A" round-trips to "0a" and is accepted, while spaces, stray letters or a wrong digit
    // count are refused.
    if (bytes.size() != ConfigurationRecord::BlockSize || bytes.toHex() != block.toLatin1().toLower())
        return session.usageFailed(
            QStringLiteral("config send takes --hex with the 272-byte block as 544 hex digits"));
    DisplayOperation link(session.guard(), session.operation(17, ConfigurationTimeOut));
    if (!link.opened())
        return session.linkFailed(link);
    // The checked bytes are turned back into a record before sending; a false result reports the
    // engine's last failure.
    return sa.SendConfiguration(device::DecodeConfiguration(bytes)) ? Success : session.requestFailed();
}

} // namespace lumetra::cli
