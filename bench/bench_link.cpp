// How long the device link takes for its typical operations against `lumetra-sign --baud 9600`,
// compared with the time the bytes themselves need on a 9600-baud 8N1 wire: over a serial
// pseudo-terminal, and over the LAN through the simulated sign's serial-to-Ethernet adapter, for
// each reply timing and each LAN pacing.
//
// Usage: bench_link [PATH-TO-lumetra-sign] [REPEATS] [FILTER]
//   FILTER: only the scenarios whose name holds it ("serial", "wire", "complete")

#include "countinglink.h"
#include "eventloopclock.h"
#include "operationguard.h"
#include "tcplink.h"
#include "tglmod.h"
#include "tncomm32.h"
#include "tsa.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

#include <cstdio>
#include <functional>

using namespace lumetra;
using device::LanPacing;
using device::ReplyTiming;

namespace {

constexpr int Baud = 9600;

double wireMs(qint64 bytes)
{
    return static_cast<double>(bytes) * 10.0 * 1000.0 / Baud; // 8N1: ten bits a byte
}

struct Scenario {
    const char* name;
    bool lan;
    ReplyTiming replies;
    LanPacing pacing;
    int adapterBuffer; // the simulated adapter's, and on the wire pacing the program's own
};

// Fixed pauses send each request whole, so they run against an older adapter that holds a whole
// request; the wire pacing runs against a small one.
const Scenario Scenarios[] = {
    {"serial, quiet line", false, ReplyTiming::QuietLine, LanPacing::FixedPauses, 0},
    {"serial, complete replies", false, ReplyTiming::CompleteReplies, LanPacing::FixedPauses, 0},
    {"LAN, fixed pauses, quiet line", true, ReplyTiming::QuietLine, LanPacing::FixedPauses, 1024},
    {"LAN, fixed pauses, complete replies", true, ReplyTiming::CompleteReplies, LanPacing::FixedPauses, 1024},
    {"LAN, paced by the wire, quiet line", true, ReplyTiming::QuietLine, LanPacing::PacedByWire, 256},
    {"LAN, paced by the wire, complete replies", true, ReplyTiming::CompleteReplies, LanPacing::PacedByWire,
     256},
};

struct Measure {
    const char* name;
    std::function<bool()> run;
};

// The simulated sign of one scenario, with the endpoint it printed.
class Sign {
public:
    bool start(const QString& path, const Scenario& scenario)
    {
        QStringList arguments{QStringLiteral("--baud"), QString::number(Baud)};
        if (scenario.lan)
            arguments << QStringLiteral("--lan") << QStringLiteral("127.0.0.1:0")
                      << QStringLiteral("--adapter-buffer") << QString::number(scenario.adapterBuffer);
        else
            arguments << QStringLiteral("--pty");
        process_.start(path, arguments);
        const QRegularExpression endpoint(scenario.lan ? QStringLiteral("lan (\\S+):(\\d+)")
                                                       : QStringLiteral("serial (\\S+)"));
        for (int i = 0; i < 50 && !match_.hasMatch(); ++i) {
            process_.waitForReadyRead(100);
            output_ += QString::fromUtf8(process_.readAll());
            match_ = endpoint.match(output_);
        }
        return match_.hasMatch();
    }
    QString endpoint(int n) const { return match_.captured(n); }
    // The bytes the adapter lost since the last call.
    qint64 takeLost()
    {
        output_ += QString::fromUtf8(process_.readAll());
        qint64 lost = 0;
        static const QRegularExpression line(QStringLiteral("adapter lost (\\d+) bytes"));
        for (auto it = line.globalMatch(output_); it.hasNext();)
            lost += it.next().captured(1).toLongLong();
        output_.clear();
        return lost;
    }
    ~Sign()
    {
        process_.terminate();
        process_.waitForFinished(3000);
    }

private:
    QProcess process_;
    QString output_;
    QRegularExpressionMatch match_;
};

bool runScenario(const QString& signPath, const Scenario& scenario, int repeats)
{
    Sign sign;
    if (!sign.start(signPath, scenario)) {
        std::fprintf(stderr, "bench_link: lumetra-sign did not start\n");
        return false;
    }
    device::EventLoopClock clock;
    device::TNComm32 port;
    QTcpSocket socket;
    device::TcpLink tcp(socket);
    bench::CountingSerialLink serial(port);
    bench::CountingLanLink lan(tcp);
    device::TSA sa(clock, &serial, &lan);
    device::TGLMOD glmod(clock, &serial, &lan);
    device::ConnectionSettings settings;
    settings.UseLan = scenario.lan;
    if (scenario.lan) {
        settings.LanAddress = sign.endpoint(1);
        settings.LanPort = sign.endpoint(2).toInt();
    } else {
        settings.PortDevice = sign.endpoint(1);
    }
    settings.timing = {scenario.replies, scenario.pacing,
                       scenario.adapterBuffer > 0 ? scenario.adapterBuffer
                                                  : device::LinkTiming::DefaultAdapterBuffer};
    device::applyConnection(settings, sa, glmod);
    device::OperationGuard guard(sa, glmod);

    const QByteArray bank(65280, '\x5A');
    const Measure measures[] = {
        {"clock read",
         [&] {
             device::DisplayOperation link(guard, {17, 2000, 2});
             return link.opened() && sa.ReadClock().isValid();
         }},
        {"configuration send",
         [&] {
             device::DisplayOperation link(guard, {17, 2000, 2});
             device::ConfigurationRecord layout;
             layout.Columns = 3;
             layout.Rows = 2;
             return link.opened() && sa.SendConfiguration(layout);
         }},
        {"16-bank list read",
         [&] {
             device::BankOperation link(guard, {160, 2000, 2});
             QStringList list, names, infos;
             return link.opened() && glmod.ReadProgramList(list, names, infos) &&
                    glmod.UnansweredBanks.isEmpty();
         }},
        {"65280-byte bank write",
         [&] {
             device::BankOperation link(guard, {160, 2000, 2});
             glmod.Bank = 2;
             return link.opened() && glmod.SendFile(bank, "BENCH.PRG", 0);
         }},
    };

    std::printf("\n%s\n", scenario.name);
    std::printf("  %-24s %8s %12s %10s %7s %6s\n", "operation", "bytes", "measured ms", "wire ms", "ratio",
                "lost");
    // The LAN connects once, as the program does; what connecting costs is not the link's pace.
    if (scenario.lan) {
        const device::DisplayOperation connect(guard, {17, 2000, 2});
    }
    for (const Measure& m : measures) {
        double best = 0;
        qint64 bytes = 0;
        qint64 lost = 0;
        for (int r = 0; r < repeats; ++r) {
            serial.reset();
            lan.reset();
            QElapsedTimer timer;
            timer.start();
            const bool ok = m.run();
            const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            clock.sleep(50); // lets the last words of the sign arrive
            lost += sign.takeLost();
            if (!ok) {
                std::fprintf(stderr, "bench_link: %s failed (%lld bytes lost)\n", m.name,
                             static_cast<long long>(lost));
                return false;
            }
            best = r == 0 ? ms : qMin(best, ms);
            bytes = scenario.lan ? lan.total() : serial.total();
        }
        std::printf("  %-24s %8lld %12.0f %10.0f %7.2f %6lld\n", m.name, static_cast<long long>(bytes), best,
                    wireMs(bytes), best / wireMs(bytes), static_cast<long long>(lost));
        std::fflush(stdout);
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString signPath =
        argc > 1 && argv[1][0] != 0 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LUMETRA_SIGN_PATH);
    const int repeats = argc > 2 ? qMax(1, atoi(argv[2])) : 1;
    const QString filter = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    std::printf(
        "Every figure is the best of %d; ratio = measured / wire time of the bytes at %d baud, 8N1.\n",
        repeats, Baud);
    for (const Scenario& scenario : Scenarios) {
        if (!QString::fromLatin1(scenario.name).contains(filter, Qt::CaseInsensitive))
            continue;
        if (!runScenario(signPath, scenario, repeats))
            return 1;
    }
    return 0;
}
