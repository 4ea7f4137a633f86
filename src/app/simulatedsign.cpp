/*
 * Starts the lumetra-sign program from this executable's folder with "--lan 0" plus any extra
 * options. It then reads the program's standard output until a "lan ADDRESS:PORT" line appears,
 * and keeps that address and port. start() returns true at once while the process runs. The
 * destructor asks a running process to end and kills it if it has not finished within three
 * seconds.
 */
#include "simulatedsign.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>

namespace lumetra::app {

SimulatedSign::SimulatedSign(QObject* parent) : QObject(parent) {}

SimulatedSign::~SimulatedSign()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
    }
}

bool SimulatedSign::start(QString& error, const QStringList& options)
{
    if (running())
        return true;
    process_.setProgram(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lumetra-sign")));
    process_.setArguments(QStringList{QStringLiteral("--lan"), QStringLiteral("0")} + options);
    process_.start();
    if (!process_.waitForStarted(3000)) {
        error = QStringLiteral("lumetra-sign cannot be started: %1").arg(process_.errorString());
        return false;
    }
    QByteArray output;
    const QRegularExpression endpoint(QStringLiteral("^lan (\\S+):(\\d+)$"),
                                      QRegularExpression::MultilineOption);
    // Output is gathered across reads because the endpoint line may arrive in pieces. Each pass
    // waits at most 100 ms, so the search ends about five seconds after it began.
    for (QDeadlineTimer deadline(5000); !deadline.hasExpired();) {
        process_.waitForReadyRead(100);
        output += process_.readAllStandardOutput();
        const auto match = endpoint.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            address_ = match.captured(1);
            port_ = match.captured(2).toInt();
            return true;
        }
    }
    error = QStringLiteral("lumetra-sign did not say where it listens");
    return false;
}

} // namespace lumetra::app
