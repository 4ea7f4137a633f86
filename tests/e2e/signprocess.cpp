/*
 * Runs the lumetra-sign simulator and lumetra-cli as child processes for the end-to-end tests.
 * SignProcess starts the simulator when constructed, and on the first call to started(), lan(),
 * serial() or link() it reads the simulator's merged output until "lan ..." and "serial ..." lines
 * appear for the endpoints its options ask for. output() adds each read to what came before, so
 * every later search sees the whole output. runCli runs one CLI invocation to the end, and
 * CliSequence runs a list of them on a QThread so that cases which mostly wait can overlap.
 */
#include "signprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace lumetra::testing {

SignProcess::SignProcess(const QStringList& options)
{
    // LAN is wanted when asked for or when --pty is absent, so no options means LAN only, and
    // --pty alone means the serial line only.
    wantLan_ = options.contains(QStringLiteral("--lan")) || !options.contains(QStringLiteral("--pty"));
    wantPty_ = options.contains(QStringLiteral("--pty"));
    process_.setProgram(QStringLiteral(LUMETRA_SIGN_PATH));
    process_.setArguments(options);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start();
}

SignProcess::~SignProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        // Terminate asks the process to stop; a process still running after 5 s is killed.
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }
}

void SignProcess::awaitEndpoints()
{
    if (awaited_)
        return;
    // Set before waiting, so a wait that failed or ran out is never repeated; later calls return
    // whatever was found the first time.
    awaited_ = true;
    if (!process_.waitForStarted(5000))
        return;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && ((wantLan_ && lan_.isEmpty()) || (wantPty_ && serial_.isEmpty()))) {
        // The whole output is searched again on every pass, because an endpoint line can arrive
        // split across reads.
        output();
        const auto lan =
            QRegularExpression(QStringLiteral("^lan (\\S+)$"), QRegularExpression::MultilineOption)
                .match(output_);
        const auto pty =
            QRegularExpression(QStringLiteral("^serial (\\S+)$"), QRegularExpression::MultilineOption)
                .match(output_);
        if (lan.hasMatch())
            lan_ = lan.captured(1);
        if (pty.hasMatch())
            serial_ = pty.captured(1);
        if ((wantLan_ && lan_.isEmpty()) || (wantPty_ && serial_.isEmpty())) {
            // A simulator that exited will print nothing more, so the wait stops instead of
            // running out its 10 s.
            if (process_.state() == QProcess::NotRunning)
                break;
            process_.waitForReadyRead(100);
        }
    }
}

bool SignProcess::started()
{
    awaitEndpoints();
    // True when either endpoint was found, even when both were asked for.
    return !lan_.isEmpty() || !serial_.isEmpty();
}

QString SignProcess::lan()
{
    awaitEndpoints();
    return lan_;
}

QString SignProcess::serial()
{
    awaitEndpoints();
    return serial_;
}

QStringList SignProcess::link()
{
    awaitEndpoints();
    if (!lan_.isEmpty())
        return {QStringLiteral("--lan"), lan_};
    // Without a LAN endpoint this gives --serial followed by the serial path, which is empty if
    // none was printed.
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

QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

CliRun runCli(const QStringList& arguments, int timeoutMs)
{
    QProcess cli;
    cli.setProgram(QStringLiteral(LUMETRA_CLI_PATH));
    cli.setArguments(arguments);
    cli.start();
    CliRun run;
    // If the CLI did not start within 5 s or did not finish within the time-out, it is killed;
    // exitCode stays -1 and err says the run did not finish.
    if (!cli.waitForStarted(5000) || !cli.waitForFinished(timeoutMs)) {
        cli.kill();
        cli.waitForFinished(2000);
        run.err = QStringLiteral("lumetra-cli did not finish");
        run.finished = QDateTime::currentDateTime();
        return run;
    }
    run.finished = QDateTime::currentDateTime();
    // A crash counts as exit code -1, so it cannot pass for a normal exit code.
    run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.out = QString::fromUtf8(cli.readAllStandardOutput());
    run.err = QString::fromUtf8(cli.readAllStandardError());
    return run;
}

CliSequence::CliSequence(QList<QStringList> runs, int timeoutMs)
{
    // A QThread rather than a bare std::thread: QProcess needs the event dispatcher a QThread brings.
    thread_.reset(QThread::create([this, runs = std::move(runs), timeoutMs] {
        for (const QStringList& arguments : runs)
            results_.append(runCli(arguments, timeoutMs));
    }));
    thread_->start();
}

CliSequence::~CliSequence()
{
    // Waiting here keeps the thread from outliving results_, which the thread writes to.
    thread_->wait();
}

const QList<CliRun>& CliSequence::results()
{
    thread_->wait();
    return results_;
}

} // namespace lumetra::testing
