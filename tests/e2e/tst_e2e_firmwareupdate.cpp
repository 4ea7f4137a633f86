// lumetra-cli firmware update against lumetra-sign, with the units' own pauses (about a minute):
// an update one display does not take is named and fails, a power box update says what it wrote,
// and either way the sign is left released.

#include "signprocess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace lumetra::testing;

namespace {

const QString Firmware = QStringLiteral(LUMETRA_FIRMWARE_DATA);

QString describe(const CliRun& run)
{
    return QStringLiteral("exit %1, out: %2, err: %3").arg(run.exitCode).arg(run.out, run.err);
}

// The last hold ("H") or release ("H0") request the sign's log shows.
QString lastHold(const QString& log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString last;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.contains("to 32: \"H0\""))
            last = QStringLiteral("H0");
        else if (line.contains("to 32: \"H\""))
            last = QStringLiteral("H");
    }
    return last;
}

} // namespace

class TstE2eFirmwareUpdate : public QObject {
    Q_OBJECT

private slots:
    void endsAsTheWindowsUpdateDoes()
    {
        QTemporaryDir dir;
        const QString cpuLog = dir.filePath(QStringLiteral("cpu.log"));
        const QString powerLog = dir.filePath(QStringLiteral("power.log"));
        // A display whose boot loader finds its check wrong stays in it.
        auto cpuSign =
            std::make_unique<SignProcess>(QStringList{QStringLiteral("--pty"), QStringLiteral("--bad-check"),
                                                      QStringLiteral("2"), QStringLiteral("--log"), cpuLog});
        auto powerSign = std::make_unique<SignProcess>(
            QStringList{QStringLiteral("--pty"), QStringLiteral("--power-version"), QStringLiteral("1.05"),
                        QStringLiteral("--log"), powerLog});
        QVERIFY(cpuSign->started() && powerSign->started());
        // Side by side: each run spends most of its time in the units' pauses.
        CliSequence cpu({cpuSign->link() + QStringList{QStringLiteral("firmware"), QStringLiteral("update"),
                                                       Firmware + QStringLiteral("/KzCpu V1.20.s1x"),
                                                       QStringLiteral("--kind"), QStringLiteral("cpu")}},
                        180000);
        CliSequence power(
            {powerSign->link() + QStringList{QStringLiteral("firmware"), QStringLiteral("update"),
                                             Firmware + QStringLiteral("/KzPower V1.10.s1x"),
                                             QStringLiteral("--kind"), QStringLiteral("power")}},
            180000);

        const CliRun notTaken = cpu.results().first();
        const CliRun written = power.results().first();
        // Stopped, the signs close their logs.
        cpuSign.reset();
        powerSign.reset();

        QCOMPARE(notTaken.exitCode, 4);
        QVERIFY2(notTaken.err.contains(QStringLiteral(
                     "KzCpu V1.20.s1x was not taken by display 2 (no answer since the update)")),
                 qPrintable(describe(notTaken)));
        QCOMPARE(lastHold(cpuLog), QStringLiteral("H0"));

        QCOMPARE(written.exitCode, 0);
        QVERIFY2(
            written.out.contains(QStringLiteral("KzPower V1.10.s1x (power, ")) &&
                written.out.contains(QStringLiteral("written into 1 power box: power box 1 \"KzPower V1.10")),
            qPrintable(describe(written)));
        QCOMPARE(lastHold(powerLog), QStringLiteral("H0"));
    }
};

QTEST_GUILESS_MAIN(TstE2eFirmwareUpdate)
#include "tst_e2e_firmwareupdate.moc"
