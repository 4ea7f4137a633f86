#pragma once

#include <QDateTime>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <memory>

class QThread;

namespace lumetra::testing {

// lumetra-sign running as a real process for one test.
class SignProcess {
public:
    // Starts the simulator with the given options. Its endpoints are waited for when first asked,
    // so that several simulators can start up side by side.
    explicit SignProcess(const QStringList& options);
    ~SignProcess();
    SignProcess(const SignProcess&) = delete;
    SignProcess& operator=(const SignProcess&) = delete;

    // Whether the simulator has printed the endpoints its options ask for.
    bool started();
    // "127.0.0.1:PORT" and "/dev/pts/N", when served.
    QString lan();
    QString serial();
    // The connection options for lumetra-cli: the LAN endpoint when there is one, else the serial line.
    QStringList link();
    // Everything the simulator printed so far.
    QString output();
    // Waits up to `ms` for the output to contain the text.
    bool waitForOutput(const QString& text, int ms = 5000);

private:
    void awaitEndpoints();

    QProcess process_;
    bool wantLan_ = false;
    bool wantPty_ = false;
    bool awaited_ = false;
    QString output_;
    QString lan_;
    QString serial_;
};

// What one run of lumetra-cli gave.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
    QDateTime finished; // when the program had ended
};

CliRun runCli(const QStringList& arguments, int timeoutMs = 60000);

// Writes a file for a test; returns its path.
QString WriteFile(const QString& path, const QByteArray& bytes);

// lumetra-cli runs made one after another on a thread of their own, from the moment the sequence
// is made. Cases whose time goes into waiting (the LAN's pauses, time-outs that have to run out)
// run side by side this way.
class CliSequence {
public:
    explicit CliSequence(QList<QStringList> runs, int timeoutMs = 60000);
    ~CliSequence();
    CliSequence(const CliSequence&) = delete;
    CliSequence& operator=(const CliSequence&) = delete;

    // Waits for every run; their results in the order of the runs.
    const QList<CliRun>& results();

private:
    QList<CliRun> results_;
    std::unique_ptr<QThread> thread_;
};

} // namespace lumetra::testing
