// lumetra-cli's text, a page over every cell and a single line, and a memory write, shown by
// lumetra-sign; both as real processes, over loopback TCP and a pseudo-terminal.

#include "clifixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra::testing;

class TestEndToEndCliText : public QObject, public CliFixture {
    Q_OBJECT

private:
    void startTextAndMemory(const QString& endpoint)
    {
        StartedCase& c = start(QStringLiteral("textLineAndMemoryShowOnTheSign"), endpointRow(endpoint));
        SignProcess& sign = c.sign({endpoint, QStringLiteral("--show")});
        // Two memory blocks, the second only partly filled.
        const QString image = WriteFile(c.dir.filePath(QStringLiteral("image.bin")), QByteArray(200, '\x55'));
        c.runEach(sign, {{QStringLiteral("text"), QStringLiteral("--line"), QStringLiteral("6"),
                          QStringLiteral("Grüße")},
                         {QStringLiteral("memory"), QStringLiteral("write"), QStringLiteral("--area"),
                          QStringLiteral("0"), image}});
    }

private slots:
    void initTestCase()
    {
        for (const QString& endpoint : Endpoints)
            startTextAndMemory(endpoint);
    }

    void cleanupTestCase() { clearStarted(); }

    void textPageReachesEveryCell()
    {
        SignProcess sign({QStringLiteral("--pty"), QStringLiteral("--show"), QStringLiteral("--temperature"),
                          QStringLiteral("24"), QStringLiteral("--humidity"), QStringLiteral("99")});
        QVERIFY(sign.started());
        QTemporaryDir dir;
        // A 2 x 1 sign, its second display of double height.
        const QString vis = WriteFile(
            dir.filePath(QStringLiteral("sign.vis")),
            "[Display]\r\nX=1\r\nY=2\r\nLine_0_00=1\r\nLine_0_01=2\r\nLine_0_02=3\r\nLine_0_03=4\r\n"
            "Dim_0_0=1\r\nLine_0_10=5\r\nDim_0_1=2\r\n");
        QCOMPARE(
            runCli(commandArguments(sign, {QStringLiteral("config"), QStringLiteral("send"), vis})).exitCode,
            0);

        const QString page = WriteFile(dir.filePath(QStringLiteral("page.txt")),
                                       "\xA7L0_0_0=Hall\xE9\r\n\xA7L0_0_1=\xA7OE\r\n\xA7L0_0_2=\xA7"
                                       "B\xA7OH\r\n\xA7L0_0_3=GO   \r\n"
                                       "\xA7L1_0_0=\xA7OR\x80km/h");
        const CliRun sent = runCli(commandArguments(
            sign, {QStringLiteral("text"), QStringLiteral("--page"), page, QStringLiteral("--config"), vis}));
        QVERIFY2(sent.exitCode == 0, qPrintable(describe(sent)));
        // Each cell shows the text of its line, the sign's own fields filled in.
        QVERIFY2(sign.waitForOutput(QStringLiteral(
                     "display 1 (row 1, column 1)\n  |Hall\u00E9   | +24\u00B0C  |\n  | RH99%  |GO      |")),
                 qPrintable(sign.output()));
        QVERIFY2(
            sign.waitForOutput(QStringLiteral("display 2 (row 1, column 2), double height\n  |  51km/h|\n")),
            qPrintable(sign.output()));
    }

    // The cases below were started by initTestCase().

    void textLineAndMemoryShowOnTheSign_data() { addEndpointRows(); }
    void textLineAndMemoryShowOnTheSign()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        SignProcess& sign = *c->signs[0];
        const QList<CliRun> runs = c->results();
        QCOMPARE(runs.size(), 2);
        QVERIFY2(runs[0].exitCode == 0, qPrintable(describe(runs[0])));
        // Line 6 is the top-right cell of the second display in the simulator's starting layout.
        QVERIFY2(sign.waitForOutput(QStringLiteral("|        |Grüße   |")), qPrintable(sign.output()));
        QVERIFY2(runs[1].exitCode == 0, qPrintable(describe(runs[1])));
        QVERIFY2(sign.waitForOutput(QStringLiteral("image memory: 200 bytes")), qPrintable(sign.output()));
    }
};

QTEST_GUILESS_MAIN(TestEndToEndCliText)
#include "tst_e2e_cli_text.moc"
