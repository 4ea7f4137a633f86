// The main window, offscreen, on virtual time against the simulated installation and a scripted
// prompter.

#include "configurationactions.h"
#include "do540page.h"
#include "guiprompter.h"
#include "inifile.h"
#include "lineconfpage.h"
#include "modaldriver.h"
#include "textpageview.h"
#include "timageeditor.h"
#include "updatesystempage.h"
#include "visfile.h"
#include "whilebusy.h"
#include "windowbench.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <QWidgetAction>

#include <sys/stat.h>

using namespace lumetra;
using namespace lumetra::testing;
using Answer = device::Prompter::Answer;
using widgets::WhileBusy;

namespace {

// Emits activated with the index line - 1, as if the user had picked the line. One timer tick
// follows, and the tests read the result after it. For example, chooseLine(w, 1, 12) sends index
// 11 from CBLinea1, and slot(0, 0).CellLine[0] then reads 12.
void chooseLine(WindowBench& w, int combo, int line)
{
    emit w.find<QComboBox>(QStringLiteral("CBLinea%1").arg(combo))->activated(line - 1);
    w.window->Timer1Timer();
}

// A QAction is not a widget. Every other object reaching this is a widget, because allControls
// collects only widgets and actions, so the static_cast holds.
bool isEnabled(const QObject* control)
{
    if (auto* action = qobject_cast<const QAction*>(control))
        return action->isEnabled();
    return static_cast<const QWidget*>(control)->isEnabled();
}

// An action the user can trigger: shown on a widget that takes clicks, or in a menu that can open.
bool reachable(const QAction* action)
{
    // For a menu, the action counts only if the menu's own action is enabled and is itself
    // reachable. The check climbs through nested menus until it finds a visible, enabled widget.
    // An action held by nothing reachable returns false.
    for (QObject* holder : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(holder)) {
            if (menu->menuAction()->isEnabled() && reachable(menu->menuAction()))
                return true;
        } else if (auto* widget = qobject_cast<QWidget*>(holder);
                   widget && widget->isVisible() && widget->isEnabled()) {
            return true;
        }
    }
    return false;
}

// The widgets that take input and the actions a user can reach, of every page, menu and bar.
QList<QObject*> allControls(const QWidget& window)
{
    // Only widgets visible now are taken, so a hidden page adds nothing until a test makes it
    // current.
    QList<QObject*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Scroll bars move the view; the pieces of a spin box or a combo box go with their owner, an
        // action's button with its action.
        if (auto* button = qobject_cast<QToolButton*>(widget); button && button->defaultAction())
            continue;
        // Top-level windows and menus are skipped, along with the inner pieces of spin boxes and
        // combo boxes.
        if (qobject_cast<QScrollBar*>(widget) || qobject_cast<QScrollArea*>(widget) ||
            qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) ||
            qobject_cast<QComboBox*>(widget->parentWidget()) || qobject_cast<QMenu*>(widget) ||
            widget->isWindow())
            continue;
        // A widget counts as input if it is a button or slider, takes focus, or declares a
        // WhileBusy rule. A declared rule brings in even a widget that does not take focus.
        const bool input = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractSlider*>(widget) ||
                           widget->focusPolicy() != Qt::NoFocus ||
                           widgets::declaredWhileBusy(widget).has_value();
        // The shown page's widgets: the test makes each page the shown one in turn.
        if (input && widget->isVisible() && !qobject_cast<QAbstractScrollArea*>(widget->parentWidget()))
            controls.append(widget);
    }
    // Actions that open a submenu are skipped. Their entries are reached through reachable().
    for (QAction* action : window.findChildren<QAction*>()) {
        // A widget action is its widget, checked above.
        if (!action->isSeparator() && !action->menu() && !qobject_cast<QWidgetAction*>(action) &&
            action->isVisible() && reachable(action))
            controls.append(action);
    }
    return controls;
}

// The controls enabled now; with `rule`, only those declared so.
QList<QObject*> enabledControls(const QWidget& window, std::optional<WhileBusy> rule = std::nullopt)
{
    // With a rule given, the control's declaration must equal it. A control that declares nothing
    // yields nullopt, which never matches a rule.
    QList<QObject*> enabled;
    for (QObject* control : allControls(window)) {
        if (isEnabled(control) && (!rule || widgets::declaredWhileBusy(control) == rule))
            enabled.append(control);
    }
    return enabled;
}

// Builds the class name, the object name and, for actions and buttons, the quoted text. This is
// what the busy test prints for each fault.
QString controlName(const QObject* control)
{
    QString name = control->objectName();
    if (auto* action = qobject_cast<const QAction*>(control))
        name += QStringLiteral(" \"") + action->text() + QStringLiteral("\"");
    else if (auto* button = qobject_cast<const QAbstractButton*>(control))
        name += QStringLiteral(" \"") + button->text() + QStringLiteral("\"");
    return QString::fromLatin1(control->metaObject()->className()) + QLatin1Char(' ') + name;
}

} // namespace

// Each test builds its own WindowBench and opens the window in it. Tests that dirty the layout or
// text clear LayoutModified or TextModified again, so nothing is left marked unsaved when the test
// ends.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void readsTheSignAndGoesOnlineThenOfflineOnAnEdit()
    {
        // After the read, the sign in this bench reports 3 x 1 displays of 288 x 16 pixels, which
        // is 96 pixels of width for each display.
        WindowBench w(3);
        w.open();
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("OFFLINE"));
        QCOMPARE(w.window->statusPanel(1), QStringLiteral("Active LAN  : 192.0.2.7:4001"));

        // Setting CSHor changes the layout's column count at once, before anything is read from
        // the sign.
        w.find<QSpinBox>("CSHor")->setValue(3);
        QCOMPARE(w.window->layout().ColumnCount, 3);
        chooseLine(w, 1, 12);
        QCOMPARE(w.window->layout().slot(0, 0).CellLine[0], 12);
        // Choosing a line marks the layout unsaved, which later decides whether closing asks to
        // save.
        QVERIFY(w.window->layout().LayoutModified);

        QTest::mouseClick(w.find<QPushButton>("GBRead"), Qt::LeftButton);
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("ONLINE"));
        QCOMPARE(w.window->statusPanel(3), QStringLiteral("3 x 1 displays"));
        QCOMPARE(w.window->statusPanel(4), QStringLiteral("288 x 16 pixels"));
        // The read replaces the local layout with the sign's, so the line set here before the read
        // is not what slot(0, 0) holds afterwards.
        QCOMPARE(w.window->layout().slot(2, 0).CellLine[3], 12);

        chooseLine(w, 2, 30);
        // Changing a line after reading makes the window differ from the sign, so it goes offline.
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("OFFLINE"));

        // Sending the layout back is refused while a line is repeated, and goes online otherwise.
        chooseLine(w, 2, 1);
        w.prompter.expectMessage(
            QStringLiteral("Some lines are repeated. It's not possible to send configuration."));
        QTest::mouseClick(w.find<QPushButton>("GBSend"), Qt::LeftButton);
        chooseLine(w, 2, 30);
        // Once the lines are distinct again, sending succeeds and the window is back in step with
        // the sign.
        QTest::mouseClick(w.find<QPushButton>("GBSend"), Qt::LeftButton);
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("ONLINE"));
        w.window->layout().LayoutModified = false;
    }

    void theOfflinePanelReadsTheConfiguration()
    {
        WindowBench w;
        w.open();
        // The status panel label reacts to a click by reading the configuration, as GBRead does.
        QTest::mouseClick(w.find<QLabel>("BarraStato0"), Qt::LeftButton);
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("ONLINE"));
        w.window->layout().LayoutModified = false;
    }

    void pressingATileTwiceChangesItsLine()
    {
        WindowBench w;
        w.open();
        QWidget* tile = w.find<QWidget>("V1");
        QVERIFY(tile && tile->isVisible());
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(w.window->layout().slot(1, 0).CellLine[0], 1);
        QTest::mouseClick(tile, Qt::RightButton, {}, QPoint(2, 2));
        QCOMPARE(w.window->layout().slot(1, 0).CellLine[0], 40);
        w.window->layout().LayoutModified = false;
    }

    void unreachableLinkIsReported()
    {
        WindowBench w;
        // A nonzero openResult makes the bench's LAN open fail with the "scripted failure" text.
        // The status bar already says so before any read.
        w.lan.openResult = 1;
        w.open();
        QCOMPARE(w.window->statusPanel(1), QStringLiteral("Not Active LAN  : 192.0.2.7:4001"));
        w.prompter.expectMessage(QStringLiteral("It's not possible to open connection: scripted failure"));
        QTest::mouseClick(w.find<QPushButton>("GBRead"), Qt::LeftButton);
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("OFFLINE"));
        // The failed read leaves the guard free, so later operations are not blocked.
        QVERIFY(!w.guard.Busy());
    }

    void closingDuringAnOperationClosesOnceItHasEnded()
    {
        WindowBench w;
        w.open();
        {
            // The operation holds the guard for as long as this scope lasts.
            device::DisplayOperation operation(w.guard, {17, 2000, 2});
            QVERIFY(w.guard.Busy());
            QVERIFY(!w.window->close());
            QCOMPARE(w.window->statusBar()->currentMessage(),
                     QStringLiteral("Lumetra closes once the running operation has ended."));
            // Processing events here shows that the refused close does not happen behind the test
            // while the operation still runs.
            QCoreApplication::processEvents();
            QVERIFY(w.window->isVisible());
        }
        // When the operation ends, the window closes by itself. QTRY_VERIFY waits for that without
        // another close() call.
        QTRY_VERIFY(!w.window->isVisible());
    }

    void closingAsksAboutTheUnsavedLayout()
    {
        WindowBench w;
        w.open();
        chooseLine(w, 1, 5);
        const QString question = QStringLiteral("Configuration has been modified.\r\nSave configuration?");
        // Cancel keeps the window open.
        w.prompter.expectQuestion(question, Answer::Cancel, true);
        QVERIFY(!w.window->close());
        QVERIFY(QFile::exists(w.global.SettingsFile)); // the settings are saved before asking

        // Yes with no file asks for a name; cancelling that keeps the window open.
        w.prompter.expectQuestion(question, Answer::Yes, true).expectSaveFile({});
        // An empty save name counts as cancelling the save, so the close is cancelled too.
        QVERIFY(!w.window->close());

        // Yes and a name saves the layout there and closes.
        const QString path = w.dir.filePath(QStringLiteral("saved.vis"));
        w.prompter.expectQuestion(question, Answer::Yes, true).expectSaveFile(path);
        QVERIFY(w.window->close());
        QVERIFY(QFile::exists(path));
    }

    // Each row names a target path inside the bench folder and how the failure message starts,
    // with %1 being the full path.
    void savesThatFailAreNeverReportedDone_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message"); // how the message starts; %1 the path
        QTest::newRow("a folder that does not exist") << "missing/sign.vis"
                                                      << "Cannot write %1: the folder";
        QTest::newRow("a path that is a folder") << "folder.vis"
                                                 << "%1 is a folder";
    }
    void savesThatFailAreNeverReportedDone()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        WindowBench w;
        // folder.vis is made as a directory so that the second row's save target is a folder. The
        // first row's "missing" folder is never created.
        QVERIFY(QDir(w.dir.path()).mkpath(QStringLiteral("folder.vis")));
        const QString path = w.dir.filePath(target);
        const QString said = message.arg(path);
        w.open();
        chooseLine(w, 1, 5);
        // A failed Save As leaves the layout marked unsaved and sets no current file.
        w.prompter.expectSaveFile(path).expectMessageStartingWith(said);
        w.find<QAction>("SalvaConNome")->trigger();
        QVERIFY(w.window->layout().LayoutModified);
        QVERIFY(w.window->currentConfigFile().isEmpty());

        // Closing: the failed save cancels the closing, and says why.
        const QString question = QStringLiteral("Configuration has been modified.\r\nSave configuration?");
        // The expectations are chained in the order the window asks: the question, the file name,
        // then the failure.
        w.prompter.expectQuestion(question, Answer::Yes, true)
            .expectSaveFile(path)
            .expectMessageStartingWith(said);
        QVERIFY(!w.window->close());
        QVERIFY(w.window->layout().LayoutModified);

        // The text page likewise keeps its unsaved mark.
        w.window->state().TextModified = true;
        w.prompter.expectSaveFile(path).expectMessageStartingWith(said);
        w.find<QAction>("SalvaTestoConNome")->trigger();
        QVERIFY(w.window->state().TextModified);
        w.window->state().TextModified = false;
        w.window->layout().LayoutModified = false;
    }

    // Com=-1 falls outside 1-300 and 1001 and above, and Port=112686 exceeds 65535. Each is
    // replaced, serial by port 1 and LAN by port 0, and both are named in a single message at
    // start-up.
    void startUpSaysWhichSettingsWereReplaced()
    {
        WindowBench w;
        // writeSettings puts the raw INI text in place before the window opens, with CRLF line
        // ends as the file would hold.
        w.writeSettings(
            QStringLiteral("[Communication]\r\nType=1\r\nCom=-1\r\nIpAddress=192.0.2.7\r\nPort=112686\r\n"));
        w.prompter.expectMessage(
            QStringLiteral("These connection values of the settings file %1 cannot be used:\n"
                           "- [Communication] Com=-1: \"-1\" is not a serial port: give a port number "
                           "(1-300, or 1001 and above "
                           "for a pseudo-terminal) or a device path such as /dev/ttyUSB0; used instead: port "
                           "1 (/dev/ttyS0)\n"
                           "- [Communication] Port=112686: \"112686\" is not a TCP port (1-65535); used "
                           "instead: no port: the LAN "
                           "is not connected until Setup gives one\n"
                           "Setup changes the connection; the values in use are saved when Lumetra closes.")
                .arg(w.global.SettingsFile));
        w.open();
        // pending() is 0 when every queued prompt has been used, so the message came and nothing
        // else was expected.
        QCOMPARE(w.prompter.pending(), 0);
        // Nothing is opened from the port that failed, nor wrapped into another one.
        QCOMPARE(w.lan.openCalls, 0);
        QCOMPARE(w.sa.LanPort, 0);
        QCOMPARE(w.glmod.LanPort, 0);
        QCOMPARE(w.sa.PortNumber, 1);
        QCOMPARE(w.window->statusPanel(1), QStringLiteral("Not Active LAN  : 192.0.2.7:0"));
        // The values in use are what the file holds afterwards, and the next start has nothing to say.
        QVERIFY(w.window->close());
        config::IniFile ini;
        QVERIFY(ini.load(w.global.SettingsFile));
        // Closing writes back the replacements, port 0 and serial 1, so the next start finds
        // nothing to report.
        QCOMPARE(ini.value("Communication", "Port"), QStringLiteral("0"));
        QCOMPARE(ini.value("Communication", "Com"), QStringLiteral("1"));
    }

    void goodSettingsStartWithoutAWord()
    {
        WindowBench w;
        w.open();
        QVERIFY(w.prompter.messages.isEmpty());
        // With the bench's own settings, the LAN is opened once, on port 4001.
        QCOMPARE(w.lan.openCalls, 1);
        QCOMPARE(w.sa.LanPort, 4001);
    }

    void anUnreadableSettingsFileIsNamedAndNotOverwritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error"); // %1: the settings file
        QTest::newRow("folder") << "folder"
                                << "%1 is a folder";
        QTest::newRow("FIFO") << "fifo"
                              << "%1 is not a regular file";
        // 4194305 is 4 * 1024 * 1024 + 1, one byte over the 4194304-byte limit.
        QTest::newRow("over 4 MiB") << "large"
                                    << "%1 is too large (4194305 bytes; at most 4194304)";
        QTest::newRow("random bytes") << "random"
                                      << "%1 is not a settings file: line 1 holds the control byte 0x00";
    }
    void anUnreadableSettingsFileIsNamedAndNotOverwritten()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        WindowBench w;
        const QString path = w.global.SettingsFile;
        // The bench's settings file is removed so that the odd kind can take its path.
        QFile::remove(path);
        QByteArray bytes;
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            // mkfifo with mode 0600 creates a named pipe, which is not a regular file.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            bytes = kind == QLatin1String("large") ? QByteArray(4 * 1024 * 1024 + 1, ';')
                                                   : QByteArray(1000, '\0');
            if (kind == QLatin1String("random")) {
                // The fixed seed 7 gives the same bytes on every run.
                QRandomGenerator generator(7);
                for (qsizetype i = 1; i < bytes.size(); ++i)
                    bytes[i] = static_cast<char>(generator.bounded(256));
            }
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        const QString why = error.arg(path);
        w.prompter.expectMessage(
            QStringLiteral("The settings cannot be read: %1.\nLumetra starts with the default settings and "
                           "leaves the file as it is when it closes.")
                .arg(why));
        w.open();
        QCOMPARE(w.prompter.pending(), 0);
        // The defaults apply: no LAN, serial port 1.
        QCOMPARE(w.sa.UseLan, false);
        QCOMPARE(w.sa.PortNumber, 1);
        // Closing tries to save the settings, refuses because the file could not be read, and
        // gives the same reason.
        w.prompter.expectMessage(QStringLiteral("The settings were not saved: ") + why);
        QVERIFY(w.window->close());
        if (kind == QLatin1String("folder")) {
            QVERIFY(QFileInfo(path).isDir());
        } else if (kind == QLatin1String("fifo")) {
            struct stat status {};
            // lstat is used so the check looks at the path itself, which must still be the pipe.
            QVERIFY(::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The file must keep the exact bytes the test wrote.
            QVERIFY(file.readAll() == bytes);
        }
    }

    void aDataFolderThatIsNoFolderIsRefused()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("data"));
        {
            QFile made(file);
            QVERIFY(made.open(QIODevice::WriteOnly));
        }
        // The application itself runs as a child process, with --data-dir pointing at a plain
        // file.
        QProcess window;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        window.setProcessEnvironment(environment);
        window.start(QStringLiteral(LUMETRA_APP_PATH), {QStringLiteral("--data-dir"), file});
        // If the run has not finished within 10 seconds, it is killed so that no process outlives
        // the test, and the check below then fails.
        const bool ended = window.waitForFinished(10000);
        if (!ended) {
            window.kill();
            window.waitForFinished();
        }
        QVERIFY2(ended, "the window started on a data folder that is a file");
        // Exit code 2 is what the application returns for this refusal.
        QCOMPARE(window.exitCode(), 2);
        // The last line: Qt may warn before (no runtime folder in a bare environment).
        const QString err = QString::fromLocal8Bit(window.readAllStandardError());
        QVERIFY2(err.endsWith(QStringLiteral("\nlumetra: %1 is not a folder\n").arg(file)) ||
                     err == QStringLiteral("lumetra: %1 is not a folder\n").arg(file),
                 qPrintable(err));
        // The file given as the data folder is left as a file.
        QVERIFY(QFileInfo(file).isFile());
    }

    // Without a display, the options that only print work; the version is the build's, as in the
    // window's title and About.
    void versionAndHelpNeedNoDisplay()
    {
        // Removing the platform and display variables leaves the application no display to start
        // on. The two printing options must still finish normally with exit code 0.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        for (const QString& option : {QStringLiteral("--version"), QStringLiteral("--help")}) {
            QProcess window;
            window.setProcessEnvironment(environment);
            window.start(QStringLiteral(LUMETRA_APP_PATH), {option});
            QVERIFY(window.waitForFinished(10000));
            QCOMPARE(window.exitStatus(), QProcess::NormalExit);
            QCOMPARE(window.exitCode(), 0);
            const QString out = QString::fromLocal8Bit(window.readAllStandardOutput());
            // LUMETRA_VERSION is a string macro pasted into the literal, so the text checked is
            // the one the build carries.
            QVERIFY2(out.contains(option == QLatin1String("--version")
                                      ? QStringLiteral("Lumetra " LUMETRA_VERSION)
                                      : QStringLiteral("--data-dir")),
                     qPrintable(out));
        }
        WindowBench w;
        w.open();
        QCOMPARE(w.window->windowTitle(), QStringLiteral("Lumetra " LUMETRA_VERSION));
        QCOMPARE(w.global.Versione, QStringLiteral("Lumetra " LUMETRA_VERSION));
        w.window->Timer1Timer();
        // The display name stays empty so that Qt does not append it to the window title.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QString()); // nothing added to the title
    }

    // An exchange that leaves nothing new on the screen says in the status bar that it went; the
    // timing sample, which only the serial line carries, says so over the LAN instead of nothing.
    // Typing goes on while an operation runs; the line it would send goes once the operation ended.
    void aLineTypedDuringAnOperationIsSentAfterIt()
    {
        WindowBench w;
        w.open();
        QTest::mouseClick(w.find<QPushButton>("GBRead"), Qt::LeftButton);
        w.window->layout().LayoutModified = false;
        text::TextPageView* view = w.window->pages().text;
        w.window->showPage(view);
        // With CHAuto checked, an edited line is sent by the window's ticks without pressing a
        // send button.
        w.find<QCheckBox>("CHAuto")->setChecked(true);
        QLineEdit* box = view->box({0, 0, 0});
        box->setFocus();
        {
            device::DisplayOperation running(w.guard, {});
            // The box stays editable during the operation, and typing goes into the page model at
            // once.
            QVERIFY(box->isEnabled() && !box->isReadOnly());
            QTest::keyClicks(box, QStringLiteral("Go"));
            QCOMPARE(view->page().cell({0, 0, 0}).Text, QStringLiteral("Go"));
            // A tick during the operation does not send the line.
            w.window->Timer1Timer();
        }
        QVERIFY(!w.line(1).startsWith("Go"));
        // The first tick after the operation sends the line that was held back.
        w.window->Timer1Timer();
        QVERIFY2(w.line(1).startsWith("Go"), w.line(1).constData());
        w.window->state().TextModified = false;
    }

    void operationsThatShowNothingSayTheyWent()
    {
        WindowBench w;
        w.open();
        QTest::mouseClick(w.find<QPushButton>("GBRead"), Qt::LeftButton);
        w.window->layout().LayoutModified = false;
        const auto click = [&](const char* name) {
            QPushButton* button = w.find<QPushButton>(QString::fromLatin1(name));
            QVERIFY2(button && button->isEnabled(), name);
            button->click();
        };
        // Each button must be enabled before it is clicked, and each must add exactly one notice,
        // in click order.
        click("GBAggiornaOra");
        QVERIFY2(w.prompter.notices.value(0).startsWith(QStringLiteral("The sign's clock was set to ")),
                 qPrintable(w.prompter.notices.join('|')));
        click("GBInviaTutti");
        // Four text lines are sent for each display. For example, 3 columns by 1 row gives 12.
        QCOMPARE(w.prompter.notices.value(1),
                 QStringLiteral("%1 text lines sent")
                     .arg(w.window->layout().RowCount * w.window->layout().ColumnCount * 4));
        click("GBUpdateLux");
        QVERIFY(w.prompter.notices.value(2).startsWith(QStringLiteral("Brightness level ")));
        click("GBReset");
        QCOMPARE(w.prompter.notices.value(3), QStringLiteral("The displays were cleared"));
        // Over the LAN, GBConcorrente gives a message rather than a notice, so the count of
        // notices stays at 4.
        w.prompter.expectMessage(QStringLiteral("The sample result line goes out on the serial line only. "
                                                "Choose the serial port in Setup to send it."));
        click("GBConcorrente");
        QCOMPARE(w.prompter.notices.size(), 4);
        // A notice shows in the status bar of the real window for a few seconds, beside the panels.
        app::GuiPrompter shown(w.window.get());
        shown.notice(QStringLiteral("went"));
        QCOMPARE(w.find<QLabel>("NoticeMark")->text(), QStringLiteral("went"));
        QVERIFY(w.find<QLabel>("BarraStato0")->isVisible());
    }

    // Another sign in Setup: the window is offline, the bar names the new sign and the pages forget
    // what they showed of the old one. A LAN connection lost while online turns the window offline.
    void anotherSignOrALostConnectionGoesOffline()
    {
        WindowBench w;
        w.open();
        QTest::mouseClick(w.find<QPushButton>("GBRead"), Qt::LeftButton);
        w.window->layout().LayoutModified = false;
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("ONLINE"));
        // The program-list label and flag are filled in by hand, so the test can see whether
        // changing the sign clears them.
        auto* read = w.window->pages().do540->findChild<QLabel*>(QStringLiteral("GLRead"));
        read->setText(QStringLiteral("race.prg"));
        w.window->state().ProgramListRead = true;
        // Identifying fills GLPower1, which must be empty again once the sign changes.
        QTest::mouseClick(w.find<QPushButton>("GBIdentifica"), Qt::LeftButton);
        auto* powerBox = w.find<QLabel>("GLPower1");
        QVERIFY(!powerBox->text().isEmpty());

        // This handles the Setup dialog that Action1 opens: the LAN port becomes 4002 and OK is
        // pressed.
        onNextModal([](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("EdtPorta"))->setText(QStringLiteral("4002"));
            dialog->findChild<QPushButton*>(QStringLiteral("GBOk"))->click();
        });
        w.find<QAction>("Action1")->trigger();
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("OFFLINE"));
        QCOMPARE(w.window->statusPanel(1), QStringLiteral("Active LAN  : 192.0.2.7:4002"));
        config::IniFile saved; // kept at once
        QVERIFY(saved.load(w.global.SettingsFile));
        QCOMPARE(saved.value("Communication", "Port"), QStringLiteral("4002"));
        QCOMPARE(read->text(), QString());
        QVERIFY(!w.window->state().ProgramListRead);
        QCOMPARE(powerBox->text(), QString());

        QTest::mouseClick(w.find<QPushButton>("GBRead"), Qt::LeftButton);
        w.window->layout().LayoutModified = false;
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("ONLINE"));
        // Closing the bench's LAN link acts like the sign dropping it. The next tick notices,
        // turns offline and gives one notice.
        w.lan.close(); // the sign restarted
        w.window->Timer1Timer();
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("OFFLINE"));
        QCOMPARE(w.window->statusPanel(1), QStringLiteral("Not Active LAN  : 192.0.2.7:4002"));
        QCOMPARE(
            w.prompter.notices,
            QStringList{"The connection to the sign was lost: read the configuration to go online again."});

        // From online, a new sign that does not answer was never reached: nothing is said to be lost.
        QTest::mouseClick(w.find<QPushButton>("GBRead"), Qt::LeftButton);
        w.window->layout().LayoutModified = false;
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("ONLINE"));
        w.prompter.notices.clear();
        // The new sign on port 4003 cannot be opened. Since it was never reached, no loss is
        // announced.
        w.lan.openResult = 1;
        onNextModal([](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("EdtPorta"))->setText(QStringLiteral("4003"));
            dialog->findChild<QPushButton*>(QStringLiteral("GBOk"))->click();
        });
        w.find<QAction>("Action1")->trigger();
        w.window->Timer1Timer();
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("OFFLINE"));
        QCOMPARE(w.prompter.notices, QStringList{});
    }

    // Factory mode hides "Restore system"; the advanced mode, only within it, shows the advanced
    // group of the service page.
    void factoryAndAdvancedModesShowWhatTheySay()
    {
        WindowBench w;
        w.open();
        auto* restore = w.find<QAction>("UpdateTutto");
        auto* advanced = w.find<QWidget>("GBAvanzato");
        QVERIFY(restore->isVisible());
        // Without factory mode this action changes nothing, and the advanced group stays hidden.
        w.find<QAction>("SbloccaAvanzato")->trigger(); // not outside factory mode
        w.window->Timer1Timer();
        QVERIFY(advanced->isHidden());

        // Sblocca1 switches factory mode on here and off again when triggered the second time
        // below.
        w.find<QAction>("Sblocca1")->trigger();
        w.window->Timer1Timer();
        QVERIFY(!restore->isVisible());
        QVERIFY(w.find<QWidget>("AggiornaSistema")->isHidden());
        QVERIFY(advanced->isHidden());
        w.find<QAction>("SbloccaAvanzato")->trigger();
        w.window->Timer1Timer();
        QVERIFY(!advanced->isHidden());
        // The advanced group must contain its buttons, not just show an empty frame.
        QVERIFY(advanced->findChild<QPushButton*>(QStringLiteral("AdvGlowButton10")));

        w.find<QAction>("Sblocca1")->trigger();
        w.window->Timer1Timer();
        QVERIFY(restore->isVisible());
    }

    void closingAsksAboutUnsavedText()
    {
        WindowBench w;
        w.open();
        w.window->state().TextModified = true;
        const QString question =
            QStringLiteral("There are changes in: Text. These changes will be lost.\r\nClose application?");
        // No keeps the window open; Yes then closes it, and close() reports true.
        w.prompter.expectQuestion(question, Answer::No);
        QVERIFY(!w.window->close());
        w.prompter.expectQuestion(question, Answer::Yes);
        QVERIFY(w.window->close());
    }

    void aFileThatIsNotAConfigurationLeavesTheLayoutAlone()
    {
        WindowBench w;
        w.open();
        w.window->layout().SetColumnCount(3);
        w.window->layout().LayoutModified = false;
        const QString note = w.dir.filePath(QStringLiteral("note.vis"));
        QFile file(note);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Remember to check the sign\nbefore the match.\n");
        file.close();
        // The file is opened and refused with the message, and the layout and current file stay as
        // they were.
        w.prompter.expectOpenFile(note).expectMessage(note + QStringLiteral(" is not a configuration file"));
        w.find<QAction>("Apri")->trigger();
        QCOMPARE(w.window->layout().ColumnCount, 3);
        QVERIFY(w.window->currentConfigFile().isEmpty());
    }

    void newAsksBeforeDroppingWorkAndShowsTheEmptiedPage()
    {
        WindowBench w;
        w.open();
        text::TextPageView* text = w.window->pages().text;
        text->page().cell({0, 0, 0}).Text = QStringLiteral("Hello");
        w.window->state().TextModified = true;
        w.window->showPage(text);
        w.window->Timer1Timer();
        QCOMPARE(text->box({0, 0, 0})->text(), QStringLiteral("Hello"));
        const QString question =
            QStringLiteral("There are changes in: Text. These changes will be lost.\r\nContinue?");
        // No leaves the text untouched.
        w.prompter.expectQuestion(question, Answer::No);
        w.find<QAction>("Nuovo")->trigger();
        QCOMPARE(text->page().cell({0, 0, 0}).Text, QStringLiteral("Hello"));

        w.prompter.expectQuestion(question, Answer::Yes);
        w.find<QAction>("Nuovo")->trigger();
        QVERIFY(text->page().cell({0, 0, 0}).Text.isEmpty());
        QVERIFY(text->box({0, 0, 0})->text().isEmpty());
        QVERIFY(!w.window->state().TextModified);
        // A new layout has 2 columns.
        QCOMPARE(w.window->layout().ColumnCount, 2);
        // A new layout has no file: Save asks for one instead of overwriting the last one opened.
        QVERIFY(w.window->currentConfigFile().isEmpty());
        w.window->layout().LayoutModified = false;
    }

    // Exit is closing by another way: the same questions, and the settings are kept the same.
    void exitAsksAboutUnsavedWorkAndSavesTheSettings()
    {
        WindowBench w;
        QFile::remove(w.global.SettingsFile);
        w.open();
        // The slider value is part of the settings, so its appearance in the file proves that Exit
        // saved them.
        w.window->pages().text->findChild<QSlider*>(QStringLiteral("TBScroll"))->setValue(7);
        w.window->state().TextModified = true;
        const QString question =
            QStringLiteral("There are changes in: Text. These changes will be lost.\r\nClose application?");
        w.prompter.expectQuestion(question, Answer::No);
        w.find<QAction>("Exit")->trigger();
        QVERIFY(w.window->isVisible());
        w.prompter.expectQuestion(question, Answer::Yes);
        w.find<QAction>("Exit")->trigger();
        // The first Exit is answered No and the window stays; the second, answered Yes, hides it.
        QVERIFY(!w.window->isVisible());
        QFile ini(w.global.SettingsFile);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("ScrollingSpeed=7"));
    }

    void closingWaitsForTheRunningOperation()
    {
        WindowBench w;
        w.open();
        {
            device::DisplayOperation running(w.guard, {});
            // close() is refused while the operation lives and accepted once it has ended.
            QVERIFY(!w.window->close());
        }
        QVERIFY(w.window->close());
    }

    void startUpLoadsTheLastConfigurationFile()
    {
        WindowBench w;
        const QString vis = w.dir.filePath(QStringLiteral("last.vis"));
        config::SystemLayout last;
        last.SetColumnCount(3);
        last.SetRowCount(1);
        // The saved file holds a 3 by 1 layout with its lines numbered left to right.
        last.AutoNumberLines(config::SystemLayout::LeftToRight);
        QVERIFY(config::VisFile::save(vis, last));
        w.writeSettings(QStringLiteral("[File]\r\nFile=%1\r\n").arg(vis));
        w.open();
        QCOMPARE(w.window->currentConfigFile(), vis);
        QCOMPARE(w.window->layout().ColumnCount, 3);
        QCOMPARE(w.window->statusPanel(2), vis);
        // With a current file, the title starts with the file name, followed by the bracketed
        // program name.
        QVERIFY(
            w.window->windowTitle().startsWith(QStringLiteral("last.vis - [Lumetra " LUMETRA_VERSION "]")));
    }

    void demonstrationRunLeavesTheSettingsFileAlone()
    {
        WindowBench w;
        QFile::remove(w.global.SettingsFile);
        // The run opened with true as the second argument writes no settings file when it closes.
        // The normal run after it writes one.
        w.open({}, true);
        QVERIFY(w.window->close());
        QVERIFY(!QFile::exists(w.global.SettingsFile));
        w.open();
        QVERIFY(w.window->close());
        QVERIFY(QFile::exists(w.global.SettingsFile));
    }

    void factoryModeFromTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("factory");
        QTest::newRow("kvrn") << QStringList{"kvrn"} << true;
        QTest::newRow("PLOQ") << QStringList{"PLOQ"} << true;
        // Only the two listed words switch factory mode on; any other word, or none, leaves it
        // off.
        QTest::newRow("other") << QStringList{"other"} << false;
        QTest::newRow("none") << QStringList{} << false;
    }
    void factoryModeFromTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, factory);
        WindowBench w;
        w.open(arguments);
        QCOMPARE(w.window->state().FactoryMode, factory);
        // The two pages are shown exactly when factory mode is on.
        for (const char* name : {"TSIdentifica", "TSOska"})
            QCOMPARE(w.window->isPageShown(w.find<widgets::WindowPage>(QString::fromLatin1(name))), factory);
    }

    void pagesInTheirOrder()
    {
        WindowBench w;
        w.open();
        QStringList captions;
        for (const widgets::WindowPage* page : w.window->pages().all)
            captions.append(page->caption());
        QCOMPARE(captions,
                 (QStringList{"Line conf.", "DO540 conf.", "Diagnostic", "Text", "Image", "Programs",
                              "Memory Manag.", "Update System", "System check", "Oska"}));
        // The image page draws on a picture of the sign's size.
        auto* surface = w.find<widgets::WindowPage>("TSImmagine")->findChild<graphics::TImageEditor*>();
        QVERIFY(surface != nullptr);
        QCOMPARE(surface->GetImage().size(),
                 QSize(w.window->layout().pixelWidth(), w.window->layout().pixelHeight()));
        // Without an old sign, the update page is not among the shown pages.
        QVERIFY(!w.window->isPageShown(w.window->pages().systemUpdate));
    }

    void anOldSignShowsTheUpdatePage()
    {
        WindowBench w;
        w.peer.units.powerVersion = QStringLiteral("1.05");
        w.open();
        // Replacing the check makes the firmware files count as present, so the upgrade question
        // is asked.
        w.window->configuration().exchange().firmwareFilesPresent = [] { return true; };
        w.prompter.expectQuestion(QStringLiteral("Graphic display has not been updated. Upgrade system?"),
                                  Answer::Yes);
        QTest::mouseClick(w.find<QPushButton>("GBRead"), Qt::LeftButton);
        QVERIFY(w.window->isPageShown(w.window->pages().systemUpdate));
        w.window->Timer1Timer(); // and it stays shown
        QVERIFY(w.window->isPageShown(w.window->pages().systemUpdate));
        // Index 7 is "Update System", the eighth page in the order checked by pagesInTheirOrder.
        QCOMPARE(w.find<QTabWidget>("PC")->currentIndex(), 7);
    }

    void busyHoldsEveryControlToItsDeclaration()
    {
        WindowBench w;
        w.open();
        QTest::mouseClick(w.find<QPushButton>("GBRead"), Qt::LeftButton);
        w.window->layout().LayoutModified = false;
        QCOMPARE(w.window->statusPanel(0), QStringLiteral("ONLINE"));
        // Factory mode and the advanced group bring every page and control into the walk.
        w.find<QAction>("Sblocca1")->trigger();        // every page shown
        w.find<QAction>("SbloccaAvanzato")->trigger(); // and the advanced group
        auto* tabs = w.find<QTabWidget>("PC");
        QStringList allFaults;
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            w.window->Timer1Timer();
            const QString caption = tabs->tabText(page);
            // These are the controls declared to be disabled while busy that are enabled now. Once
            // the operation ends they must all be enabled again.
            const QList<QObject*> idleEnabled = enabledControls(*w.window, WhileBusy::Disabled);
            if (page == 0) // the walk finds what it is to hold
                QVERIFY(idleEnabled.contains(w.find<QPushButton>("GBRead")));
            {
                // Held as soon as the operation starts, before any tick, and after one.
                device::DisplayOperation running(w.guard, {});
                // The first pass checks before any tick. The second runs after one tick, so the
                // controls must be held at once and stay held.
                for (int tick = 0; tick < 2; ++tick) {
                    QStringList faults;
                    for (QObject* control : enabledControls(*w.window)) {
                        const auto rule = widgets::declaredWhileBusy(control);
                        // An enabled control is a fault unless it is declared Queued or Safe. The
                        // text says whether it declared Disabled or nothing at all.
                        if (rule != WhileBusy::Queued && rule != WhileBusy::Safe)
                            faults.append(controlName(control) +
                                          (rule ? " (declared disabled)" : " (declares nothing)"));
                    }
                    if (!faults.isEmpty())
                        allFaults.append(caption + ": " + faults.join(QStringLiteral(", ")));
                    // The busy mark has to show throughout the operation.
                    QVERIFY(w.find<QLabel>("BusyMark")->isVisibleTo(w.window.get()));
                    w.window->Timer1Timer();
                }
            }
            // Back without a click.
            for (QObject* control : idleEnabled)
                QVERIFY2(isEnabled(control), qPrintable(controlName(control) +
                                                        " stays disabled after the operation on " + caption));
            // After the last tick inside the operation, no tick runs. The checks above show the
            // controls come back, and the busy mark goes, when the operation ends.
            QVERIFY(!w.find<QLabel>("BusyMark")->isVisibleTo(w.window.get()));
        }
        // All at once, to be mended at once.
        allFaults.removeDuplicates();
        // Every fault is printed before the single check, so one run lists them all.
        for (const QString& fault : std::as_const(allFaults))
            qWarning().noquote() << "Enabled while busy on" << fault;
        QVERIFY2(allFaults.isEmpty(), "a control is enabled while busy and not declared queued or safe");
    }

    void fitsASmallScreen()
    {
        WindowBench w;
        w.open();
        // The window takes 1024 by 720 exactly. Below that, the check would not reflect a small
        // screen.
        w.window->resize(1024, 720);
        QCOMPARE(w.window->size(), QSize(1024, 720));
        // Every page either fits or scrolls; nothing is cut off.
        auto* tabs = w.find<QTabWidget>("PC");
        for (int i = 0; i < tabs->count(); ++i) {
            // Every tab's page sits in a scroll area. A page at least as large as its minimum hint
            // is either shown whole or scrolls.
            auto* frame = qobject_cast<QScrollArea*>(tabs->widget(i));
            QVERIFY(frame != nullptr);
            QWidget* page = frame->widget();
            QVERIFY(page->width() >= page->minimumSizeHint().width());
            QVERIFY(page->height() >= page->minimumSizeHint().height());
        }
        // The pages built so far fit across without scrolling.
        for (int i : {0, 3}) {
            tabs->setCurrentIndex(i);
            // Processing events lets the newly current tab lay out before its width is compared.
            QApplication::processEvents();
            auto* frame = qobject_cast<QScrollArea*>(tabs->widget(i));
            QVERIFY2(frame->widget()->minimumSizeHint().width() <= frame->width(),
                     qPrintable(QStringLiteral("%1: %2 > %3")
                                    .arg(tabs->tabText(i))
                                    .arg(frame->widget()->minimumSizeHint().width())
                                    .arg(frame->width())));
        }
        // With LUMETRA_SCREENSHOT set to a file name, each checked page is saved beside it. For
        // example, shot.png gives shot-0.png and shot-3.png.
        if (const QString shot = qEnvironmentVariable("LUMETRA_SCREENSHOT"); !shot.isEmpty()) {
            for (int i : {0, 3}) {
                tabs->setCurrentIndex(i);
                w.window->Timer1Timer();
                w.window->grab().save(
                    QString(shot).replace(QStringLiteral(".png"), QStringLiteral("-%1.png").arg(i)));
            }
        }
    }
};

// QTEST_MAIN creates the application and runs each private slot in declaration order.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
