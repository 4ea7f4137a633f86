// Programs built and sent into a memory bank through lumetra-cli and lumetra-sign on the serial
// pseudo-terminal, with a small program: the size limit is the sender test's business (on
// virtual time).

#include "bitmapfile.h"
#include "faceprobe.h"
#include "signprocess.h"
#include "systemlayout.h"
#include "visfile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::testing;

class TestEndToEndPrograms : public QObject {
    Q_OBJECT

private slots:
    // Two text steps and an image step, built, sent into bank 4, listed back, run, and seen playing
    // on the sign's face one step after another.
    void aProgramIsSentListedAndPlayed()
    {
        QTemporaryDir dir;
        const QString face = dir.filePath("face.png");
        SignProcess sign({"--pty", "--show", "--face", face});
        QVERIFY(sign.started());
        config::SystemLayout layout; // 2 x 1 displays, as the simulated sign
        layout.SetRowCount(1);
        layout.AutoNumberLines(config::SystemLayout::LeftToRight);
        const QString vis = dir.filePath("sign.vis");
        QVERIFY(config::VisFile::save(vis, layout));
        // The images folder of a 2 x 1 layout in the data folder.
        const QString images = dir.filePath("Images_192_16");
        QVERIFY(QDir().mkpath(images));
        WriteFile(images + "/hello.txt", "\xA7L0_0_0=HELLO\r\n");
        WriteFile(images + "/world.txt", "\xA7L1_0_3=WORLD\r\n");
        QImage half(192, 16, QImage::Format_Mono); // the left module lit
        half.setColor(0, qRgb(0, 0, 0));
        half.setColor(1, qRgb(255, 255, 255));
        half.fill(1);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 96; ++x)
                half.setPixel(x, y, 0);
        QString error;
        QVERIFY2(graphics::saveBitmapFile(half, images + "/half.bmp", error), qPrintable(error));
        WriteFile(images + "/SHOW.prg",
                  "half.bmp/C1/E1/M0/S3\r\nworld.txt/C1/E1/M0/S3\r\nhello.txt/C1/E1/M0/S3\r\n");

        const QStringList send{"--data-dir", dir.path(), "program",  "send", "SHOW.prg",
                               "--bank",     "4",        "--config", vis};
        const CliRun sent = runCli(sign.link() + send);
        QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));

        const CliRun list = runCli(sign.link() + QStringList{"bank", "list", "--across", "2", "--down", "1"});
        QCOMPARE(list.exitCode, 0);
        const QStringList rows = list.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 17); // the header and 16 banks
        // Its name, its share of the bank, the newest of its files' dates, built for 2 x 1 modules.
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^4 SHOW.prg \\d+\\.\\d\\d \\d\\d:\\d\\d:\\d\\d %1 yes$").arg(today))
                     .match(rows[4].simplified())
                     .hasMatch(),
                 qPrintable(rows[4]));
        QCOMPARE(rows[3].simplified(), QStringLiteral("3 - - - -"));

        // The image built into a file is what the bank holds.
        const QString built = dir.filePath("SHOW.bin");
        const CliRun build =
            runCli({"program", "build", images + "/SHOW.prg", "--config", vis, "--out", built});
        QVERIFY2(build.exitCode == 0, qPrintable(build.err));
        const QString stored = dir.filePath("stored.bin");
        const CliRun read = runCli(sign.link() + QStringList{"bank", "read", "--bank", "4", "--out", stored});
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        QFile builtFile(built), storedFile(stored);
        QVERIFY(builtFile.open(QIODevice::ReadOnly) && storedFile.open(QIODevice::ReadOnly));
        QCOMPARE(storedFile.readAll(), builtFile.readAll());

        const QImage before(face);
        const CliRun run = runCli(sign.link() + QStringList{"bank", "run", "4", "--brightness", "2"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(sign.waitForOutput("running: bank 4"));
        // The steps follow each other: the image's left module fully lit, then the text of the
        // second step alone on the right module, the image cleared before it.
        const auto leftLit = [](const QImage& shown) {
            return Lit(shown, 0, 0) && Lit(shown, 95, 15) && Lit(shown, 40, 7);
        };
        const QImage shown = nextFace(face, before);
        QVERIFY2(!shown.isNull() && leftLit(shown), "the image step did not show first");
        QVERIFY(!Lit(shown, 150, 7));
        const QImage next = nextFace(face, shown);
        QVERIFY(!next.isNull());
        QVERIFY(!Lit(next, 0, 0) && !Lit(next, 40, 7));
        bool rightLit = false;
        for (int x = 96; x < 192 && !rightLit; ++x)
            for (int y = 8; y < 16 && !rightLit; ++y)
                rightLit = Lit(next, x, y);
        QVERIFY2(rightLit, "the second text step never showed");
    }

    void refusedBeforeTheLinkOpens_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing program") << QStringList{"program", "send", "NONE.prg", "--bank", "2"} << 2
                                         << "File program doesn't exist!";
        QTest::newRow("missing page") << QStringList{"program", "send", "BROKEN", "--bank", "2"} << 2
                                      << "Error creating BROKEN.prg. Check files program.";
        QTest::newRow("bank out of range")
            << QStringList{"program", "send", "BROKEN.prg", "--bank", "17"} << 2 << "--bank";
        QTest::newRow("no port") << QStringList{"--serial", "/nonexistent/tty", "program", "send",
                                                "OK.prg",   "--bank",           "2"}
                                 << 3 << "Check serial port";
    }
    void refusedBeforeTheLinkOpens()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QTemporaryDir dir;
        config::SystemLayout layout;
        layout.SetRowCount(1);
        const QString vis = dir.filePath("sign.vis");
        QVERIFY(config::VisFile::save(vis, layout));
        WriteFile(dir.filePath("BROKEN.prg"), "gone.txt/C5/E0/M0/S3\r\n");
        WriteFile(dir.filePath("ok.txt"), "");
        WriteFile(dir.filePath("OK.prg"), "ok.txt/C5/E0/M0/S3\r\n");
        const CliRun run = runCli(arguments + QStringList{"--config", vis, "--folder", dir.path()});
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestEndToEndPrograms)
#include "tst_e2e_programs.moc"
