// The whole-system update against lumetra-sign as a real process on a serial pseudo-terminal: an
// installation of 2 power boxes, 4 displays and 24 LED modules with old firmware loses its power in
// the middle of the displays' update; once it is back, the next run finds the displays missing,
// restores every kind, and the units then report the files' versions. The update's pauses are the
// units' own (their restarts, the holds, the line's pace), so this test takes minutes: it carries
// the label "long" and runs apart from the quick suite.

#include "signprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumetra::testing;

namespace {

const QString Firmware = QStringLiteral(LUMETRA_FIRMWARE_DATA);

QStringList Installation(const QString& state)
{
    return {QStringLiteral("--pty"),
            QStringLiteral("--power"),
            QStringLiteral("2"),
            QStringLiteral("--displays"),
            QStringLiteral("4"),
            QStringLiteral("--power-version"),
            QStringLiteral("1.05"),
            QStringLiteral("--display-version"),
            QStringLiteral("1.10"),
            QStringLiteral("--led-version"),
            QStringLiteral("2.01"),
            QStringLiteral("--state"),
            state};
}

} // namespace

class TstE2eSystemUpdate : public QObject {
    Q_OBJECT

private slots:
    void aPowerCutIsRestoredByTheNextRun()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        const QString state = dir.filePath(QStringLiteral("state"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/Driver")));
        for (const QString& name : {QStringLiteral("KzPower V1.2.s1x"), QStringLiteral("KzCpu V1.20.s1x"),
                                    QStringLiteral("GMX210 V2.07.s19")})
            QVERIFY(
                QFile::copy(Firmware + QLatin1Char('/') + name, data + QStringLiteral("/Driver/") + name));
        const QStringList update{QStringLiteral("--data-dir"), data, QStringLiteral("system"),
                                 QStringLiteral("update")};

        {
            SignProcess sign(Installation(state)
                             << QStringLiteral("--power-cut") << QStringLiteral("display:10"));
            QVERIFY(sign.started());
            const CliRun cut = runCli(sign.link() + update, 300000);
            QVERIFY2(sign.waitForOutput(QStringLiteral("power cut")), qPrintable(sign.output()));
            // The link is gone with the installation's power: the run ends without a verdict.
            QCOMPARE(cut.exitCode, 3);
            QVERIFY2(cut.out.contains(QStringLiteral("Attempt 1/3   -   Updating Display ...")),
                     qPrintable(cut.out));
            QVERIFY(!cut.out.contains(QStringLiteral("Checking system")));
            QVERIFY(QFile::exists(data + QStringLiteral("/System.ini")));
        }

        SignProcess sign(Installation(state));
        QVERIFY(sign.started());
        const CliRun restore = runCli(sign.link() + update, 300000);
        QVERIFY2(restore.exitCode == 0, qPrintable(restore.out + restore.err));
        QVERIFY2(restore.out.contains(QStringLiteral("There was an error in previous updating.\n")),
                 qPrintable(restore.out));
        QVERIFY(restore.out.contains(
            QStringLiteral("Writing GMX210 V2.07.s19 into 24 LED modules behind displays 1, 2, 3, 4")));
        QVERIFY(restore.out.endsWith(QStringLiteral("The system has been updated and works correctly\n")));
        QVERIFY(!QFile::exists(data + QStringLiteral("/System.ini")));

        const CliRun check =
            runCli(sign.link() + QStringList{QStringLiteral("--data-dir"), data, QStringLiteral("system"),
                                             QStringLiteral("check")});
        QCOMPARE(check.exitCode, 0);
        QCOMPARE(check.out, QStringLiteral("KzPower V1.2 PowerBox 1 (2)\n"
                                           "KzCpu V1.20 Display 1 (4)\n"
                                           "GMX210 V2.07 Led 1.1 (24)\n"
                                           "Every unit has the firmware of the newest files.\n"));
    }
};

QTEST_GUILESS_MAIN(TstE2eSystemUpdate)
#include "tst_e2e_systemupdate.moc"
