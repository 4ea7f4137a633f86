// The main window, offscreen, against a lumetra-sign process and a scripted prompter.

#include "lineconfpage.h"
#include "mainwindow.h"
#include "scriptedprompter.h"
#include "signprocess.h"

#include "eventloopclock.h"
#include "tcplink.h"
#include "tglmod.h"
#include "tglobal.h"
#include "tncomm32.h"
#include "tsa.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::testing;
using Answer = config::Prompter::Answer;

namespace {

// A window with its engines and a data folder of its own.
struct Window {
    QTemporaryDir dir;
    config::TGlobal global{dir.path()};
    device::EventLoopClock clock;
    device::TNComm32 serial;
    QTcpSocket socket;
    device::TcpLink lan{socket};
    device::TSA sa{clock, &serial, &lan};
    device::TGLMOD glmod{clock, &serial, &lan};
    ScriptedPrompter prompter;
    std::unique_ptr<app::TForm1> window;

    explicit Window(const QString& lanEndpoint = {}, const QStringList& arguments = {})
    {
        if (!lanEndpoint.isEmpty()) {
            QFile ini(global.SettingsFile);
            if (ini.open(QIODevice::WriteOnly)) {
                const QStringList parts = lanEndpoint.split(QLatin1Char(':'));
                ini.write(QStringLiteral("[Communication]\r\nType=1\r\nIpAddress=%1\r\nPort=%2\r\n").arg(parts[0], parts[1]).toLatin1());
            }
        }
        window = std::make_unique<app::TForm1>(app::MainWindowDeps{global, clock, sa, glmod, lan, prompter, arguments});
        window->show();
    }
    template <class T>
    T* find(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    void chooseLine(int combo, int line)
    {
        emit find<QComboBox>(qPrintable(QStringLiteral("CBLinea%1").arg(combo)))->activated(line - 1);
        window->Timer1Timer();
    }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void readsTheSignAndGoesOnlineThenOfflineOnAnEdit()
    {
        SignProcess sign({QStringLiteral("--lan"), QStringLiteral("0"), QStringLiteral("--displays"), QStringLiteral("3")});
        QVERIFY(sign.started());
        Window w(sign.lan());
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("OFFLINE"));
        QVERIFY(w.window->statusPanel(1).startsWith(QStringLiteral("Active LAN  : 127.0.0.1")));

        w.find<QSpinBox>("CSHor")->setValue(3);
        QCOMPARE(w.window->layout().ColumnCount, 3);
        w.chooseLine(1, 12);
        QCOMPARE(w.window->layout().slot(0, 0).CellLine[0], 12);
        QVERIFY(w.window->layout().LayoutModified);

        QTest::mouseClick(w.find<QPushButton>("GBRead"), Qt::LeftButton);
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("ONLINE"));
        QCOMPARE(w.window->statusPanel(3), QStringLiteral("3 x 1 displays"));
        QCOMPARE(w.window->statusPanel(4), QStringLiteral("288 x 16 pixels"));
        QCOMPARE(w.window->layout().slot(2, 0).CellLine[3], 12);
        QVERIFY(w.prompter.messages.isEmpty());

        w.chooseLine(2, 30);
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("OFFLINE"));

        // Sending the layout back is refused while a line is repeated, and goes online otherwise.
        w.chooseLine(2, 1);
        QTest::mouseClick(w.find<QPushButton>("GBSend"), Qt::LeftButton);
        QCOMPARE(w.prompter.messages.value(0), QStringLiteral("Some lines are repeated. It's not possible to send configuration."));
        w.chooseLine(2, 30);
        QTest::mouseClick(w.find<QPushButton>("GBSend"), Qt::LeftButton);
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("ONLINE"));
        w.window->layout().LayoutModified = false;
    }

    void pressingATileTwiceChangesItsLine()
    {
        Window w;
        QWidget* tile = w.find<QWidget>("V1");
        QVERIFY(tile && tile->isVisible());
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(w.window->layout().slot(1, 0).CellLine[0], 1);
        QTest::mouseClick(tile, Qt::RightButton, {}, QPoint(2, 2));
        QCOMPARE(w.window->layout().slot(1, 0).CellLine[0], 40);
        w.window->layout().LayoutModified = false;
    }

    void unreadableLinkIsReported()
    {
        Window w(QStringLiteral("127.0.0.1:1"));
        QTest::mouseClick(w.find<QPushButton>("GBRead"), Qt::LeftButton);
        QCOMPARE(w.prompter.messages, QStringList{"It's not possible to open connection"});
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("OFFLINE"));
    }

    void closingAsksAboutTheUnsavedLayout()
    {
        Window w;
        w.chooseLine(1, 5);
        w.prompter.answers = {Answer::Cancel};
        QVERIFY(!w.window->close());
        QCOMPARE(w.prompter.questions, QStringList{"Configuration has been modified.\r\nSave configuration?"});
        QVERIFY(QFile::exists(w.global.SettingsFile)); // the settings are saved before asking

        // Yes with no file asks for a name; cancelling that keeps the window open.
        w.prompter.answers = {Answer::Yes};
        QVERIFY(!w.window->close());

        // Yes and a name saves the layout there and closes.
        const QString path = w.dir.filePath(QStringLiteral("saved.vis"));
        w.prompter.answers = {Answer::Yes};
        w.prompter.fileNames = {path};
        QVERIFY(w.window->close());
        QVERIFY(QFile::exists(path));
    }

    void closingAsksAboutOtherChanges()
    {
        Window w;
        w.window->state().TextModified = true;
        w.window->state().ProgramsModified = true;
        w.prompter.answers = {Answer::No};
        QVERIFY(!w.window->close());
        QCOMPARE(w.prompter.questions,
                 QStringList{"There are changes in: Text, Programs. These changes will be lost.\r\nClose application?"});
        w.prompter.answers = {Answer::Yes};
        QVERIFY(w.window->close());
    }

    void startUpLoadsTheLastConfigurationFile()
    {
        QTemporaryDir dir;
        const QString vis = dir.filePath(QStringLiteral("last.vis"));
        QFile file(vis);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Display]\r\nX=1\r\nY=3\r\n");
        file.close();
        Window w;
        QFile ini(w.global.SettingsFile);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[File]\r\nFile=%1\r\n").arg(vis).toLatin1());
        ini.close();
        // A fresh window reads the settings on its first show.
        auto reopened = std::make_unique<app::TForm1>(app::MainWindowDeps{w.global, w.clock, w.sa, w.glmod, w.lan, w.prompter, {}});
        reopened->show();
        QCOMPARE(reopened->currentConfigFile(), vis);
        QCOMPARE(reopened->layout().ColumnCount, 3);
        QCOMPARE(reopened->statusPanel(2), vis);
        QVERIFY(reopened->windowTitle().startsWith(QStringLiteral("last.vis - [Lumetra 2.10]")));
    }

    void demonstrationRunLeavesTheSettingsFileAlone()
    {
        Window w;
        auto demo = std::make_unique<app::TForm1>(app::MainWindowDeps{w.global, w.clock, w.sa, w.glmod, w.lan, w.prompter, {}, true});
        demo->show();
        QVERIFY(demo->close());
        QVERIFY(!QFile::exists(w.global.SettingsFile));
        w.window->layout().LayoutModified = false;
        QVERIFY(w.window->close());
        QVERIFY(QFile::exists(w.global.SettingsFile));
    }

    void factoryModeFromTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("factory");
        QTest::newRow("kvrn") << QStringList{"kvrn"} << true;
        QTest::newRow("PLOQ") << QStringList{"PLOQ"} << true;
        QTest::newRow("other") << QStringList{"other"} << false;
        QTest::newRow("none") << QStringList{} << false;
    }
    void factoryModeFromTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, factory);
        Window w({}, arguments);
        QCOMPARE(w.window->state().FactoryMode, factory);
        auto* pages = w.find<QTabWidget>("PC");
        QCOMPARE(pages->isTabVisible(pages->indexOf(w.find<QWidget>("TSIdentifica"))), factory);
    }

    void busyDisablesTheDeviceControls()
    {
        Window w;
        w.window->state().Online = true;
        w.window->state().Busy = true;
        w.window->Timer1Timer();
        QVERIFY(!w.find<QPushButton>("GBRead")->isEnabled());
        QVERIFY(!w.find<QPushButton>("GBSend")->isEnabled());
        w.window->state().Busy = false;
        w.window->Timer1Timer();
        QVERIFY(w.find<QPushButton>("GBRead")->isEnabled());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
