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

const QList<Command>& Commands();

// The commands, one per family of requests.
int RunIdentify(CliSession& session, CliArguments& args);
// identify --all [--latest-power V] [--latest-cpu V] [--latest-led V]: the arguments after "--all".
int RunIdentifyAll(CliSession& session, CliArguments& args);
int RunClock(CliSession& session, CliArguments& args);
int RunStatus(CliSession& session, CliArguments& args);
int RunHold(CliSession& session, CliArguments& args);
int RunRelease(CliSession& session, CliArguments& args);
int RunTest(CliSession& session, CliArguments& args);
int RunSetup(CliSession& session, CliArguments& args);
int RunConfig(CliSession& session, CliArguments& args);
int RunText(CliSession& session, CliArguments& args);
int RunMemory(CliSession& session, CliArguments& args);
int RunBank(CliSession& session, CliArguments& args);
int RunDecode(CliSession& session, CliArguments& args);
int RunRender(CliSession& session, CliArguments& args);
int RunImage(CliSession& session, CliArguments& args);
// image send FILE.bmp --config FILE.vis [--reverse]: the arguments after "send".
int RunImageSend(CliSession& session, CliArguments& args);
int RunProgram(CliSession& session, CliArguments& args);
int RunFirmware(CliSession& session, CliArguments& args);
int RunSystem(CliSession& session, CliArguments& args);
int RunBrightness(CliSession& session, CliArguments& args);
int RunClear(CliSession& session, CliArguments& args);
int RunNames(CliSession& session, CliArguments& args);

} // namespace lumetra::cli
