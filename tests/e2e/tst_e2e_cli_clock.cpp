// lumetra-cli's clock and production test against lumetra-sign, both as real processes, over
// loopback TCP and a pseudo-terminal.

#include "clifixture.h"

#include <QDateTime>
#include <QtTest>

using namespace lumetra::testing;

class TestEndToEndCliClock : public QObject, public CliFixture {
    Q_OBJECT

private:
    void startClock(const QString& endpoint)
    {
        StartedCase& c = start(QStringLiteral("clockSetThenRead"), endpointRow(endpoint));
        // The clock is set to now on one sign and to a given time on another, side by side.
        SignProcess& now = c.sign({endpoint});
        SignProcess& given = c.sign({endpoint});
        const QStringList read{QStringLiteral("clock"), QStringLiteral("read")};
        c.run({commandArguments(now, {QStringLiteral("clock"), QStringLiteral("set")}),
               commandArguments(now, read)});
        c.run({commandArguments(given, {QStringLiteral("clock"), QStringLiteral("set"),
                                        QStringLiteral("--at"), QStringLiteral("2031-07-14 10:20:30")}),
               commandArguments(given, read)});
    }

    void startClockWatch()
    {
        StartedCase& c = start(QStringLiteral("clockWatchReadsEverySecond"));
        SignProcess& sign =
            c.sign({QStringLiteral("--pty"), QStringLiteral("--temperature"), QStringLiteral("-3")});
        c.run({commandArguments(sign, {QStringLiteral("clock"), QStringLiteral("set"), QStringLiteral("--at"),
                                       QStringLiteral("2026-12-05 14:03:09")}),
               commandArguments(sign, {QStringLiteral("clock"), QStringLiteral("watch"),
                                       QStringLiteral("--count"), QStringLiteral("5")})});
    }

    void startProductionTest()
    {
        StartedCase& c = start(QStringLiteral("productionTestVerdict"));
        SignProcess& good = c.sign({QStringLiteral("--pty")});
        SignProcess& faulty = c.sign({QStringLiteral("--pty"), QStringLiteral("--flash-error")});
        c.run({commandArguments(good, {QStringLiteral("test"), QStringLiteral("production")})});
        c.run({commandArguments(faulty, {QStringLiteral("test"), QStringLiteral("production")})});
    }

private slots:
    void initTestCase()
    {
        // The longest first.
        startClockWatch();
        startProductionTest();
        for (const QString& endpoint : Endpoints)
            startClock(endpoint);
    }

    void cleanupTestCase() { clearStarted(); }

    // The cases below were started by initTestCase().

    void clockSetThenRead_data() { addEndpointRows(); }
    void clockSetThenRead()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        const QList<CliRun> runs = c->results();
        QCOMPARE(runs.size(), 4);
        QVERIFY2(runs[0].exitCode == 0, qPrintable(describe(runs[0])));
        const CliRun& read = runs[1];
        QVERIFY2(read.exitCode == 0, qPrintable(describe(read)));
        const QDateTime shown =
            QDateTime::fromString(read.out.trimmed(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QVERIFY2(shown.isValid(), qPrintable(read.out));
        QVERIFY2(qAbs(shown.secsTo(read.finished)) <= 2, qPrintable(read.out));

        QVERIFY2(runs[2].exitCode == 0, qPrintable(describe(runs[2])));
        QVERIFY2(runs[3].out.startsWith(QStringLiteral("2031-07-14 10:20:3")), qPrintable(describe(runs[3])));
    }

    // Five readings a second apart over the serial line, the clock running on from what was set.
    void clockWatchReadsEverySecond()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        const QList<CliRun> runs = c->results();
        QCOMPARE(runs.size(), 2);
        QVERIFY2(runs[1].exitCode == 0, qPrintable(describe(runs[1])));
        const QStringList lines = runs[1].out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        const QDateTime set(QDate(2026, 12, 5), QTime(14, 3, 9));
        QDateTime previous;
        for (const QString& line : lines) {
            QVERIFY2(line.endsWith(QStringLiteral(" 05/12/26  -3 °C")), qPrintable(line));
            const QDateTime at(set.date(), QTime::fromString(line.left(8), QStringLiteral("hh:mm:ss")));
            // The sign's clock runs on from the time set; a loaded machine (the end-to-end tests run
            // eight at a time) may start the watch seconds later, or hold one reading a second more.
            QVERIFY2(at > set && at < set.addSecs(20), qPrintable(line));
            if (previous.isValid())
                QVERIFY2(previous.secsTo(at) >= 1 && previous.secsTo(at) <= 3, qPrintable(runs[1].out));
            previous = at;
        }
    }

    // A power box whose clock runs passes; one with a flash error fails, saying so.
    void productionTestVerdict()
    {
        const auto c = take();
        QVERIFY2(c, "not started by initTestCase()");
        QVERIFY(c->signsStarted());
        const QList<CliRun> runs = c->results();
        QCOMPARE(runs.size(), 2);
        QVERIFY2(runs[0].exitCode == 0, qPrintable(describe(runs[0])));
        // The two readings a second apart fall one or two whole seconds apart on the sign's clock.
        static const QRegularExpression clockRuns(
            QStringLiteral("Checking date and time: ok( \\(Clock Power Ok \\(1:0 sec\\.\\)\\))?\n"));
        QVERIFY2(clockRuns.match(runs[0].out).hasMatch(), qPrintable(runs[0].out));
        QVERIFY(runs[0].out.endsWith(QStringLiteral("Ventola: not run\nOk\n")));
        QCOMPARE(runs[1].exitCode, 4);
        QVERIFY2(runs[1].out.contains(QStringLiteral("State (flash and temperature): error (Flash error)\n")),
                 qPrintable(runs[1].out));
        QVERIFY(runs[1].out.endsWith(QStringLiteral("Error !\n")));
    }
};

QTEST_GUILESS_MAIN(TestEndToEndCliClock)
#include "tst_e2e_cli_clock.moc"
