// How long the device link takes for its typical operations against `lumetra-sign --baud 9600` on a
// serial pseudo-terminal, compared with the time the bytes themselves need on a 9600-baud 8N1 wire.
//
// Usage: bench_link [PATH-TO-lumetra-sign] [REPEATS]

#include "countinglink.h"
#include "eventloopclock.h"
#include "operationguard.h"
#include "tglmod.h"
#include "tncomm32.h"
#include "tsa.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <functional>

using namespace lumetra;

namespace {

constexpr int Baud = 9600;

double wireMs(qint64 bytes)
{
    return bytes * 10.0 * 1000.0 / Baud; // 8N1: ten bits a byte
}

struct Measure {
    const char* name;
    std::function<bool()> run;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString signPath =
        argc > 1 && argv[1][0] != 0 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LUMETRA_SIGN_PATH);
    const int repeats = argc > 2 ? qMax(1, atoi(argv[2])) : 3;

    QProcess sign;
    sign.start(signPath, {QStringLiteral("--pty"), QStringLiteral("--baud"), QString::number(Baud)});
    QString device;
    for (int i = 0; i < 50 && device.isEmpty(); ++i) {
        sign.waitForReadyRead(100);
        device = QRegularExpression(QStringLiteral("serial (\\S+)"))
                     .match(QString::fromUtf8(sign.peek(4096)))
                     .captured(1);
    }
    if (device.isEmpty()) {
        std::fprintf(stderr, "bench_link: lumetra-sign did not start\n");
        return 1;
    }

    device::EventLoopClock clock;
    device::TNComm32 port;
    bench::CountingSerialLink serial(port);
    device::TSA sa(clock, &serial, nullptr);
    device::TGLMOD glmod(clock, &serial, nullptr);
    sa.UseLan = glmod.UseLan = false;
    sa.PortDevice = glmod.PortDevice = device;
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
             return link.opened() && glmod.ReadProgramList(list, names, infos);
         }},
        {"65280-byte bank write",
         [&] {
             device::BankOperation link(guard, {160, 2000, 2});
             glmod.Bank = 2;
             return link.opened() && glmod.SendFile(bank, "BENCH.PRG", 0);
         }},
    };

    std::printf("%-24s %10s %12s %12s %8s\n", "operation", "bytes", "measured ms", "wire ms", "ratio");
    for (const Measure& m : measures) {
        double best = 0;
        qint64 bytes = 0;
        for (int r = 0; r < repeats; ++r) {
            serial.reset();
            QElapsedTimer timer;
            timer.start();
            if (!m.run()) {
                std::fprintf(stderr, "bench_link: %s failed\n", m.name);
                return 1;
            }
            const double ms = timer.nsecsElapsed() / 1e6;
            best = r == 0 ? ms : qMin(best, ms);
            bytes = serial.total();
        }
        std::printf("%-24s %10lld %12.0f %12.0f %8.2f\n", m.name, static_cast<long long>(bytes), best,
                    wireMs(bytes), best / wireMs(bytes));
    }
    sign.terminate();
    sign.waitForFinished(3000);
    return 0;
}
