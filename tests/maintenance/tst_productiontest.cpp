// The power box's production test against the simulated installation on virtual time: every step
// of the check list, the clock seen running or standing still, the flags, the fan, and the verdict.

#include "framedecoder.h"
#include "frames.h"
#include "productiontest.h"
#include "serialbench.h"

#include <QTest>

using namespace lumetra;
using namespace lumetra::maintenance;
using namespace lumetra::testing;

namespace {

struct Bench : SerialBench {
    ProductionTest test{guard, clock, prompter};

    // The clock's replies, one after the other; everything else answered by the sign.
    void clockReplies(QList<QByteArray> texts)
    {
        const Responder sign = peer.answering();
        serial.responder = [sign, texts = std::make_shared<QList<QByteArray>>(std::move(texts))](
                               const QByteArray& written, int index) {
            if (device::decodeFrame(written).payload == "OR" && !texts->isEmpty())
                return QList<Delivery>{{device::DataReply(17, texts->takeFirst()), 20, 0}};
            return sign(written, index);
        };
    }
};

} // namespace

class TstProductionTest : public QObject {
    Q_OBJECT

private slots:
    // A good power box passes every step; the firmware step shows its identity.
    void aGoodPowerBoxPasses()
    {
        Bench b;
        b.clockReplies({"090314051226", "110314051226"});
        b.test.withFan = true;
        QVERIFY(b.test.GBTestClick());
        const ProductionResult& r = b.test.result();
        QVERIFY(r.passed);
        QCOMPARE(r.date, (ProductionStep{true, true, {}}));
        QCOMPARE(r.firmware, (ProductionStep{true, true, b.peer.units.powerIdentity(17)}));
        QCOMPARE(r.state, (ProductionStep{true, true, {}}));
        QCOMPARE(r.clock, (ProductionStep{true, true, {}}));
        QCOMPARE(r.fan, (ProductionStep{true, true, {}}));
        QVERIFY(b.peer.state.tests.contains(QStringLiteral("T5 3")));
    }

    // Read 1.5 s apart, the clock moved two seconds, one second, or none.
    void theClockIsSeenRunning_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("finding");
        QTest::newRow("two seconds") << QByteArray("110314051226") << true << QString();
        QTest::newRow("one second") << QByteArray("100314051226") << true
                                    << QStringLiteral("Clock Power Ok (1:0 sec.)");
        QTest::newRow("standing still")
            << QByteArray("090314051226") << false << QStringLiteral("Clock Power error (0:0 sec.)");
        QTest::newRow("month 13") << QByteArray("100314051326") << false
                                  << QStringLiteral("Error reading date and time");
    }
    void theClockIsSeenRunning()
    {
        QFETCH(QByteArray, second);
        QFETCH(bool, passed);
        QFETCH(QString, finding);
        Bench b;
        b.clockReplies({"090314051226", second});
        QVERIFY(b.test.GBTestClick());
        QCOMPARE(b.test.result().clock, (ProductionStep{true, passed, finding}));
        QCOMPARE(b.test.result().passed, passed);
        QVERIFY(!b.test.result().fan.done);
    }

    // The flags are named; either fails the step and the verdict.
    void theFlagsAreNamed()
    {
        Bench b;
        b.clockReplies({"090314051226", "110314051226"});
        b.peer.state.flashError = true;
        b.peer.state.sensorError = true;
        QVERIFY(b.test.GBTestClick());
        QCOMPARE(b.test.result().state,
                 (ProductionStep{true, false, QStringLiteral("Flash error Sensor error")}));
        QVERIFY(!b.test.result().passed);
    }

    // A power box that does not answer fails every step; only a link that cannot be opened is
    // told.
    void aSilentPowerBoxFailsEveryStep()
    {
        Bench b;
        b.peer.options.silentAddresses.insert(17);
        b.peer.faults = sim::FaultPlan(b.peer.options);
        QVERIFY(b.test.GBTestClick());
        const ProductionResult& r = b.test.result();
        QVERIFY(!r.passed);
        QCOMPARE(r.firmware.finding, QStringLiteral("Error reading firmware"));
        QCOMPARE(r.state.finding, QStringLiteral("Error reading state"));
        QCOMPARE(r.clock.finding, QStringLiteral("Error reading date and time"));
        QVERIFY(!r.date.passed);
        QVERIFY(b.prompter.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstProductionTest)
#include "tst_productiontest.moc"
