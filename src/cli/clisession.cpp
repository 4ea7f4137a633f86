/*
 * CliSession holds everything one run of the tool talks to the sign through: a serial link and a
 * TCP link, the two engines that both use them, the guard over those engines, and one terminal
 * progress bar that both engines report to. configure picks the connection from the options or
 * else from the settings file, applies any timing options on top, and is the only method here that
 * hands connection settings to the engines. The remaining methods turn a failure into a message on
 * the error stream and return the matching exit code.
 */
#include "clisession.h"

#include "appsettings.h"
#include "communicationsettings.h"
#include "datafolder.h"
#include "errorsentences.h"
#include "inifile.h"
#include "serialportmap.h"
#include "systemlayout.h"
#include "visfile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace lumetra::cli {

// The initializers rely on the header's declaration order: lan_ is built on socket_, both engines
// on clock_, serial_ and lan_, and guard_ on both engines, so each member exists before it is
// used.
CliSession::CliSession(const GlobalOptions& options, QTextStream& out, QTextStream& err)
    : options_(options), out_(out), err_(err), lan_(socket_), sa_(clock_, &serial_, &lan_),
      glmod_(clock_, &serial_, &lan_), guard_(sa_, glmod_), progress_(stderr)
{
    // Both engines draw on the same bar, so a long request of either one moves a single line on
    // standard error.
    sa_.ProgressBar = &progress_;
    glmod_.ProgressBar = &progress_;
}

bool CliSession::configure(QString& error)
{
    // The recommended timing only survives the --serial and --lan branches; from the settings file
    // the whole value is replaced.
    device::ConnectionSettings settings;
    settings.timing = device::LinkTiming::recommended();
    // This is checked before the data folder, so conflicting options are reported first.
    if (!options_.serial.isEmpty() && !options_.lan.isEmpty()) {
        error = QStringLiteral("--serial and --lan exclude each other");
        return false;
    }
    // A folder named with --data-dir must be one; the usual one need not be made yet.
    const QString folder = dataFolder();
    if (!config::DataFolder::check(folder,
                                   options_.dataDir.isEmpty() ? config::DataFolder::Missing::Allowed
                                                              : config::DataFolder::Missing::Refused,
                                   error))
        return false;
    if (!options_.serial.isEmpty()) {
        if (!device::parseSerialPort(options_.serial, settings, error))
            return false;
    } else if (!options_.lan.isEmpty()) {
        // The last colon splits host from port, so "a:b:80" gives host "a:b" and port "80"; colon
        // is -1 without one and 0 for an empty host such as ":80", and both are refused.
        const qsizetype colon = options_.lan.lastIndexOf(QLatin1Char(':'));
        settings.UseLan = true;
        if (colon <= 0) {
            error = QStringLiteral("--lan takes HOST:PORT");
            return false;
        }
        if (!device::parseLanAddress(options_.lan.left(colon), settings, error) ||
            !device::parseLanPort(options_.lan.mid(colon + 1), settings, error))
            return false;
    } else {
        // Nothing is opened from a value of the settings file that fails its check.
        const QString path = config::DataFolder::settingsFile(folder);
        config::IniFile ini;
        if (!config::readSettingsFile(path, ini, error)) {
            error += QStringLiteral("; nothing was opened: give --serial or --lan");
            return false;
        }
        QList<config::ReplacedSetting> replaced;
        settings = config::readCommunicationSettings(ini, &replaced);
        // A timing value the options replace anyway stops nothing.
        replaced.removeIf([this](const config::ReplacedSetting& setting) {
            return (setting.key == QLatin1String("ReplyTiming") && !options_.replyTiming.isEmpty()) ||
                   (setting.key == QLatin1String("LanPacing") && !options_.lanPacing.isEmpty()) ||
                   (setting.key == QLatin1String("AdapterBuffer") && !options_.adapterBuffer.isEmpty());
        });
        // Any value still unusable refuses the run, listing each problem indented under the file's
        // path.
        if (!replaced.isEmpty()) {
            QStringList lines;
            for (const config::ReplacedSetting& setting : std::as_const(replaced))
                lines.append(setting.problem());
            error = QStringLiteral(
                        "%1 holds connection values that cannot be used:\n  %2\nnothing was opened: correct "
                        "them (Setup in the window) or give --serial or --lan")
                        .arg(path, lines.join(QStringLiteral("\n  ")));
            return false;
        }
    }
    // The overrides apply after either source; the first one that fails to parse leaves its reason
    // in error and stops the rest.
    if ((!options_.replyTiming.isEmpty() &&
         !device::parseReplyTiming(options_.replyTiming, settings.timing.replies, error)) ||
        (!options_.lanPacing.isEmpty() &&
         !device::parseLanPacing(options_.lanPacing, settings.timing.lanPacing, error)) ||
        (!options_.adapterBuffer.isEmpty() &&
         !device::parseAdapterBuffer(options_.adapterBuffer, settings.timing.adapterBuffer, error)))
        return false;
    // Reached only when every check above has passed.
    device::applyConnection(settings, sa_, glmod_);
    return true;
}

QString CliSession::dataFolder() const
{
    return config::DataFolder::resolve(options_.dataDir, QCoreApplication::applicationDirPath());
}

device::OperationSettings CliSession::operation(int address, int timeOut, int retries) const
{
    // -1 in the options means "not given"; with options_.timeout 500 and a command's 2000 the
    // operation gets 500, and 0 also counts as given.
    return {address, options_.timeout >= 0 ? options_.timeout : timeOut,
            options_.retries >= 0 ? options_.retries : retries};
}

int CliSession::replyFailed(const QString& message, const device::TSA& engine)
{
    return reportReply(message, device::errorCodeText(engine));
}

int CliSession::replyFailed(const QString& message, const device::TGLMOD& engine)
{
    return reportReply(message, device::errorCodeText(engine));
}

int CliSession::reportReply(const QString& message, const QString& errorCodeText)
{
    // Ends any partly drawn bar so the message starts on its own line.
    progress_.finish();
    err_ << message << " (" << errorCodeText << ")" << Qt::endl;
    return ReplyError;
}

int CliSession::requestFailed()
{
    // NoReply gives the "not answering" sentence, any other code the generic one; both exit with
    // ReplyError.
    return replyFailed(sa_.ErrorCode == device::TSA::NoReply ? NotAnswering : CommunicationError, sa_);
}

int CliSession::startFailed() const
{
    // Only CannotOpen counts as a link failure.
    return sa_.ErrorCode == device::TSA::CannotOpen ? LinkError : ReplyError;
}

int CliSession::usageFailed(const QString& message)
{
    err_ << "lumetra-cli: " << message << Qt::endl;
    return UsageError;
}

int CliSession::loadConfiguration(const QString& path, config::SystemLayout& layout)
{
    QString error;
    QStringList problems;
    // A file that loads but reports problems is still refused, so a layout with missing or
    // out-of-range values is never sent.
    if (!config::VisFile::load(path, layout, &error, &problems))
        return usageFailed(error);
    if (!problems.isEmpty())
        return usageFailed(config::incompleteFileMessage(path, problems) +
                           QStringLiteral(": nothing was sent."));
    return Success;
}

int CliSession::readFileToSend(const QString& path, QByteArray& bytes, qint64 limit)
{
    QString error;
    if (files::readUserFile(path, bytes, error, limit, files::Empty::Refused))
        return Success;
    // Only the exact "is empty" text gets the suffix; every other reason is passed on unchanged.
    if (error == QStringLiteral("%1 is empty").arg(path))
        error += QStringLiteral(": nothing was sent");
    return usageFailed(error);
}

} // namespace lumetra::cli
