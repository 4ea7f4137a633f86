// One real run: the window on the real clock and a real TCP socket against a lumetra-sign process.
// Everything else about the window is tested on virtual time.

#include "eventloopclock.h"
#include "mainwindow.h"
#include "operationguard.h"
#include "scriptedprompter.h"
#include "signprocess.h"
#include "tcplink.h"
#include "textpageview.h"
#include "tglmod.h"
#include "tglobal.h"
#include "tgrafici.h"
#include "tncomm32.h"
#include "tsa.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace lumetra;
using namespace lumetra::testing;

namespace {

// The window as main makes it: the real clock, a real socket, the data folder of its own.
struct RealWindow {
    QTemporaryDir dir;
    config::TGlobal global{dir.path()};
    device::EventLoopClock clock;
    device::TNComm32 serial;
    QTcpSocket socket;
    device::TcpLink lan{socket};
    device::TSA sa{clock, &serial, &lan};
    device::TGLMOD glmod{clock, &serial, &lan};
    device::OperationGuard guard{sa, glmod};
    ScriptedPrompter prompter;
    graphics::TGrafici grafici{global.DataFolder, clock};
    std::unique_ptr<app::TForm1> window;

    // `sign`: "HOST:PORT" written into the settings file first; none leaves the settings alone.
    app::TForm1& open(const QString& sign = {})
    {
        if (!sign.isEmpty()) {
            QFile ini(global.SettingsFile);
            if (ini.open(QIODevice::WriteOnly)) {
                const QStringList endpoint = sign.split(QLatin1Char(':'));
                ini.write(QStringLiteral("[Communication]\r\nType=1\r\nIpAddress=%1\r\nPort=%2\r\n")
                              .arg(endpoint[0], endpoint[1])
                              .toLatin1());
            }
        }
        window = std::make_unique<app::TForm1>(
            app::MainWindowDeps{global,
                                clock,
                                sa,
                                glmod,
                                lan,
                                guard,
                                prompter,
                                grafici,
                                ledfont::LedFont::fromDataFolder(global.DataFolder),
                                {}});
        window->show();
        return *window;
    }
};

} // namespace

class TestWindowSmoke : public QObject {
    Q_OBJECT

private slots:
    void readsAndSendsToARealSign()
    {
        SignProcess sign({QStringLiteral("--lan"), QStringLiteral("0"), QStringLiteral("--show")});
        QVERIFY(sign.started());
        RealWindow real;
        app::TForm1& window = real.open(sign.lan());
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("GBRead")), Qt::LeftButton);
        QCOMPARE(window.statusPanel(0), QStringLiteral("ONLINE"));
        text::TextPageView* view = window.pages().text;
        window.showPage(view);
        view->box({0, 0, 0})->setFocus();
        QTest::keyClicks(view->box({0, 0, 0}), QStringLiteral("Hello"));
        QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("GBInviaTutti")), Qt::LeftButton);
        QVERIFY2(sign.waitForOutput(QStringLiteral("|Hello   |")), qPrintable(sign.output()));
        window.state().TextModified = false;
        window.layout().LayoutModified = false;
    }

    // The sign the window starts for a demonstration has the installation the window's layout
    // describes: reading it back changes nothing.
    void theSimulatedSignMatchesTheWindowsLayout()
    {
        RealWindow real;
        app::TForm1& window = real.open();
        const int columns = window.layout().ColumnCount;
        const int rows = window.layout().RowCount;
        QVERIFY(columns * rows > 2); // the sign's own default has two displays
        QVERIFY(window.startSimulatedSign());
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("GBRead")), Qt::LeftButton);
        QCOMPARE(window.statusPanel(0), QStringLiteral("ONLINE"));
        QCOMPARE(window.layout().ColumnCount, columns);
        QCOMPARE(window.layout().RowCount, rows);
        window.layout().LayoutModified = false;
    }
};

QTEST_MAIN(TestWindowSmoke)
#include "tst_windowsmoke.moc"
