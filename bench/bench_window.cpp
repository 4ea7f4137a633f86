// How quiet and how responsive the window is.
//
//   idle:  the CPU the window uses while nobody touches it, on each page, offline and then online
//          with a simulated sign (from /proc/self/stat, over SECONDS per page; default 60).
//   input: how long a keystroke can wait while a configuration read runs against a sign whose
//          power box never answers: the longest stretch between two moments at which the window
//          lets user input through, over the whole read.
//   start: how long the window takes from the start of its process to its first frame (the
//          median of 10 starts, each in a process of its own with an empty data folder).
//   memory: the resident memory of the window once every page has been opened, online.
//
// Usage: bench_window [idle|input|start|memory|all] [SECONDS]
// Run it on a display (or under xvfb-run) for figures from the real platform.

#include "configurationactions.h"
#include "eventloopclock.h"
#include "ledfont.h"
#include "mainwindow.h"
#include "operationguard.h"
#include "silentprompter.h"
#include "simulatedsign.h"
#include "tcplink.h"
#include "tglmod.h"
#include "tglobal.h"
#include "tgrafici.h"
#include "tncomm32.h"
#include "tsa.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

using namespace lumetra;

namespace {

using bench::SilentPrompter;

// The real clock, noting every moment it lets user input through.
class NotingClock : public device::EventLoopClock {
public:
    QList<qint64> inputPoints;

protected:
    void dispatch() override
    {
        inputPoints.append(now());
        EventLoopClock::dispatch();
    }
};

// Counts the widgets painted, by class: an idle window paints nothing.
class PaintCounter : public QObject {
public:
    QMap<QString, int> paints;
    int total() const
    {
        int n = 0;
        for (int count : paints)
            n += count;
        return n;
    }
    QString busiest() const
    {
        QString name;
        for (auto it = paints.begin(); it != paints.end(); ++it)
            if (name.isEmpty() || it.value() > paints.value(name))
                name = it.key();
        return name;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char(' ') +
                     watched->objectName()];
        return false;
    }
};

// CPU seconds this process has used.
double cpuSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble(); // utime, stime
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A figure of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMegabytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Ends the event loop at the first frame the window paints.
class FirstFrame : public QObject {
public:
    explicit FirstFrame(QWidget& window) : window_(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }

private:
    QWidget& window_;
};

void Idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One window with its engines, on the real clock and a real socket.
struct Program {
    QTemporaryDir dir;
    config::TGlobal global{dir.path()};
    NotingClock clock;
    device::TNComm32 serial;
    QTcpSocket socket;
    device::TcpLink lan{socket};
    device::TSA sa{clock, &serial, &lan};
    device::TGLMOD glmod{clock, &serial, &lan};
    device::OperationGuard guard{sa, glmod};
    SilentPrompter prompter;
    const ledfont::LedFont font = ledfont::LedFont::fromDataFolder(global.DataFolder);
    graphics::TGrafici grafici{global.DataFolder, clock};
    app::TForm1 window{{global, clock, sa, glmod, lan, guard, prompter, grafici, font, {}, true}};
    app::SimulatedSign sign;

    Program()
    {
        window.resize(1024, 720);
        window.show();
    }
    bool connect(const QStringList& faults)
    {
        QString error;
        if (!sign.start(error, faults)) {
            std::fprintf(stderr, "bench_window: %s\n", qPrintable(error));
            return false;
        }
        device::ConnectionSettings settings;
        settings.UseLan = true;
        settings.LanAddress = sign.address();
        settings.LanPort = sign.port();
        return guard.connectLink(settings);
    }
};

int runIdle(int seconds)
{
    Program p;
    if (!p.connect({}))
        return 1;
    auto* tabs = p.window.findChild<QTabWidget*>(QStringLiteral("PC"));
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    std::printf("%-16s %12s %12s %14s  %s\n", "page", "offline %", "online %", "paints/s", "most painted");
    QList<double> offline;
    for (bool online : {false, true}) {
        if (online) {
            p.window.configuration().LeggiConfigurazioneExecute();
            if (!p.window.state().Online) {
                std::fprintf(stderr, "bench_window: the simulated sign did not put the window online\n");
                return 1;
            }
        }
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            Idle(1000); // settle after the change of page
            counter.paints.clear();
            const double before = cpuSeconds();
            Idle(seconds * 1000);
            const double percent = (cpuSeconds() - before) * 100.0 / seconds;
            if (!online) {
                offline.append(percent);
                continue;
            }
            std::printf("%-16s %12.2f %12.2f %14.1f  %s\n", qPrintable(tabs->tabText(i)), offline.value(i),
                        percent, counter.total() / double(seconds), qPrintable(counter.busiest()));
            std::fflush(stdout);
        }
    }
    return 0;
}

// Run in a process of its own: shows the window and ends at its first frame.
int runFirstFrame()
{
    Program p;
    FirstFrame frame(p.window);
    return QApplication::exec();
}

int runStart(const QString& self)
{
    QList<double> times;
    for (int i = 0; i < 10; ++i) {
        QProcess child;
        QElapsedTimer timer;
        timer.start();
        child.start(self, {QStringLiteral("first-frame")});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            std::fprintf(stderr, "bench_window: the window did not show\n");
            return 1;
        }
        times.append(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("start to first frame: %.0f ms (median of %lld; fastest %.0f, slowest %.0f)\n",
                (times[4] + times[5]) / 2, static_cast<long long>(times.size()), times.first(), times.last());
    return 0;
}

int runMemory()
{
    Program p;
    if (!p.connect({}))
        return 1;
    p.window.configuration().LeggiConfigurazioneExecute();
    auto* tabs = p.window.findChild<QTabWidget*>(QStringLiteral("PC"));
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i))
            continue;
        tabs->setCurrentIndex(i);
        Idle(300);
    }
    Idle(1000);
    std::printf("resident memory with every page opened: %.1f MB (peak %.1f MB)\n", statusMegabytes("VmRSS"),
                statusMegabytes("VmHWM"));
    return 0;
}

int runInput()
{
    Program p;
    // The power box at 17 never answers: the read waits out both of its tries.
    if (!p.connect({QStringLiteral("--silent"), QStringLiteral("17")}))
        return 1;
    p.clock.inputPoints.clear();
    const qint64 start = p.clock.now();
    p.window.configuration().LeggiConfigurazioneExecute();
    const qint64 end = p.clock.now();
    QList<qint64> points = p.clock.inputPoints;
    points.prepend(start);
    points.append(end);
    qint64 longest = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        longest = qMax(longest, points[i] - points[i - 1]);
    std::printf(
        "read against a silent sign: %lld ms, user input let through %lld times, longest wait %lld ms\n",
        static_cast<long long>(end - start), static_cast<long long>(p.clock.inputPoints.size()),
        static_cast<long long>(longest));
    return longest <= 300 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("all");
    const int seconds = argc > 2 ? qMax(1, atoi(argv[2])) : 60;
    if (mode == QLatin1String("first-frame"))
        return runFirstFrame();
    int status = 0;
    if (mode == QLatin1String("start") || mode == QLatin1String("all"))
        status |= runStart(QCoreApplication::applicationFilePath());
    if (mode == QLatin1String("memory") || mode == QLatin1String("all"))
        status |= runMemory();
    if (mode == QLatin1String("input") || mode == QLatin1String("all"))
        status |= runInput();
    if (mode == QLatin1String("idle") || mode == QLatin1String("all"))
        status |= runIdle(seconds);
    return status;
}
