// lumetra-cli's identify against lumetra-sign, both as real processes, over loopback TCP and a
// pseudo-terminal, and its firmware images made from S-record files.

#include "clifixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra::testing;

namespace {

// A command for identify and the text its output must start with.
struct IdentifyCase {
    QStringList command;
    QString starts;
};

// Both the start of the case and its check call this function, so runs[i] answers cases[i]. The
// extra absent-address run is appended after them.
QList<IdentifyCase> identifyCases()
{
    return {
        {{QStringLiteral("identify")}, QStringLiteral("KzPower V1.09")},
        {{QStringLiteral("identify"), QStringLiteral("--address"), QStringLiteral("18")},
         QStringLiteral("KzPower V1.09")},
        {{QStringLiteral("identify"), QStringLiteral("--address"), QStringLiteral("3")},
         QStringLiteral("KzCpu V2.05")},
        {{QStringLiteral("identify"), QStringLiteral("--address"), QStringLiteral("1"),
          QStringLiteral("--module"), QStringLiteral("6")},
         QStringLiteral("GMX210 V1.03")},
    };
}

} // namespace

class TestEndToEndCliFirmware : public QObject, public CliFixture {
    Q_OBJECT

private:
    void startIdentify(const QString& endpoint)
    {
        StartedCase& c = start(QStringLiteral("identifyEveryUnitKind"), endpointRow(endpoint));
        // --display-version 2.05 is the version that the address 3 case expects in "KzCpu V2.05".
        SignProcess& sign =
            c.sign({endpoint, QStringLiteral("--power"), QStringLiteral("2"), QStringLiteral("--displays"),
                    QStringLiteral("3"), QStringLiteral("--display-version"), QStringLiteral("2.05")});
        QList<QStringList> commands;
        for (const IdentifyCase& identify : identifyCases())
            commands.append(identify.command);
        // Nothing is at 4; one try shows it.
        commands.append({QStringLiteral("--retries"), QStringLiteral("1"), QStringLiteral("identify"),
                         QStringLiteral("--address"), QStringLiteral("4")});
        // Five commands in all: the four cases plus address 4 with one try.
        c.runEach(sign, commands);
    }

private slots:
    void initTestCase()
    {
        for (const QString& endpoint : Endpoints)
            startIdentify(endpoint);
    }

    void cleanupTestCase() { clearStarted(); }

    void firmwareImage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("exitCode");
        // FILE and OUT are placeholders that firmwareImage replaces with the real input and output
        // paths after the run.
        QTest::addColumn<QString>("said"); // the output or the message, FILE and OUT standing for the paths
        // 0x0000..0x3263 spans 0x3263 + 1 = 12900 bytes, the count printed.
        QTest::newRow("power box, S1")
            << "KzPower V1.10.s1x"
            << "power" << 0 << "OUT: 12900 bytes, addresses 0x0000..0x3263; holds \"KzPower\"\n";
        // 0xF7FF - 0xC200 + 1 = 0x3600 = 13824 bytes, the window for LED modules.
        QTest::newRow("LED modules, in their window")
            << "GMX210 V2.07.s19"
            << "led" << 0 << "OUT: 13824 bytes, addresses 0xC200..0xF7FF; holds \"GMX210\"\n";
        QTest::newRow("S3 records where LED modules take S1")
            << "KzCpu V1.20.s1x"
            << "led" << 2
            << "lumetra-cli: FILE line 2: an S3 record, where this image takes S1 records only\n";
        // An unknown --kind is refused with exit code 2, and its message names no file.
        QTest::newRow("a kind that is none") << "KzCpu V1.20.s1x"
                                             << "gmx" << 2 << "lumetra-cli: --kind takes power, cpu or led\n";
    }

    void firmwareImage()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("image.bin"));
        // LUMETRA_FIRMWARE_DATA is the folder that holds both the S-record inputs and the expected
        // .bin images.
        const QString path = QDir(QStringLiteral(LUMETRA_FIRMWARE_DATA)).filePath(file);
        const CliRun run = runCli({QStringLiteral("firmware"), QStringLiteral("image"), path,
                                   QStringLiteral("--kind"), kind, QStringLiteral("--out"), out});
        said.replace(QStringLiteral("FILE"), path).replace(QStringLiteral("OUT"), out);
        QCOMPARE(run.exitCode, exitCode);
        // On failure the message goes to stderr, and no image file may be left at OUT.
        if (exitCode != 0) {
            QCOMPARE(run.err, said);
            QVERIFY(!QFileInfo::exists(out));
            return;
        }
        QCOMPARE(run.out, said);
        QFile image(out);
        // The expected image sits beside its source under the complete base name: "KzPower
        // V1.10.s1x" gives "KzPower V1.10.bin".
        QFile expected(QDir(QStringLiteral(LUMETRA_FIRMWARE_DATA))
                           .filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".bin")));
        QVERIFY(image.open(QIODevice::ReadOnly) && expected.open(QIODevice::ReadOnly));
        QVERIFY(image.readAll() == expected.readAll());
    }

    // The cases below were started by initTestCase().

    void identifyEveryUnitKind_data() { addEndpointRows(); }
    void identifyEveryUnitKind()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        const QList<CliRun> runs = c->results();
        const QList<IdentifyCase> cases = identifyCases();
        QCOMPARE(runs.size(), cases.size() + 1);
        for (qsizetype i = 0; i < cases.size(); ++i)
            QVERIFY2(runs[i].exitCode == 0 && runs[i].out.startsWith(cases[i].starts),
                     qPrintable(describe(runs[i])));
        // The run appended last, for address 4 with one try, must fail with exit code 4 and the
        // error 10 message.
        const CliRun& absent = runs.back();
        QVERIFY2(absent.exitCode == 4, qPrintable(describe(absent)));
        QVERIFY2(absent.err.contains(QStringLiteral(
                     "The display is not answering, please check the connection. (error 10: no unit "
                     "answered in time")),
                 qPrintable(describe(absent)));
    }
};

QTEST_GUILESS_MAIN(TestEndToEndCliFirmware)
#include "tst_e2e_cli_firmware.moc"
