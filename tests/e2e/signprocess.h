#pragma once

#include <QProcess>
#include <QStringList>

namespace lumetra::testing {

// lumetra-sign running as a real process for one test.
class SignProcess {
public:
    // Starts the simulator with the given options and waits until it has printed its endpoints.
    explicit SignProcess(const QStringList& options);
    ~SignProcess();
    SignProcess(const SignProcess&) = delete;
    SignProcess& operator=(const SignProcess&) = delete;

    bool started() const { return !lan_.isEmpty() || !serial_.isEmpty(); }
    // "127.0.0.1:PORT" and "/dev/pts/N", when served.
    QString lan() const { return lan_; }
    QString serial() const { return serial_; }
    // The connection options for lumetra-cli: the LAN endpoint when there is one, else the serial line.
    QStringList link() const;
    // Everything the simulator printed so far.
    QString output();
    // Waits up to `ms` for the output to contain the text.
    bool waitForOutput(const QString& text, int ms = 5000);

private:
    QProcess process_;
    QString output_;
    QString lan_;
    QString serial_;
};

// What one run of lumetra-cli gave.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun RunCli(const QStringList& arguments, int timeoutMs = 600000);

} // namespace lumetra::testing
