// lumetra-cli's firmware commands: the files they refuse before anything is sent or written.

#include "signprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace lumetra::testing;

namespace {

// Folder of firmware files given at compile time through LUMETRA_FIRMWARE_DATA.
const QString Firmware = QStringLiteral(LUMETRA_FIRMWARE_DATA);
const QString CpuFile = Firmware + QStringLiteral("/KzCpu V1.20.s1x");

// Formats a run for QVERIFY2 failure messages.
QString describe(const CliRun& run)
{
    return QStringLiteral("exit %1, out: %2, err: %3").arg(run.exitCode).arg(run.out, run.err);
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TstE2eFirmware : public QObject {
    Q_OBJECT

private slots:
    // What is no firmware file is refused with exit code 2, naming it, before the link is tried
    // (port 9 would refuse the connection) and before anything is written.
    void whatIsNoFirmwareFileIsRefused_data()
    {
        // name is a file that each row's setup creates in a fresh directory; problem is a fragment
        // stderr must contain next to the path.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << "none.s1x"
                                 << "does not exist";
        QTest::newRow("a folder") << "folder.s1x"
                                  << "is a folder";
        QTest::newRow("a FIFO") << "fifo.s1x"
                                << "is not a regular file";
        QTest::newRow("a link to /dev/zero") << "zero.s1x"
                                             << "is not a regular file";
        QTest::newRow("empty") << "empty.s1x"
                               << "is empty";
        QTest::newRow("random bytes") << "random.s1x"
                                      << "line 1:";
        // A good firmware file of another kind. Only firmware update with --kind cpu refuses it.
        QTest::newRow("no display firmware") << "KzPower V1.10.s1x"
                                             << "is no KzCpu firmware";
    }

    // Every candidate file is created before the row runs, then both commands are tried against
    // the row's file.
    void whatIsNoFirmwareFileIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        QTemporaryDir files;
        const QDir at(files.path());
        QVERIFY(at.mkdir(QStringLiteral("folder.s1x")));
        // A named pipe: opening it for reading waits for a writer, so it must be refused as a
        // non-regular file.
        QVERIFY(::mkfifo(QFile::encodeName(at.filePath(QStringLiteral("fifo.s1x"))).constData(), 0600) == 0);
        // A symbolic link whose target is a device with no end to its data.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), at.filePath(QStringLiteral("zero.s1x"))));
        WriteFile(at.filePath(QStringLiteral("empty.s1x")), {});
        WriteFile(at.filePath(QStringLiteral("random.s1x")), QByteArray::fromHex("8f3a00c1d27e55aa019b"));
        QVERIFY(QFile::copy(Firmware + QStringLiteral("/KzPower V1.10.s1x"),
                            at.filePath(QStringLiteral("KzPower V1.10.s1x"))));
        const QString path = at.filePath(name);
        const QString out = at.filePath(QStringLiteral("out.bin"));
        // firmware image would write out.bin; firmware update would connect to port 9.
        for (const QStringList& command :
             {QStringList{QStringLiteral("firmware"), QStringLiteral("image"), path, QStringLiteral("--kind"),
                          QStringLiteral("led"), QStringLiteral("--out"), out},
              QStringList{QStringLiteral("--lan"), QStringLiteral("127.0.0.1:9"), QStringLiteral("firmware"),
                          QStringLiteral("update"), path, QStringLiteral("--kind"), QStringLiteral("cpu")}}) {
            if (command.contains(QStringLiteral("image")) && name.startsWith(QLatin1String("KzPower")))
                continue; // an image of any kind is made from any good file
            const CliRun run = runCli(command, 10000);
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.err.contains(path) && run.err.contains(problem), qPrintable(describe(run)));
            // Checked after both commands, so neither may leave out.bin behind.
            QVERIFY(!QFile::exists(out));
        }
    }

    // The image is never written over the firmware file it comes from, however the path is spelt.
    void theImageIsNeverWrittenOverItsSource_data()
    {
        // Paths relative to the row's temporary directory.
        QTest::addColumn<QString>("out");
        QTest::newRow("the same path") << "KzCpu V1.20.s1x";
        // sub is created below, so sub/.. resolves back to the directory holding the source.
        QTest::newRow("another spelling") << "sub/../KzCpu V1.20.s1x";
        QTest::newRow("a link to it") << "link.s1x";
        QTest::newRow("a hard link to it") << "hard.s1x";
    }

    void theImageIsNeverWrittenOverItsSource()
    {
        QFETCH(QString, out);
        QTemporaryDir files;
        const QDir at(files.path());
        const QString source = at.filePath(QStringLiteral("KzCpu V1.20.s1x"));
        QVERIFY(QFile::copy(CpuFile, source));
        QVERIFY(at.mkdir(QStringLiteral("sub")));
        QVERIFY(QFile::link(source, at.filePath(QStringLiteral("link.s1x"))));
        // A hard link shares the source's file data under another name, so comparing path strings
        // alone would not catch it.
        QVERIFY(::link(QFile::encodeName(source).constData(),
                       QFile::encodeName(at.filePath(QStringLiteral("hard.s1x"))).constData()) == 0);
        const QByteArray before = contents(source);
        const CliRun run =
            runCli({QStringLiteral("firmware"), QStringLiteral("image"), source, QStringLiteral("--kind"),
                    QStringLiteral("cpu"), QStringLiteral("--out"), at.filePath(out)});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("itself: nothing was written")), qPrintable(describe(run)));
        // The source must be byte for byte what it was before the run.
        QVERIFY(contents(source) == before);
    }
};

QTEST_GUILESS_MAIN(TstE2eFirmware)
#include "tst_e2e_firmware.moc"
