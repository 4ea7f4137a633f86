// system check: the installation's firmware compared with the newest files of the Driver folder;
// system update: the supervised update of the whole installation.

#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "firmwarefiles.h"
#include "identificationprogress.h"
#include "interruptwatch.h"
#include "simpleidentification.h"
#include "stderrprompter.h"
#include "systemupdate.h"
#include "tglobal.h"

#include <memory>

namespace lumetra::cli {

namespace {

// What the update shows, as lines on the terminal: what the run does, each kind's writing with the
// time left, and the verdict. The firmware update's own bar draws the steps.
class TerminalUpdateView : public maintenance::UpdateView {
public:
    TerminalUpdateView(CliSession& session) : session_(session) {}

    void setReportLine(const QString& line) override
    {
        if (!line.isEmpty() && line != reportLine_)
            printLine(line);
        reportLine_ = line;
    }
    void setUpdateStatus(const maintenance::UpdateStatus& status) override
    {
        if (status.writing.isEmpty()) {
            if (!writing_.isEmpty())
                session_.progress().finish();
        } else if (status.writing != writing_) {
            printLine(QStringLiteral("%1 (%2 % of the attempt done, about %3 s left)")
                          .arg(status.writing)
                          .arg(status.allPercent)
                          .arg(status.secondsLeft));
        }
        writing_ = status.writing;
    }
    void setVerdictDetail(const QString& detail) override
    {
        if (!detail.isEmpty())
            printLine(detail);
    }
    void setVerdict(maintenance::UpdateVerdict verdict) override
    {
        if (verdict == maintenance::UpdateVerdict::Upgrade)
            printLine(QStringLiteral("Nothing was updated."));
    }
    void setReport(const QStringList& lines) override { report_ = lines; }
    const QStringList& report() const { return report_; }
    // The search's bars as one bar on standard error, for the system check.
    void showSearchProgress() { searchProgress_ = std::make_unique<IdentificationProgress>(); }
    void setUnitProgress(int percent) override
    {
        if (searchProgress_)
            searchProgress_->setUnitProgress(percent);
    }
    void setDisplayProgress(int percent) override
    {
        if (searchProgress_)
            searchProgress_->setDisplayProgress(percent);
    }
    void setSearching(bool searching) override
    {
        if (searchProgress_)
            searchProgress_->setSearching(searching);
    }

private:
    void printLine(const QString& text) { session_.out() << text << Qt::endl; }

    CliSession& session_;
    QString reportLine_;
    QString writing_;
    QStringList report_;
    std::unique_ptr<IdentificationProgress> searchProgress_;
};

int check(CliSession& session, CliArguments& args, config::TGlobal& global)
{
    if (!args.finish())
        return session.usageFailed(args.error());
    // Without a file of every kind there is nothing to compare with.
    if (!maintenance::FindFirmwareFiles(global)) {
        QStringList missing;
        for (const auto kind : {maintenance::FirmwareKind::Power, maintenance::FirmwareKind::Cpu,
                                maintenance::FirmwareKind::Led})
            if (maintenance::driverOf(global, kind).Version == -1)
                missing.append(QLatin1String(maintenance::formatOf(kind).searchPattern));
        return session.usageFailed(
            QStringLiteral("no firmware file %1 in %2")
                .arg(missing.join(QStringLiteral(", ")), global.Percorsi.DriverFolder));
    }
    StderrPrompter prompter(session.err());
    TerminalUpdateView view(session);
    view.showSearchProgress();
    maintenance::SimpleIdentification identification(session.guard(), prompter, &view);
    identification.setIdTimeOut(session.operation(-1, maintenance::IdTimeOut).TimeOut);
    if (!identification.IdentificaSimpleExecute(maintenance::fileVersionsOf(global)))
        return LinkError;
    for (const QString& line : view.report())
        session.out() << line << Qt::endl;
    if (identification.search().counts().power == 0) {
        session.err() << NotAnswering << Qt::endl;
        return ReplyError;
    }
    if (!identification.upToDate().all)
        return ReplyError;
    session.out() << "Every unit has the firmware of the newest files." << Qt::endl;
    return Success;
}

int runUpdate(CliSession& session, CliArguments& args, config::TGlobal& global)
{
    const bool restore = args.takeFlag(QStringLiteral("--restore"));
    if (!args.finish())
        return session.usageFailed(args.error());
    // Asking for the update is the consent its questions would ask for.
    StderrPrompter prompter(session.err(), device::Prompter::Answer::Yes);
    TerminalUpdateView view(session);
    maintenance::SystemUpdate update(session.guard(), session.clock(), prompter, &view);
    update.setIdTimeOut(session.operation(-1, maintenance::IdTimeOut).TimeOut);
    const InterruptWatch interrupt([&update, &session] {
        session.err() << "Stopping at the next step ..." << Qt::endl;
        update.requestStop();
    });
    const bool started = restore ? update.UpdateTuttoExecute(global) : update.ControllaSistemaExecute(global);
    session.progress().finish();
    if (!started)
        return UsageError; // the firmware files are missing: the prompter said so
    switch (update.verdict()) {
    case maintenance::UpdateVerdict::Updated:
        return Success;
    case maintenance::UpdateVerdict::Ended:
        return LinkError;
    case maintenance::UpdateVerdict::Upgrade:
    case maintenance::UpdateVerdict::NotUpdated:
        break;
    }
    return ReplyError;
}

} // namespace

int runSystem(CliSession& session, CliArguments& args)
{
    const QString action = args.takePositional(QStringLiteral("check or update"));
    // The firmware files are the data folder's "Driver" folder.
    config::TGlobal global(session.dataFolder());
    if (action == QLatin1String("check"))
        return check(session, args, global);
    if (action == QLatin1String("update"))
        return runUpdate(session, args, global);
    return session.usageFailed(QStringLiteral("system takes check or update"));
}

} // namespace lumetra::cli
