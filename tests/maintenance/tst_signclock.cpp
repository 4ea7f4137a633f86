// The sign's clock and temperature: set from the PC's clock, read once, and read every second
// with the link kept open; against the simulated installation on virtual time.

#include "framedecoder.h"
#include "frames.h"
#include "serialbench.h"
#include "signclock.h"

#include <QLocale>
#include <QTest>

using namespace lumetra;
using namespace lumetra::maintenance;
using namespace lumetra::testing;

namespace {

struct RecordingClockView : ClockView {
    QList<ClockDisplay> shown;
    void showClock(const ClockDisplay& display) override { shown.append(display); }
};

struct Bench : SerialBench {
    RecordingClockView view;
    SignClock signClock{guard, clock, prompter, &view};

    // The clock reply replaced by `text` (12 digits), everything else answered by the sign.
    void clockReplies(const QByteArray& text)
    {
        const Responder sign = peer.answering();
        serial.responder = [sign, text](const QByteArray& written, int index) {
            if (device::decodeFrame(written).payload == "OR")
                return QList<Delivery>{{device::DataReply(17, text), 20, 0}};
            return sign(written, index);
        };
    }
};

} // namespace

class TstSignClock : public QObject {
    Q_OBJECT

private slots:
    // Seconds, minutes, hours, day, month, year, two digits each.
    void settingSendsThePcsTime()
    {
        Bench b;
        b.clock.start = QDateTime(QDate(2026, 12, 5), QTime(14, 3, 9));
        QVERIFY(b.signClock.AggiornaOraExecute());
        bool sent = false;
        for (const Written& written : std::as_const(b.serial.writes))
            sent = sent || device::decodeFrame(written.bytes).payload == "OW090314051226";
        QVERIFY(sent);
        QVERIFY(!b.serial.isOpen());
    }

    void aReadingIsShownOnceOrTheFailureSaid_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("valid");
        QTest::newRow("a date") << QByteArray("090314051226") << true;
        QTest::newRow("month 13") << QByteArray("090314051326") << false;
        QTest::newRow("not digits") << QByteArray("09031405x226") << false;
    }
    void aReadingIsShownOnceOrTheFailureSaid()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, valid);
        Bench b;
        b.clockReplies(reply);
        const QDateTime expected(QDate(2026, 12, 5), QTime(14, 3, 9));
        b.prompter.expectMessage(valid ? QLocale().toString(expected, QLocale::ShortFormat)
                                       : QStringLiteral("Communication error"));
        QCOMPARE(b.signClock.LeggiOraExecute().isValid(), valid);
    }

    // The reading shows the clock and the temperature every second, with the link left open;
    // stopping closes it, offline as the program is, and empties the displays.
    void theContinuousReading()
    {
        Bench b;
        b.peer.state.temperature = 21;
        b.clock.start = QDateTime(QDate(2026, 12, 5), QTime(14, 3, 9));
        QVERIFY(b.signClock.AggiornaOraExecute());
        QVERIFY(b.signClock.DBLetturaOraClick());
        QVERIFY(b.signClock.reading());
        QVERIFY(b.serial.isOpen());
        const int opens = b.serial.openCalls;
        for (int i = 0; i < 3; ++i) {
            b.clock.advance(SignClock::TickMs);
            b.signClock.TmOraTimer();
        }
        QCOMPARE(b.serial.openCalls, opens);
        // The simulated sign's clock runs in real time from what was set: well under a second here.
        QCOMPARE(b.signClock.display(), (ClockDisplay{QStringLiteral("14:03:09"), QStringLiteral("05/12/26"),
                                                      QStringLiteral("21 °C")}));
        QCOMPARE(b.view.shown.size(), 1);
        b.signClock.DBStopReadingClick();
        QVERIFY(!b.serial.isOpen());
        b.signClock.TmOraTimer();
        QCOMPARE(b.signClock.display(), ClockDisplay{});
    }

    // "E" is 3 degrees below zero and "H" zero.
    void theTemperature_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<QString>("shown");
        QTest::newRow("E") << -3 << QStringLiteral("-3 °C");
        QTest::newRow("H") << 0 << QStringLiteral("0 °C");
        QTest::newRow("warm") << 35 << QStringLiteral("35 °C");
    }
    void theTemperature()
    {
        QFETCH(int, degrees);
        QFETCH(QString, shown);
        Bench b;
        b.peer.state.temperature = degrees;
        QVERIFY(b.signClock.DBLetturaOraClick());
        b.signClock.TmOraTimer();
        QCOMPARE(b.signClock.display().temperature, shown);
    }

    // A sign that stops answering gets dashes, never a message; a start it does not answer gets
    // "Communication error" once and leaves the link closed.
    void failuresShowDashes()
    {
        Bench b;
        QVERIFY(b.signClock.DBLetturaOraClick());
        b.clockReplies("999999999999");
        b.peer.options.silentAddresses.insert(17);
        b.peer.faults = sim::FaultPlan(b.peer.options);
        b.signClock.TmOraTimer();
        QCOMPARE(b.signClock.display(), (ClockDisplay{QStringLiteral("--:--:--"), QStringLiteral("--/--/--"),
                                                      QStringLiteral("--")}));
        b.signClock.DBStopReadingClick();

        b.prompter.expectMessage(QStringLiteral("Communication error"));
        QVERIFY(!b.signClock.DBLetturaOraClick());
        QVERIFY(!b.signClock.reading());
        QVERIFY(!b.serial.isOpen());
    }

    // A tick while another operation runs reads nothing.
    void aBusyWindowSkipsTheTick()
    {
        Bench b;
        QVERIFY(b.signClock.DBLetturaOraClick());
        const auto before = b.serial.writes.size();
        {
            device::DisplayOperation other(b.guard, {1, 2000, 1});
            b.signClock.TmOraTimer();
        }
        QCOMPARE(b.serial.writes.size(), before);
    }
};

QTEST_GUILESS_MAIN(TstSignClock)
#include "tst_signclock.moc"
