#include "signprocess.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

namespace lumetra::testing {

SignProcess::SignProcess(const QStringList& options)
{
    process_.setProgram(QStringLiteral(LUMETRA_SIGN_PATH));
    process_.setArguments(options);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start();
    if (!process_.waitForStarted(5000))
        return;
    const bool wantLan = options.contains(QStringLiteral("--lan")) || !options.contains(QStringLiteral("--pty"));
    const bool wantPty = options.contains(QStringLiteral("--pty"));
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && ((wantLan && lan_.isEmpty()) || (wantPty && serial_.isEmpty()))) {
        process_.waitForReadyRead(100);
        output();
        const auto lan = QRegularExpression(QStringLiteral("^lan (\\S+)$"), QRegularExpression::MultilineOption).match(output_);
        const auto pty = QRegularExpression(QStringLiteral("^serial (\\S+)$"), QRegularExpression::MultilineOption).match(output_);
        if (lan.hasMatch())
            lan_ = lan.captured(1);
        if (pty.hasMatch())
            serial_ = pty.captured(1);
        if (process_.state() == QProcess::NotRunning)
            break;
    }
}

SignProcess::~SignProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }
}

QStringList SignProcess::link() const
{
    if (!lan_.isEmpty())
        return {QStringLiteral("--lan"), lan_};
    return {QStringLiteral("--serial"), serial_};
}

QString SignProcess::output()
{
    output_ += QString::fromUtf8(process_.readAll());
    return output_;
}

bool SignProcess::waitForOutput(const QString& text, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!output().contains(text)) {
        if (deadline.hasExpired())
            return false;
        process_.waitForReadyRead(50);
    }
    return true;
}

CliRun RunCli(const QStringList& arguments, int timeoutMs)
{
    QProcess cli;
    cli.setProgram(QStringLiteral(LUMETRA_CLI_PATH));
    cli.setArguments(arguments);
    cli.start();
    CliRun run;
    if (!cli.waitForStarted(5000) || !cli.waitForFinished(timeoutMs)) {
        cli.kill();
        cli.waitForFinished(2000);
        run.err = QStringLiteral("lumetra-cli did not finish");
        return run;
    }
    run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.out = QString::fromUtf8(cli.readAllStandardOutput());
    run.err = QString::fromUtf8(cli.readAllStandardError());
    return run;
}

} // namespace lumetra::testing
