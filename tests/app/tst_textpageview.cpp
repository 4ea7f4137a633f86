// The Text page used as an operator would: typing, fields, a counter, sending to a simulated sign.

#include "mainwindow.h"
#include "scriptedprompter.h"
#include "signprocess.h"
#include "textpageview.h"

#include "eventloopclock.h"
#include "tcplink.h"
#include "tglmod.h"
#include "tglobal.h"
#include "tncomm32.h"
#include "tsa.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::testing;

// Drives the main window end to end against a separately started sign process, checking both the
// page's data and what the sign prints.
class TestTextPageView : public QObject {
    Q_OBJECT

private slots:
    void operatorSession()
    {
        // The sign's LAN endpoint comes back from lan() as "host:port" and is written into the
        // settings file before the window is built, so the window connects to this process.
        SignProcess sign({QStringLiteral("--lan"), QStringLiteral("0"), QStringLiteral("--show")});
        QVERIFY(sign.started());
        QTemporaryDir dir;
        const config::TGlobal global(dir.path());
        QFile ini(global.SettingsFile);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Index 0 is the host and index 1 the port; a value without a colon would make endpoint[1]
        // out of range.
        const QStringList endpoint = sign.lan().split(QLatin1Char(':'));
        ini.write(QStringLiteral("[Communication]\r\nType=1\r\nIpAddress=%1\r\nPort=%2\r\n").arg(endpoint[0], endpoint[1]).toLatin1());
        ini.close();
        device::EventLoopClock clock;
        device::TNComm32 serial;
        QTcpSocket socket;
        device::TcpLink lan(socket);
        // Both device objects share the same clock, serial port and LAN link.
        device::TSA sa(clock, &serial, &lan);
        device::TGLMOD glmod(clock, &serial, &lan);
        ScriptedPrompter prompter;
        app::TForm1 window({global, clock, sa, glmod, lan, prompter, {}});
        window.show();
        window.activateWindow();
        // Key clicks only reach a focused widget, so the window must be active before any typing.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Reading from the sign is what brings the first status panel to ONLINE; later sends rely
        // on that link.
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("GBRead")), Qt::LeftButton);
        QCOMPARE(window.statusPanel(0), QStringLiteral("ONLINE"));

        auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PC"));
        text::TextPageView* view = window.textPageView();
        pages->setCurrentWidget(view);
        QLineEdit* first = view->box({0, 0, 0});
        first->setFocus();
        QTest::keyClicks(first, QStringLiteral("Hello"));
        QCOMPARE(window.textPage().cell({0, 0, 0}).Text, QStringLiteral("Hello"));
        QVERIFY(window.state().TextModified);

        // Down moves to the box below; a character the sign cannot show is refused.
        QTest::keyClick(first, Qt::Key_Down);
        QLineEdit* below = view->box({0, 0, 2});
        QVERIFY(below->hasFocus());
        QTest::keyClicks(below, QStringLiteral("a"));
        // A raw key event carries a character the sign cannot show. The expected "ab" proves it
        // was dropped between the two typed letters.
        QKeyEvent foreign(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u4E2D"));
        QApplication::sendEvent(below, &foreign);
        QTest::keyClicks(below, QStringLiteral("b"));
        QCOMPARE(window.textPage().cell({0, 0, 2}).Text, QStringLiteral("ab"));

        // The time goes into the right-hand box; typing into it removes the field.
        view->box({0, 0, 1})->setFocus();
        // Insert actions act on the box that has focus, so focus is set before each trigger.
        window.findChild<QAction*>(QStringLiteral("InserisciOra"))->trigger();
        QCOMPARE(window.textPage().cell({0, 0, 1}).Type, text::FieldKind::Time);
        view->box({1, 0, 1})->setFocus();
        window.findChild<QAction*>(QStringLiteral("InserisciTemperatura"))->trigger();
        view->box({1, 0, 3})->setFocus();
        window.findChild<QAction*>(QStringLiteral("InserisciData"))->trigger();
        // Typing X into a Date field turns it back into Plain and leaves it empty; the X itself is
        // not kept.
        QTest::keyClick(view->box({1, 0, 3}), Qt::Key_X);
        QCOMPARE(window.textPage().cell({1, 0, 3}).Type, text::FieldKind::Plain);
        QVERIFY(window.textPage().cell({1, 0, 3}).Text.isEmpty());

        // A count up started from its dialog runs on the PC.
        view->box({1, 0, 0})->setFocus();
        // The timer is armed before the trigger because the count-up dialog is modal. It fires 100
        // ms later inside the dialog's own loop and presses Start.
        QTimer::singleShot(100, &window, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog != nullptr);
            dialog->findChild<QPushButton*>(QStringLiteral("GBStart"))->click();
        });
        window.findChild<QAction*>(QStringLiteral("InserisciUp"))->trigger();
        QCOMPARE(window.textPage().cell({1, 0, 0}).Type, text::FieldKind::CountUp);
        QVERIFY(window.textPage().cell({1, 0, 0}).Running);

        // "All" sends every cell; the sign shows them at their lines.
        QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("GBInviaTutti")), Qt::LeftButton);
        // On failure the sign's full output is printed. The padding between the bars shows "Hello"
        // filling a fixed-width line.
        QVERIFY2(sign.waitForOutput(QStringLiteral("|Hello   |")), qPrintable(sign.output()));
        QVERIFY2(sign.waitForOutput(QStringLiteral("+21\u00B0C")), qPrintable(sign.output()));
        // Waiting 2300 ms lets the running count-up reach two seconds and send itself without
        // another click.
        QTest::qWait(2300); // the counter steps and sends on its own
        QVERIFY2(sign.waitForOutput(QStringLiteral("00:00:02")), qPrintable(sign.output()));
        // An empty message list means nothing was shown to the operator during the session.
        QVERIFY(prompter.messages.isEmpty());

        // A screenshot is saved only when the environment variable names a file.
        if (const QString shot = qEnvironmentVariable("LUMETRA_SCREENSHOT"); !shot.isEmpty())
            window.grab().save(shot);
        // Both modified flags are cleared before the window leaves scope, so teardown finds no
        // unsaved text or layout.
        window.state().TextModified = false;
        window.layout().LayoutModified = false;
    }
};

QTEST_MAIN(TestTextPageView)
#include "tst_textpageview.moc"
