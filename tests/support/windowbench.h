#pragma once

#include "fakelink.h"
#include "ledfont.h"
#include "mainwindow.h"
#include "operationguard.h"
#include "scriptedprompter.h"
#include "simulatedpeer.h"
#include "tglmod.h"
#include "tglobal.h"
#include "tgrafici.h"
#include "tsa.h"
#include "virtualclock.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace lumetra::testing {

// The main window on virtual time, with a data folder of its own, reaching a simulated installation
// over a fake LAN link: no process, no socket, no real waits. The window's timers are not left to
// run: a test calls Timer1Timer() where the real window would tick.
struct WindowBench {
    QTemporaryDir dir;
    config::TGlobal global{dir.path()};
    VirtualClock clock;
    FakeSerialLink serial{clock};
    FakeLanLink lan{clock};
    SimulatedPeer peer;
    device::TSA sa{clock, &serial, &lan};
    device::TGLMOD glmod{clock, &serial, &lan};
    device::OperationGuard guard{sa, glmod};
    ScriptedPrompter prompter;
    graphics::TGrafici grafici{global.DataFolder, clock};
    ledfont::LedFont font; // empty unless a test gives one: the LED widgets stay dark
    std::unique_ptr<app::TForm1> window;

    // `settings`: the settings file's text; by default the LAN link to the simulated installation.
    explicit WindowBench(int displays = 2) : peer(displays)
    {
        lan.responder = peer.answering();
        writeSettings(QStringLiteral("[Communication]\r\nType=1\r\nIpAddress=192.0.2.7\r\nPort=4001\r\n"));
    }
    void writeSettings(const QString& text) const
    {
        QFile ini(global.SettingsFile);
        if (ini.open(QIODevice::WriteOnly))
            ini.write(text.toLatin1());
    }
    // Makes and shows the window, as main does.
    app::TForm1& open(const QStringList& arguments = {}, bool demo = false)
    {
        window = std::make_unique<app::TForm1>(app::MainWindowDeps{global, clock, sa, glmod, lan, guard,
                                                                   prompter, grafici, font, arguments, demo});
        window->show();
        return *window;
    }
    template <class T> T* find(const QString& name) const { return window->findChild<T*>(name); }
    // The text the simulated sign shows at a line.
    QByteArray line(int number) const { return peer.state.lines.value(number); }
};

} // namespace lumetra::testing
