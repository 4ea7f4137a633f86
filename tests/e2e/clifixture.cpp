/*
 * Keeps the lumetra-cli cases that are started early, keyed by test function and data row, so that
 * each test can later take the case made for it. A StartedCase owns its sign processes and
 * CliSequence runs: sign() and run() append to them, and results() joins each sequence's results
 * in the order the sequences were added, waiting for each one's thread. start() must be given the
 * same test and row names the test later runs under, because take() rebuilds the key from QTest's
 * current function and data tag.
 */
#include "clifixture.h"

#include <QTest>

namespace lumetra::testing {

QStringList commandArguments(SignProcess& sign, const QStringList& command)
{
    return sign.link() + command;
}

QString describe(const CliRun& run)
{
    return QStringLiteral("exit %1, out: %2, err: %3").arg(run.exitCode).arg(run.out, run.err);
}

QString endpointRow(const QString& endpoint)
{
    // Drops the leading "--", so "--lan" gives the row name "lan".
    return endpoint.mid(2);
}

SignProcess& StartedCase::sign(const QStringList& options)
{
    signs.push_back(std::make_unique<SignProcess>(options));
    return *signs.back();
}

void StartedCase::run(QList<QStringList> runs)
{
    sequences.push_back(std::make_unique<CliSequence>(std::move(runs)));
}

void StartedCase::runEach(SignProcess& target, const QList<QStringList>& commands)
{
    QList<QStringList> runs;
    for (const QStringList& command : commands)
        runs.append(commandArguments(target, command));
    // Over the serial line all the runs go into one sequence, one after another; over the LAN each
    // run gets a sequence, and so a thread, of its own.
    if (target.lan().isEmpty()) {
        run(runs);
        return;
    }
    for (const QStringList& one : runs)
        run({one});
}

bool StartedCase::signsStarted()
{
    for (const auto& s : signs) {
        if (!s->started())
            return false;
    }
    return true;
}

QList<CliRun> StartedCase::results()
{
    QList<CliRun> all;
    for (const auto& sequence : sequences)
        all += sequence->results();
    return all;
}

StartedCase& CliFixture::start(const QString& test, const QString& row)
{
    // Starting the same test and row again replaces the earlier case, which destroys it.
    auto& slot = started_[test + QLatin1Char('/') + row];
    slot = std::make_unique<StartedCase>();
    return *slot;
}

std::unique_ptr<StartedCase> CliFixture::take()
{
    const QString key = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('/') +
                        QString::fromLatin1(QTest::currentDataTag() ? QTest::currentDataTag() : "");
    const auto found = started_.find(key);
    if (found == started_.end())
        return nullptr;
    std::unique_ptr<StartedCase> taken = std::move(found->second);
    started_.erase(found);
    return taken;
}

void CliFixture::clearStarted()
{
    started_.clear();
}

void CliFixture::addEndpointRows()
{
    QTest::addColumn<QString>("endpoint");
    for (const QString& endpoint : Endpoints)
        QTest::newRow(qPrintable(endpointRow(endpoint))) << endpoint;
}

} // namespace lumetra::testing
