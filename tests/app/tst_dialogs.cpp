// The setup dialog and the display dialog, answered by the test; what the setup dialog says goes to
// a scripted prompter.

#include "fielddialogs.h"
#include "ledfont.h"
#include "modaldriver.h"
#include "scriptedprompter.h"
#include "systemlayout.h"
#include "tfrmdisplay.h"
#include "tfrmimposta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

using namespace lumetra;

namespace {

// Runs `act` on the dialog once it is showing; the dialog is closed even when a check in `act`
// fails, so the test ends at once.
template <class Dialog, class Act> std::shared_ptr<bool> whenShown(Dialog& dialog, Act act)
{
    // The handler is registered before the test calls edit(), so it is waiting when the dialog
    // starts its modal run. Callers ignore the returned pointer.
    return lumetra::testing::onNextModal([&dialog, act](QWidget* shown) {
        // On failure QCOMPARE returns from this lambda, so `act` never runs against a widget that
        // is not the expected dialog.
        QCOMPARE(shown, &dialog);
        // `act` is captured by value because the lambda runs after whenShown has returned.
        // `dialog` is captured by reference and must live until edit() returns, which every test
        // here arranges by keeping it on its stack.
        act();
    });
}

} // namespace

// Each test sets up a dialog, queues the clicks for its modal showing with whenShown, then calls
// edit() and checks what was written back into the value it was given.
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a key code with whether the setup dialog's key filter lets it through. Digits
    // and the dot make up an address, letters and the colon are dropped, and the listed control
    // codes pass.
    void keyFilter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("digit") << int('7') << true;
        QTest::newRow("dot") << int('.') << true;
        QTest::newRow("backspace") << 8 << true;
        QTest::newRow("enter") << 13 << true;
        QTest::newRow("percent (an arrow code)") << int('%') << true;
        QTest::newRow("letter") << int('a') << false;
        QTest::newRow("colon") << int(':') << false;
    }
    void keyFilter()
    {
        QFETCH(int, key);
        QFETCH(bool, allowed);
        // keyAllowed is static, so the filter is checked without building a dialog.
        QCOMPARE(device::TFrmImposta::keyAllowed(key), allowed);
    }

    // Choosing LAN enables the address box and disables the serial combo. The typed letters never
    // reach the box, so it holds 127.0.0.1. LanPort 4001 and PortNumber 3 are not touched by the
    // dialog and come back unchanged.
    void setupDialogTypesAndConfirms()
    {
        lumetra::testing::ScriptedPrompter prompter;
        device::TFrmImposta dialog(prompter);
        device::ConnectionSettings settings{false, 3, {}, QStringLiteral("10.0.0.5"), 4001, {}};
        whenShown(dialog, [&dialog] {
            dialog.findChild<QRadioButton*>(QStringLiteral("RBLan"))->setChecked(true);
            auto* address = dialog.findChild<QLineEdit*>(QStringLiteral("EdtIp"));
            QVERIFY(address->isEnabled());
            QVERIFY(!dialog.findChild<QComboBox*>(QStringLiteral("CBCon"))->isEnabled());
            address->clear();
            QTest::keyClicks(address, QStringLiteral("127.0.0.1abc")); // letters are filtered out
            dialog.findChild<QPushButton*>(QStringLiteral("GBOk"))->click();
        });
        // edit() returns true only when OK ends the dialog, and only then writes the fields back.
        QVERIFY(dialog.edit(settings));
        QVERIFY(settings.UseLan);
        QCOMPARE(settings.LanAddress, QStringLiteral("127.0.0.1"));
        QCOMPARE(settings.LanPort, 4001);
        QCOMPARE(settings.PortNumber, 3);
    }

    // 301 lies between the accepted serial ranges, 1 to 300 and 1001 and above. OK is refused with
    // a warning, the dialog shows again, and that second showing ends without OK.
    void setupRefusesAPortThatIsNoPort()
    {
        lumetra::testing::ScriptedPrompter prompter;
        device::TFrmImposta dialog(prompter);
        device::ConnectionSettings settings{false, 3, {}, QStringLiteral("10.0.0.5"), 4001, {}};
        // The expectation is queued before the dialog runs because the warning comes from inside
        // the modal run, after OK.
        prompter.expectMessageStartingWith(QStringLiteral("\"301\" is not a serial port"));
        whenShown(dialog, [&dialog] {
            dialog.findChild<QComboBox*>(QStringLiteral("CBCon"))->setEditText(QStringLiteral("301"));
            // The warning comes, then the dialog again, which the operator cancels.
            lumetra::testing::onNextModal([&dialog](QWidget* shown) { QCOMPARE(shown, &dialog); });
            // The nested handler has to be queued before this click, because the warning and the
            // second showing both happen within it.
            dialog.findChild<QPushButton*>(QStringLiteral("GBOk"))->click();
        });
        // The second showing is not confirmed, so edit() reports false and nothing is written
        // back.
        QVERIFY(!dialog.edit(settings));
        QCOMPARE(prompter.messages.size(), 1);
        const QString warning = prompter.messages.first();
        // startsWith is checked again here with the whole warning attached, so a failure prints
        // what was actually said.
        QVERIFY2(warning.startsWith(QStringLiteral("\"301\" is not a serial port")), qPrintable(warning));
        QCOMPARE(settings.PortNumber, 3);
    }

    // 300 exceeds 255, the largest value an IPv4 octet can hold. The expected warning also refuses
    // the text as a host name.
    void setupRefusesAnAddressThatIsNone()
    {
        lumetra::testing::ScriptedPrompter prompter;
        device::TFrmImposta dialog(prompter);
        device::ConnectionSettings settings{false, 3, {}, QStringLiteral("10.0.0.5"), 4001, {}};
        const QString warning = QStringLiteral("\"300.1.2.3\" is not an IP address or a host name");
        prompter.expectMessage(warning);
        whenShown(dialog, [&dialog] {
            dialog.findChild<QRadioButton*>(QStringLiteral("RBLan"))->setChecked(true);
            dialog.findChild<QLineEdit*>(QStringLiteral("EdtIp"))->setText(QStringLiteral("300.1.2.3"));
            // The warning comes, then the dialog again, which the operator cancels.
            lumetra::testing::onNextModal([&dialog](QWidget* shown) { QCOMPARE(shown, &dialog); });
            dialog.findChild<QPushButton*>(QStringLiteral("GBOk"))->click();
        });
        QVERIFY(!dialog.edit(settings));
        QCOMPARE(prompter.messages, QStringList{warning});
        // LAN was chosen in the dialog before the refusal, yet neither the address nor UseLan
        // reaches the settings.
        QCOMPARE(settings.LanAddress, QStringLiteral("10.0.0.5"));
        QVERIFY(!settings.UseLan);
    }

    // The escape button throws away every change made in the dialog. The comparison needs
    // operator== on ConnectionSettings and covers every field at once.
    void cancellingTheSetupChangesNothing()
    {
        lumetra::testing::ScriptedPrompter prompter;
        device::TFrmImposta dialog(prompter);
        const device::ConnectionSettings before{false, 3, {}, QStringLiteral("10.0.0.5"), 4001, {}};
        device::ConnectionSettings settings = before;
        whenShown(dialog, [&dialog] {
            dialog.findChild<QRadioButton*>(QStringLiteral("RBLan"))->setChecked(true);
            dialog.findChild<QLineEdit*>(QStringLiteral("EdtPorta"))->setText(QStringLiteral("9"));
            dialog.findChild<QPushButton*>(QStringLiteral("GBEsc"))->click();
        });
        QVERIFY(!dialog.edit(settings));
        QCOMPARE(settings, before);
    }

    void typedDevicePathIsAccepted()
    {
        lumetra::testing::ScriptedPrompter prompter;
        device::TFrmImposta dialog(prompter);
        device::ConnectionSettings settings;
        whenShown(dialog, [&dialog] {
            auto* port = dialog.findChild<QComboBox*>(QStringLiteral("CBCon"));
            // The edit text is cleared first, so the typed path replaces the preset port rather
            // than being added to it.
            port->setEditText(QString());
            QTest::keyClicks(port->lineEdit(), QStringLiteral("/dev/ttyUSB1"));
            dialog.findChild<QPushButton*>(QStringLiteral("GBOk"))->click();
        });
        QVERIFY(dialog.edit(settings));
        QCOMPARE(settings.PortDevice, QStringLiteral("/dev/ttyUSB1"));
        // The path is stored exactly as typed, and the dialog then reports 102 as the port number.
        QCOMPARE(settings.PortNumber, 102);
    }

    // With the mm:ss format, 0:05:07 is 5*60+7 = 307 seconds, and CountStart stores that as 307000
    // milliseconds. A count up given to edit() comes back as CountUpTenths.
    void counterDialogTurnsACountUpIntoTenths()
    {
        text::TFrmCount dialog;
        text::TextCell cell;
        cell.Type = text::FieldKind::CountUp;
        whenShown(dialog, [&dialog] {
            dialog.findChild<QComboBox*>(QStringLiteral("CBFormato"))
                ->setCurrentText(QStringLiteral("mm:ss"));
            dialog.findChild<QTimeEdit*>(QStringLiteral("SEHour"))->setTime(QTime(0, 5, 7));
            // The preview shows 05:07 followed by three U+00B7 middle dots.
            QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("GLOra"))->text(),
                     QStringLiteral("05:07\u00B7\u00B7\u00B7"));
            dialog.findChild<QCheckBox*>(QStringLiteral("CHShow"))->setChecked(true);
            dialog.findChild<QPushButton*>(QStringLiteral("GBInsert"))->click();
        });
        QVERIFY(dialog.edit(cell, text::FieldKind::CountUp));
        QCOMPARE(cell.Type, text::FieldKind::CountUpTenths);
        QCOMPARE(cell.CountStart, 307000);
        // The counter is not running after GBInsert, even with CHShow checked.
        QVERIFY(!cell.Running);
    }

    void lapDialogStartsTheLap()
    {
        text::TFrmLap dialog;
        text::TextCell cell;
        whenShown(dialog, [&dialog] {
            // QSpinBox::setValue clamps to its range, so this check only passes if SECont reaches
            // 99999999.
            dialog.findChild<QSpinBox*>(QStringLiteral("SECont"))->setValue(99999999);
            dialog.findChild<QPushButton*>(QStringLiteral("GBStart"))->click();
        });
        QVERIFY(dialog.edit(cell));
        QCOMPARE(cell.Type, text::FieldKind::Lap);
        QCOMPARE(cell.Text, QStringLiteral("99999999"));
        QVERIFY(cell.Running);
    }

    // "km/h!" is five characters, and only the first four are kept. The speed unit is stored as
    // the combo index, 1 here.
    void radarTextTakesFourCharacters()
    {
        text::TFrmRadar dialog{ledfont::LedFont()};
        text::TextCell cell;
        whenShown(dialog, [&dialog] {
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("EdtTesto")),
                             QStringLiteral("km/h!"));
            dialog.findChild<QComboBox*>(QStringLiteral("CBVel"))->setCurrentIndex(1);
            dialog.findChild<QPushButton*>(QStringLiteral("GBOk"))->click();
        });
        QVERIFY(dialog.edit(cell));
        QCOMPARE(cell.Type, text::FieldKind::Radar);
        QCOMPARE(cell.RadarText, QStringLiteral("km/h"));
        QCOMPARE(cell.RadarSpeedUnit, 1);
    }

    void displayDialogSetsHeightAndLines()
    {
        config::TFrmDisplay dialog{ledfont::LedFont()};
        config::DisplaySlot slot;
        slot.CellLine = {1, 2, 3, 4};
        whenShown(dialog, [&dialog] {
            // The combo index is the line number minus one, so index 11 in CB4 gives CellLine[3]
            // == 12.
            dialog.findChild<QComboBox*>(QStringLiteral("CB4"))->setCurrentIndex(11);
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("GBOk"));
            QVERIFY(!ok->isEnabled()); // not before the third tick
            // QTRY_VERIFY keeps processing events, up to its default timeout, until the button
            // turns on.
            QTRY_VERIFY(ok->isEnabled());
            ok->click();
        });
        QVERIFY(dialog.edit(slot));
        QCOMPARE(slot.Dim, 1);
        QCOMPARE(slot.CellLine, (std::array<int, 4>{1, 2, 3, 12}));

        whenShown(dialog, [&dialog] {
            // After GLSwap, Dim becomes 2 and CB5 sets the first line: index 8 gives CellLine[0]
            // == 9.
            dialog.findChild<QPushButton*>(QStringLiteral("GLSwap"))->click();
            dialog.findChild<QComboBox*>(QStringLiteral("CB5"))->setCurrentIndex(8);
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("GBOk"));
            QTRY_VERIFY(ok->isEnabled());
            ok->click();
        });
        QVERIFY(dialog.edit(slot));
        QCOMPARE(slot.Dim, 2);
        QCOMPARE(slot.CellLine[0], 9);

        // Line 40 is offered, and a cell numbered 40 keeps it.
        slot = config::DisplaySlot{1, {40, 2, 3, 4}, {}, 1};
        whenShown(dialog, [&dialog] {
            QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("CB1"))->count(), 40);
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("GBOk"));
            QTRY_VERIFY(ok->isEnabled());
            ok->click();
        });
        QVERIFY(dialog.edit(slot));
        QCOMPARE(slot.CellLine[0], 40);
    }
};

// QTEST_MAIN creates the application and runs every private slot in turn. Each _data slot feeds
// its test one row at a time.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
