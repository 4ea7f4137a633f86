// The factory page "Oska" used as a technician would, against the simulated installation on
// virtual time: the production test's check list and verdict, the power box setup, and the
// identification time-out.

#include "framedecoder.h"
#include "frames.h"
#include "oskapage.h"
#include "systemcheckpage.h"
#include "windowbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::maintenance;
using namespace lumetra::testing;

namespace {

// How long the full identification waited for power box 18, which is not fitted, before asking it
// again.
qint64 waitForPowerBox18(WindowBench& b)
{
    const auto before = b.lan.writes.size();
    QTest::mouseClick(b.find<QPushButton>(QStringLiteral("GBIdentifica")), Qt::LeftButton);
    qint64 askedAt = -1;
    for (auto i = before; i < b.lan.writes.size(); ++i) {
        if (askedAt >= 0)
            return b.lan.writes[i].at - askedAt;
        const device::DecodedFrame f = device::decodeFrame(b.lan.writes[i].bytes);
        if (f.address == 18 && f.payload == "I")
            askedAt = b.lan.writes[i].at;
    }
    return -1;
}

} // namespace

class TestOskaPage : public QObject {
    Q_OBJECT

private slots:
    // On virtual time the simulated sign's clock stands still between the two readings: the clock
    // step fails with its gap and so does the verdict; the other steps pass.
    void theProductionTestFillsTheCheckList()
    {
        WindowBench b;
        b.open({QStringLiteral("kvrn")});
        auto* page = b.find<OskaPage>(QStringLiteral("TSOska"));
        QVERIFY(b.window->isPageShown(page));
        // While the clock check waits its 1.5 s, the steps before it show their outcome and the
        // clock's own step is ticked, its result not yet.
        const auto ticked = [&b](const char* name) {
            return b.find<QCheckBox>(QString::fromLatin1(name))->isChecked();
        };
        QString during;
        b.clock.onPump = [&] {
            if (during.isEmpty() && ticked("CHOra"))
                during = QStringLiteral("%1%2%3%4")
                             .arg(ticked("CHInviaOra1"))
                             .arg(ticked("CHTemp1"))
                             .arg(ticked("CHOra"))
                             .arg(ticked("CHOra1"));
        };
        QTest::mouseClick(b.find<QPushButton>(QStringLiteral("GBTest")), Qt::LeftButton);
        b.clock.onPump = nullptr;
        QCOMPARE(during, QStringLiteral("1110"));
        QVERIFY(b.find<QCheckBox>(QStringLiteral("CHInviaOra"))->isChecked());
        QVERIFY(b.find<QCheckBox>(QStringLiteral("CHInviaOra1"))->isChecked());
        QCOMPARE(b.find<QCheckBox>(QStringLiteral("CHFirmware1"))->text(), b.peer.units.powerIdentity(17));
        QVERIFY(b.find<QCheckBox>(QStringLiteral("CHTemp1"))->isChecked());
        QVERIFY(!b.find<QCheckBox>(QStringLiteral("CHOra1"))->isChecked());
        QCOMPARE(b.find<QCheckBox>(QStringLiteral("CHOra1"))->text(),
                 QStringLiteral("Clock Power error (0:0 sec.)"));
        QVERIFY(!b.find<QCheckBox>(QStringLiteral("CHVentola"))->isChecked());
        QCOMPARE(page->verdict(), QStringLiteral("Error !"));
    }

    void theSetupIsWrittenAndReadBack()
    {
        WindowBench b;
        b.open({QStringLiteral("kvrn")});
        auto* page = b.find<OskaPage>(QStringLiteral("TSOska"));
        auto* kind = b.find<QComboBox>(QStringLiteral("CBTipo"));
        kind->setCurrentIndex(1);
        QTest::mouseClick(b.find<QPushButton>(QStringLiteral("GBWriteSetup")), Qt::LeftButton);
        QCOMPARE(page->setupResult(), QStringLiteral("Ok"));
        QCOMPARE(b.peer.state.setup, 4);
        kind->setCurrentIndex(0);
        QTest::mouseClick(b.find<QPushButton>(QStringLiteral("GBReadSetup")), Qt::LeftButton);
        QCOMPARE(kind->currentText(), QStringLiteral("x4"));
    }

    // A time-out of 500 makes the identification wait 500 ms a reply, 2500 ms over the LAN; a
    // word that is no number is refused and the old value kept.
    void theIdentificationTimeOut()
    {
        WindowBench b;
        b.open({QStringLiteral("kvrn")});
        auto* page = b.find<OskaPage>(QStringLiteral("TSOska"));
        auto* check = b.find<SystemCheckPage>(QStringLiteral("TSIdentifica"));
        b.prompter.expectInput(QStringLiteral("TimeOut"), QStringLiteral("Digitare un valore (ms)"),
                               QStringLiteral("abc"));
        b.prompter.expectMessage(
            QStringLiteral("\"abc\" is no time-out: type a whole number of milliseconds."));
        page->BModificaTimeOutClick();
        QCOMPARE(check->identification().idTimeOut(), 350);
        b.prompter.expectInput(QStringLiteral("TimeOut"), QStringLiteral("Digitare un valore (ms)"),
                               QStringLiteral("500"));
        page->BModificaTimeOutClick();
        QCOMPARE(b.prompter.inputInitials, (QStringList{QStringLiteral("350"), QStringLiteral("350")}));
        QCOMPARE(check->identification().idTimeOut(), 500);

        // Power box 18 is not fitted: its identify request waits out the time-out (with the LAN's
        // 2000 ms) before it is asked again; with 1000 it waits 500 ms longer.
        const qint64 waited = waitForPowerBox18(b);
        QVERIFY2(waited >= 2500, qPrintable(QString::number(waited)));
        b.prompter.expectInput(QStringLiteral("TimeOut"), QStringLiteral("Digitare un valore (ms)"),
                               QStringLiteral("1000"));
        page->BModificaTimeOutClick();
        QCOMPARE(waitForPowerBox18(b) - waited, 500);
    }

    // "Test All": the production test, the setup, every bank erased and the configuration sent and
    // read back; a clock that runs makes it "Ok", a flash error "Error !".
    void testAll_data()
    {
        QTest::addColumn<bool>("flashError");
        QTest::newRow("good") << false;
        QTest::newRow("flash error") << true;
    }
    void testAll()
    {
        QFETCH(bool, flashError);
        WindowBench b;
        b.peer.state.flashError = flashError;
        // The clock seen running: each reading two seconds after the one before.
        const Responder sign = b.peer.answering();
        b.lan.responder = [sign, seconds = std::make_shared<int>(0)](const QByteArray& written, int index) {
            if (device::decodeFrame(written).payload == "OR") {
                const QByteArray text =
                    QByteArray::number(10 + *seconds).rightJustified(2, '0') + "0314051226";
                *seconds += 2;
                return QList<Delivery>{{device::DataReply(17, text), 20, 0}};
            }
            return sign(written, index);
        };
        b.open({QStringLiteral("kvrn")});
        // The sign's own layout is the one sent back.
        QTest::mouseClick(b.find<QPushButton>(QStringLiteral("GBRead")), Qt::LeftButton);
        auto* page = b.find<OskaPage>(QStringLiteral("TSOska"));
        b.peer.state.banks[4].header.fill('A');
        QTest::mouseClick(b.find<QPushButton>(QStringLiteral("GBTestAll")), Qt::LeftButton);
        QCOMPARE(page->verdict(), flashError ? QStringLiteral("Error !") : QStringLiteral("Ok"));
        QCOMPARE(page->setupResult(), QStringLiteral("Ok"));
        QCOMPARE(page->configurationResult(), QStringLiteral("Ok"));
        QCOMPARE(b.peer.state.banks[4].header, QByteArray(256, '\xFF'));
        QCOMPARE(page->testAllResult(), flashError ? QStringLiteral("Error !") : QStringLiteral("Ok"));
        QCOMPARE(b.window->state().TestAllPassed, !flashError);
    }
};

QTEST_MAIN(TestOskaPage)
#include "tst_oskapage.moc"
