// The newest firmware file of each kind in the "Driver" folder: versions read from the names and
// compared as numbers, the first of equal versions, patterns in either letter case, missing kinds.

#include "firmwarefiles.h"
#include "firmwarekind.h"
#include "tglobal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace lumetra;
using namespace lumetra::maintenance;

namespace {

// Creates an empty file; versions come from the names, so the contents never matter.
void touch(const QDir& dir, const QString& name)
{
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// Lets FirmwareKind serve as a QTest data column.
Q_DECLARE_METATYPE(lumetra::maintenance::FirmwareKind)

class TstFirmwareFiles : public QObject {
    Q_OBJECT

private slots:
    void findLatestFirmware_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<FirmwareKind>("kind");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<float>("version");

        // Versions are compared as numbers: V1.10 reads as 1.1, which is below 1.2.
        QTest::newRow("V1.2 is above V1.10") << QStringList{"KzPower V1.10.s1x", "KzPower V1.2.s1x"}
                                             << FirmwareKind::Power << "KzPower V1.2.s1x" << 1.2f;
        // v1.30 and V1.3 both read as 1.3; V1.3 is the one expected, and V1.1 is passed over.
        QTest::newRow("the first of equal versions")
            << QStringList{"KzPower v1.30.s1x", "KzPower V1.3.s1x", "KzPower V1.1.s1x"} << FirmwareKind::Power
            << "KzPower V1.3.s1x" << 1.3f;
        // Only power-kind names with the .s1x extension take part, so V9.0, V5.0 and V8 all lose
        // to V1.5.
        QTest::newRow("other kinds and extensions are not looked at")
            << QStringList{"KzCpu V9.0.s1x", "KzPower V5.0.s19", "KzPower V1.5.s1x", "GMX210 V8.s1x"}
            << FirmwareKind::Power << "KzPower V1.5.s1x" << 1.5f;
        // Pattern and names match in either letter case; "KzCpu 1.3" has no V and is lower anyway.
        QTest::newRow("letters in either case") << QStringList{"kzcpu V1.4.S1X", "KzCpu 1.3.s1x"}
                                                << FirmwareKind::Cpu << "kzcpu V1.4.S1X" << 1.4f;
        // A name with no version reads as -1, so any version beats it.
        QTest::newRow("a name without a version counts as -1")
            << QStringList{"KzCpu.s1x", "KzCpu V0.5.s1x"} << FirmwareKind::Cpu << "KzCpu V0.5.s1x" << 0.5f;
        // When no name carries a version, a file is still chosen, at version -1.
        QTest::newRow("only names without a version")
            << QStringList{"KzCpu_new.s1x", "KzCpu.s1x"} << FirmwareKind::Cpu << "KzCpu.s1x" << -1.0f;
        // For LED modules only .s19 counts, so V3.s1x is passed over and 2.10 beats 2.05.
        QTest::newRow("LED modules: GMX*.s19")
            << QStringList{"GMX210 V2.05.s19", "GMX210 V2.10.s19", "GMX210 V3.s1x"} << FirmwareKind::Led
            << "GMX210 V2.10.s19" << 2.1f;
        // Nothing fits: one name lacks the Kz prefix, the other has the wrong extension for the
        // power kind; the call returns false, empties the name and gives -1.
        QTest::newRow("none") << QStringList{"KzPower V1.0.s19", "Power V1.1.s1x"} << FirmwareKind::Power
                              << "" << -1.0f;
    }

    void findLatestFirmware()
    {
        QFETCH(QStringList, files);
        QFETCH(FirmwareKind, kind);
        QFETCH(QString, expected);
        QFETCH(float, version);
        QTemporaryDir dir;
        for (const QString& name : files)
            touch(QDir(dir.path()), name);
        // A folder whose name fits the pattern is no file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("KzPower V9.s1x")));
        // The start values differ from every expected result, so the call must write both, even
        // when it finds nothing.
        QString fileName = QStringLiteral("before");
        float found = 0;
        // Returns true exactly when a file was found.
        QCOMPARE(FindLatestFirmware(dir.path(), QLatin1String(formatOf(kind).searchPattern), fileName, found),
                 !expected.isEmpty());
        QCOMPARE(fileName, expected);
        QCOMPARE(found, version);
    }

    void findFirmwareFiles_data()
    {
        QTest::addColumn<QString>("folder"); // empty: a folder of these files
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("names"); // power, cpu, LED
        QTest::addColumn<QList<float>>("versions");

        // The test firmware folder, where each kind has a file with a version: the only row
        // expecting true.
        QTest::newRow("the test firmware")
            << QString::fromLatin1(LUMETRA_FIRMWARE_DATA) << QStringList{} << true
            << QStringList{"KzPower V1.2.s1x", "KzCpu V1.20.s1x", "GMX210 V2.07.s19"}
            << QList<float>{1.2f, 1.2f, 2.07f};
        // A missing kind keeps a default name with no version and -1.
        QTest::newRow("LED firmware missing")
            << QString() << QStringList{"KzPower V1.3.s1x", "KzCpu V1.15.s1x"} << false
            << QStringList{"KzPower V1.3.s1x", "KzCpu V1.15.s1x", "GMX210.s19"}
            << QList<float>{1.3f, 1.15f, -1.0f};
        // All three kinds are found, yet one file without a version is enough to make the result
        // false.
        QTest::newRow("a power box file without a version")
            << QString() << QStringList{"KzPower.s1x", "KzCpu V1.15.s1x", "GMX210 V2.s19"} << false
            << QStringList{"KzPower.s1x", "KzCpu V1.15.s1x", "GMX210 V2.s19"}
            << QList<float>{-1.0f, 1.15f, 2.0f};
        // A folder that does not exist leaves every kind with its default .s19 name and -1.
        QTest::newRow("no folder") << QStringLiteral("/nonexistent/Driver") << QStringList{} << false
                                   << QStringList{"KzPower.s19", "KzCpu.s19", "GMX210.s19"}
                                   << QList<float>{-1.0f, -1.0f, -1.0f};
    }

    void findFirmwareFiles()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, files);
        QFETCH(bool, all);
        QFETCH(QStringList, names);
        QFETCH(QList<float>, versions);
        QTemporaryDir dir;
        // Built on the temporary folder; the rows rely on DriverFolder then being the Driver
        // folder inside it.
        config::TGlobal global(dir.path());
        if (folder.isEmpty()) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Driver")));
            for (const QString& name : files)
                touch(QDir(global.Percorsi.DriverFolder), name);
        } else {
            global.Percorsi.DriverFolder = folder;
        }
        QCOMPARE(FindFirmwareFiles(global), all);
        const QList<const config::TGlobal::TDriver*> drivers{&global.Percorsi.Power, &global.Percorsi.Cpu,
                                                             &global.Percorsi.Gmx};
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(drivers[k]->FileName, names[k]);
            QCOMPARE(drivers[k]->Version, versions[k]);
        }
        // A kind that was found is read from the firmware folder; one that was not keeps its path.
        for (int k = 0; k < 3; ++k) {
            // A kind counts as found when its name is in the given folder, or among the files
            // created for the row.
            const bool found = !folder.isEmpty() ? QFileInfo::exists(QDir(folder).filePath(names[k]))
                                                 : files.contains(names[k]);
            // A kind not found keeps its path under the temporary folder's Driver, even when
            // DriverFolder was pointed elsewhere.
            const QString expected =
                QDir(found ? global.Percorsi.DriverFolder : dir.filePath(QStringLiteral("Driver")))
                    .filePath(names[k]);
            QCOMPARE(drivers[k]->Path, expected);
        }
    }
};

QTEST_GUILESS_MAIN(TstFirmwareFiles)
#include "tst_firmwarefiles.moc"
