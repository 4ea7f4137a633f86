#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace lumetra::cli {

class CliArguments;
class CliSession;

// One command of the tool: its name, how it is called, what it does, and the code that runs it.
struct Command {
    QString name;
    QString synopsis;
    QString help;
    bool needsLink = true; // false: runs without a connection (decode)
    std::function<int(CliSession&, CliArguments&)> run;
};

const QList<Command>& allCommands();

// The commands, one per family of requests.
int runIdentify(CliSession& session, CliArguments& args);
// identify --all [--latest-power V] [--latest-cpu V] [--latest-led V]: the arguments after "--all".
int runIdentifyAll(CliSession& session, CliArguments& args);
int runClock(CliSession& session, CliArguments& args);
int runStatus(CliSession& session, CliArguments& args);
int runHold(CliSession& session, CliArguments& args);
int runRelease(CliSession& session, CliArguments& args);
int runTest(CliSession& session, CliArguments& args);
int runSetup(CliSession& session, CliArguments& args);
int runConfig(CliSession& session, CliArguments& args);
int runText(CliSession& session, CliArguments& args);
int runMemory(CliSession& session, CliArguments& args);
int runBank(CliSession& session, CliArguments& args);
int runDecode(CliSession& session, CliArguments& args);
int runRender(CliSession& session, CliArguments& args);
int runImage(CliSession& session, CliArguments& args);
// image send FILE.bmp --config FILE.vis [--reverse]: the arguments after "send".
int runImageSend(CliSession& session, CliArguments& args);
int runProgram(CliSession& session, CliArguments& args);
int runFirmware(CliSession& session, CliArguments& args);
int runSystem(CliSession& session, CliArguments& args);
int runBrightness(CliSession& session, CliArguments& args);
int runClear(CliSession& session, CliArguments& args);
int runNames(CliSession& session, CliArguments& args);

} // namespace lumetra::cli
