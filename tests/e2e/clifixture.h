#pragma once

#include "signprocess.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

namespace lumetra::testing {

// The connection options of the sign followed by the command.
QStringList commandArguments(SignProcess& sign, const QStringList& command);

// A run's exit code and both outputs, for a check that fails to show.
QString describe(const CliRun& run);

// The simulator's endpoint options; the rows of the endpoint tables are named after them.
inline const QStringList Endpoints{QStringLiteral("--lan"), QStringLiteral("--pty")};

QString endpointRow(const QString& endpoint);

// The signs and lumetra-cli runs of one case that was started ahead of its test.
struct StartedCase {
    QTemporaryDir dir; // declared first, so that it goes after the processes that use it
    std::vector<std::unique_ptr<SignProcess>> signs;
    std::vector<std::unique_ptr<CliSequence>> sequences;

    SignProcess& sign(const QStringList& options);
    void run(QList<QStringList> runs);
    // Commands that do not depend on each other, against one sign: each on a connection of its own
    // over the LAN, which takes any number of clients at once, and one after another over the
    // serial line, which has a single far end.
    void runEach(SignProcess& target, const QList<QStringList>& commands);
    bool signsStarted();
    // Every result, in the order the runs were given.
    QList<CliRun> results();
};

// What the lumetra-cli tests of every command family share.
//
// Most of the time of their cases goes into the programs' own waits: an answer that never comes
// is waited for until the time-out, and hold and release pause for seconds after asking. Such cases
// are started side by side in a test class's initTestCase(), each against signs of its own, and
// their tests, which come after the quick serial-line cases, check what they gave.
class CliFixture {
protected:
    // A case for the test and data row, to be started now and taken by that test when it runs.
    StartedCase& start(const QString& test, const QString& row = {});
    // The case started for the running test and data row, handed over to it.
    std::unique_ptr<StartedCase> take();
    // Ends the cases no test took: their runs are waited for and their signs stopped.
    void clearStarted();
    // One data row for each endpoint option, for a test that runs over both.
    static void addEndpointRows();

private:
    std::map<QString, std::unique_ptr<StartedCase>> started_;
};

} // namespace lumetra::testing
