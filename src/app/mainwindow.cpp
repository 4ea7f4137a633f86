#include "mainwindow.h"

#include "configurationactions.h"
#include "configurationexchange.h"
#include "connectionsettings.h"
#include "do540page.h"
#include "firmwarefiles.h"
#include "inifile.h"
#include "lineconfpage.h"
#include "link.h"
#include "newaction.h"
#include "operationguard.h"
#include "oskapage.h"
#include "prompter.h"
#include "quietupdate.h"
#include "simulatedsign.h"
#include "statuslabel.h"
#include "statusprogress.h"
#include "textpageview.h"
#include "tfrmimposta.h"
#include "tglmod.h"
#include "tglobal.h"
#include "tsa.h"
#include "updatesystempage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

namespace lumetra::app {

namespace {

constexpr int MaxSimulatedDisplays = 10;

} // namespace

TForm1::TForm1(const MainWindowDeps& deps, QWidget* parent)
    : QMainWindow(parent), deps_(deps),
      configuration_(new config::ConfigurationActions(layout_, state_, deps.guard, deps.prompter, deps.global,
                                                      settings_, this))
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Lumetra"));
    simulatedSign_ = new SimulatedSign(this);
    pages_ = std::make_unique<PageSet>(PageContext{layout_, state_, deps.guard, deps.clock, deps.prompter,
                                                   deps.global, deps.grafici, deps_.font},
                                       this);
    hostPages();
    buildActions();
    buildStatusBar();
    deps_.sa.ProgressBar = progress_;
    deps_.glmod.ProgressBar = progress_;
    deps_.guard.setIndication(this);
    connect(configuration_, &config::ConfigurationActions::layoutChanged, this, &TForm1::notifyLayout);
    // The status bar and the controls show the outcome of a read or send at once.
    connect(configuration_, &config::ConfigurationActions::exchanged, this, &TForm1::Timer1Timer);
    configuration_->confirmNew = [this] { return confirmDroppingWork(QStringLiteral("Continue?")); };
    // The whole-system update is a page of its own, shown when an upgrade is started.
    configuration_->exchange().startSystemUpdate = [this] { pages_->systemUpdate->UpdateSystem(); };
    // The service page's configuration check sends as "Send" does.
    pages_->oska->sendConfiguration = [this] {
        return configuration_->exchange().InviaConfigurazione() ==
               config::ConfigurationExchange::SendResult::Sent;
    };
    pages_->oska->configurationRecord = [this] { return config::BuildConfigurationRecord(layout_); };
    // Files of every kind, named with their versions, are looked for in the Driver folder; the
    // records the upgrade question compares with are left as they are until an update starts.
    configuration_->exchange().firmwareFilesPresent = [&global = deps_.global] {
        config::TGlobal found = global;
        return maintenance::FindFirmwareFiles(found);
    };
    timer1_.setInterval(100);
    connect(&timer1_, &QTimer::timeout, this, &TForm1::Timer1Timer);
    resize(1280, 800);
}

TForm1::~TForm1()
{
    if (deps_.guard.indication() == this)
        deps_.guard.setIndication(nullptr);
    timer1_.stop();
    // The pages go while the state they refer to is still there.
    tabs_->disconnect(this);
    delete tabs_;
}

void TForm1::hostPages()
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PC"));
    for (widgets::WindowPage* page : std::as_const(pages_->all)) {
        // Pages that need more room than the window has scroll.
        auto* frame = new QScrollArea(tabs_);
        frame->setWidgetResizable(true);
        frame->setFrameShape(QFrame::NoFrame);
        frame->setWidget(page);
        frames_.append(frame);
        tabs_->addTab(frame, page->caption());
        tabs_->setTabVisible(tabs_->count() - 1, page->shown(pageState()));
        connect(page, &widgets::WindowPage::showRequested, this, [this, page] { showPage(page); });
        connect(page, &widgets::WindowPage::captionChanged, this, [this, page, index = tabs_->count() - 1] {
            tabs_->setTabText(index, page->caption());
            tabs_->tabBar()->setTabTextColor(index, page->captionColor());
        });
    }
    tabs_->setCurrentIndex(0);
    currentPage_ = 0;
    // Another page shows: showing starts nothing (pages ask for the sign only when idle).
    widgets::declareWhileBusy({tabs_, tabs_->tabBar()}, widgets::WhileBusy::Safe);
    setCentralWidget(tabs_);
    connect(tabs_, &QTabWidget::currentChanged, this, &TForm1::pageChanged);

    config::LineConfPage* lineConf = pages_->lineConf;
    connect(lineConf, &config::LineConfPage::edited, this, &TForm1::layoutEdited);
    connect(lineConf, &config::LineConfPage::readRequested, configuration_,
            &config::ConfigurationActions::LeggiConfigurazioneExecute);
    connect(lineConf, &config::LineConfPage::sendRequested, configuration_,
            &config::ConfigurationActions::InviaConfigurazioneExecute);
    connect(lineConf, &config::LineConfPage::tilePressed, this, [this] { blinkPhase_ = 0; });

    // Queued: an update offered by a read ends before the read that follows it starts.
    connect(pages_->systemUpdate, &maintenance::UpdateSystemPage::signUpdated, configuration_,
            &config::ConfigurationActions::LeggiConfigurazioneExecute, Qt::QueuedConnection);

    timing::Do540Page* do540 = pages_->do540;
    connect(do540, &timing::Do540Page::edited, this, &TForm1::layoutEdited);
    connect(do540, &timing::Do540Page::readRequested, configuration_,
            &config::ConfigurationActions::LeggiConfigurazioneExecute);
    connect(do540, &timing::Do540Page::sendRequested, configuration_,
            &config::ConfigurationActions::InviaConfigurazioneExecute);
}

void TForm1::buildActions()
{
    const auto action = [this](const QString& text, const char* name, auto slot,
                               const QKeySequence& keys = {}) {
        QAction* a = widgets::newAction(this, text, name, keys);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    config::ConfigurationActions& c = *configuration_;
    addActions(
        {c.newAction(), c.openAction(), c.saveAction(), c.saveAsAction(), c.readAction(), c.sendAction()});
    // Exit closes as the close button does: the settings are saved, unsaved work is asked about.
    QAction* exit = action(QStringLiteral("Exit"), "Exit", [this] { close(); });
    QAction* setup = action(QStringLiteral("Setup"), "Action1", &TForm1::Action1Execute);
    QAction* simulator = action(QStringLiteral("Start simulated sign"), "StartSimulatedSign",
                                [this] { startSimulatedSign(); });
    QAction* about = action(QStringLiteral("About"), "About", [this] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("About"), deps_.global.Versione,
                        QMessageBox::Ok, this);
        box.exec();
    });
    QAction* factory = action(
        QStringLiteral("Factory mode"), "Sblocca1", [this] { state_.FactoryMode = !state_.FactoryMode; },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F7));
    QAction* advanced = action(
        QStringLiteral("Advanced mode"), "SbloccaAvanzato",
        [this] {
            if (state_.FactoryMode)
                state_.AdvancedMode = !state_.AdvancedMode;
        },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F8));
    // Not while an operation runs: each opens a dialog, changes the link under the exchange or
    // changes which pages show.
    idle_.add({setup, simulator, about, exit, factory, advanced});

    QMenu* configuration = menuBar()->addMenu(QStringLiteral("Configuration"));
    configuration->addActions({c.newAction(), c.openAction(), c.saveAction(), c.saveAsAction()});
    configuration->addSeparator();
    configuration->addActions({c.readAction(), c.sendAction()});
    configuration->addSeparator();
    configuration->addAction(exit);
    for (widgets::WindowPage* page : std::as_const(pages_->all)) {
        for (const widgets::PageMenu& menu : page->menus())
            menuBar()->addMenu(menu.title)->addActions(menu.actions);
    }
    menuBar()->addMenu(QStringLiteral("Setup"))->addAction(setup);
    menuBar()->addMenu(QStringLiteral("Simulator"))->addAction(simulator);
    menuBar()->addMenu(QStringLiteral("?"))->addAction(about);

    QToolBar* tools = addToolBar(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("ToolBar"));
    tools->addActions({c.newAction(), c.openAction(), c.saveAction()});
    tools->addSeparator();
    tools->addActions({c.readAction(), c.sendAction()});
    tools->addSeparator();
    tools->addAction(setup);
}

void TForm1::buildStatusBar()
{
    for (int i = 0; i < 5; ++i) {
        auto* panel = new StatusLabel(this);
        panel->setObjectName(QStringLiteral("BarraStato%1").arg(i));
        panel->setMinimumWidth(i == 2 ? 200 : 110);
        statusBar()->addWidget(panel, i == 2 ? 1 : 0);
        panels_[i] = panel;
    }
    panels_[0]->onClick = [this] { configuration_->LeggiConfigurazioneExecute(); };
    panels_[0]->setToolTip(QStringLiteral("Read the configuration"));
    idle_.add({panels_[0]});
    // What the prompter says in passing (an operation that went, a sign lost), for a few seconds.
    auto* notice = new QLabel(this);
    notice->setObjectName(QStringLiteral("NoticeMark"));
    statusBar()->addPermanentWidget(notice);
    busyMark_ = new QLabel(QStringLiteral("Working..."), this);
    busyMark_->setObjectName(QStringLiteral("BusyMark"));
    busyMark_->hide();
    statusBar()->addPermanentWidget(busyMark_);
    progress_ = new StatusProgress(this);
    statusBar()->addPermanentWidget(progress_);
}

QString TForm1::statusPanel(int index) const
{
    return panels_[index]->text();
}

QString TForm1::currentConfigFile() const
{
    return configuration_->currentConfigFile();
}

bool TForm1::isPageShown(const widgets::WindowPage* page) const
{
    const qsizetype index = pages_->all.indexOf(page);
    return index >= 0 && tabs_->isTabVisible(static_cast<int>(index));
}

void TForm1::showPage(widgets::WindowPage* page)
{
    const qsizetype index = pages_->all.indexOf(page);
    if (index < 0)
        return;
    tabs_->setTabVisible(static_cast<int>(index), true);
    tabs_->setCurrentIndex(static_cast<int>(index));
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    state_.Starting = true;
    layout_.ResetLayout();
    config::IniFile ini;
    QString unreadable;
    QList<config::ReplacedSetting> replaced;
    config::readSettingsFile(deps_.global.SettingsFile, ini, unreadable);
    settings_.load(ini, deps_.global, &replaced);
    for (widgets::WindowPage* page : std::as_const(pages_->all))
        page->loadSettings(settings_);
    state_.ForceOnline = settings_.ForceOnline;
    const QString word = deps_.arguments.value(0).toUpper();
    state_.FactoryMode = !word.isEmpty() && settings_.FactoryWords.contains(word);
    if (!settings_.StartupConfigFile.isEmpty() && QFileInfo::exists(settings_.StartupConfigFile))
        configuration_->loadSystemFile(settings_.StartupConfigFile);
    notifyLayout(widgets::LayoutChange::Replaced);
    // What the settings file holds that cannot be used is said once, before any link is opened.
    if (!unreadable.isEmpty())
        deps_.prompter.message(config::unreadableSettingsMessage(unreadable));
    else if (!replaced.isEmpty())
        deps_.prompter.message(config::replacedSettingsMessage(deps_.global.SettingsFile, replaced));
    // On the LAN the link connects now, unless its address or port is missing or was replaced; the
    // serial port opens with the first operation.
    const device::ConnectionSettings& link = settings_.Connection;
    if (!link.UseLan || (!link.LanAddress.isEmpty() && link.LanPort != 0))
        deps_.guard.connectLink(link);
    else
        device::applyConnection(link, deps_.sa, deps_.glmod);
    state_.Starting = false;
    timer1_.start();
    Timer1Timer();
}

bool TForm1::FormClose()
{
    saveSettings();
    return confirmDroppingWork(QStringLiteral("Close application?"));
}

void TForm1::saveSettings()
{
    settings_.CurrentConfigFile = configuration_->currentConfigFile();
    for (widgets::WindowPage* page : std::as_const(pages_->all))
        page->saveSettings(settings_);
    // The simulated sign's connection lasts only as long as this run.
    if (!usingSimulatedSign_)
        settings_.Connection = device::connectionOf(deps_.sa);
    if (deps_.demo)
        return;
    // A settings file that cannot be read is not overwritten: what it holds would be lost.
    config::IniFile ini;
    QString error;
    if (config::readSettingsFile(deps_.global.SettingsFile, ini, error)) {
        settings_.save(ini);
        ini.save(deps_.global.SettingsFile, &error);
    }
    if (!error.isEmpty())
        deps_.prompter.message(QStringLiteral("The settings were not saved: ") + error);
}

bool TForm1::confirmDroppingWork(const QString& goOn)
{
    if (!configuration_->confirmClose())
        return false;
    QStringList changes;
    for (const widgets::WindowPage* page : std::as_const(pages_->all)) {
        if (const QString word = page->unsavedWork(); !word.isEmpty())
            changes.append(word);
    }
    if (changes.isEmpty())
        return true;
    const QString question = QStringLiteral("There are changes in: ") + changes.join(QStringLiteral(", ")) +
                             QStringLiteral(". These changes will be lost.\r\n") + goOn;
    return deps_.prompter.question(question) == device::Prompter::Answer::Yes;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The window stays until the running operation has ended: it works on what closing would free.
    if (deps_.guard.Busy()) {
        closeAfterOperation_ = true;
        statusBar()->showMessage(QStringLiteral("Lumetra closes once the running operation has ended."),
                                 4000);
        event->ignore();
        return;
    }
    if (FormClose()) {
        timer1_.stop();
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm1::showBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    busyMark_->setVisible(busy);
    // A transfer's progress is shown while its operation runs, not left standing after it.
    if (!busy)
        progress_->hide();
    // A sign lost during the operation is offline before anything else is asked of it.
    if (!busy)
        watchLanConnection();
    // At once, not on the next tick: user input runs while the operation waits for the sign.
    UpdateOnlineControls();
    // As promised when closing was asked during the operation: once its code has returned.
    if (!busy && closeAfterOperation_) {
        closeAfterOperation_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void TForm1::layoutEdited()
{
    layout_.LayoutModified = true;
    state_.Online = false;
    notifyLayout(widgets::LayoutChange::Edited);
}

void TForm1::notifyLayout(widgets::LayoutChange change)
{
    for (widgets::WindowPage* page : std::as_const(pages_->all))
        page->layoutChanged(change);
}

widgets::PageState TForm1::pageState() const
{
    return {state_.Online,      deps_.guard.Busy(), false,
            state_.FactoryMode, blinkPhase_,        state_.FactoryMode && state_.AdvancedMode};
}

void TForm1::pageChanged(int index)
{
    if (currentPage_ >= 0 && currentPage_ < pages_->all.size())
        pages_->all[currentPage_]->left();
    currentPage_ = index;
    if (index >= 0 && index < pages_->all.size())
        pages_->all[index]->entered();
}

void TForm1::Action1Execute()
{
    device::ConnectionSettings settings = device::connectionOf(deps_.sa);
    device::TFrmImposta dialog(deps_.prompter, this);
    if (!dialog.edit(settings))
        return;
    usingSimulatedSign_ = false;
    connectTo(settings);
    // The sign chosen is kept at once, not only when the window closes.
    saveSettings();
}

bool TForm1::connectTo(const device::ConnectionSettings& settings)
{
    if (!device::connectionOf(deps_.sa).reachesSameSign(settings)) {
        // Before connecting: a new sign that does not answer was never connected, so nothing was lost.
        state_.Online = false;
        lanWasOpen_ = false;
        for (widgets::WindowPage* page : std::as_const(pages_->all))
            page->signChanged();
    }
    const bool connected = deps_.guard.connectLink(settings);
    lanWasOpen_ = deps_.lan.isOpen();
    refreshStatusBar();
    return connected;
}

void TForm1::watchLanConnection()
{
    // Judged between operations: one that lost the sign halfway is seen once it has ended.
    if (deps_.guard.Busy())
        return;
    const bool open = deps_.lan.isOpen();
    if (lanWasOpen_ && !open && deps_.sa.UseLan && state_.Online) {
        state_.Online = false;
        deps_.prompter.notice(QStringLiteral(
            "The connection to the sign was lost: read the configuration to go online again."));
    }
    lanWasOpen_ = open;
}

bool TForm1::startSimulatedSign()
{
    if (deps_.guard.Busy())
        return false;
    QString error;
    // On a real screen the simulated sign shows its LEDs in a window of its own.
    const QString platform = QGuiApplication::platformName();
    const bool screen = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    // The installation the window's layout describes, so that what it shows is what the sign has.
    // A sign has at most ten displays: a larger layout gets ten, laid out as the sign lays them.
    const bool fits = layout_.ColumnCount * layout_.RowCount <= MaxSimulatedDisplays;
    QStringList options =
        fits ? QStringList{QStringLiteral("--layout"),
                           QStringLiteral("%1x%2").arg(layout_.ColumnCount).arg(layout_.RowCount)}
             : QStringList{QStringLiteral("--displays"), QString::number(MaxSimulatedDisplays)};
    if (screen)
        options.append(QStringLiteral("--window"));
    if (!simulatedSign_->start(error, options)) {
        deps_.prompter.message(error);
        return false;
    }
    device::ConnectionSettings settings;
    settings.timing = settings_.Connection.timing;
    settings.UseLan = true;
    settings.LanAddress = simulatedSign_->address();
    settings.LanPort = simulatedSign_->port();
    usingSimulatedSign_ = true;
    return connectTo(settings);
}

void TForm1::UpdateOnlineControls()
{
    const bool busy = deps_.guard.Busy();
    widgets::PageState state = pageState();
    for (qsizetype i = 0; i < pages_->all.size(); ++i) {
        state.current = i == currentPage_;
        pages_->all[i]->applyDeviceState(state);
    }
    configuration_->applyDeviceState(busy);
    idle_.apply(state);
}

void TForm1::refreshStatusBar()
{
    const QString online = state_.Online ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE");
    if (panels_[0]->text() != online) {
        // Restyled only when the state changes, not on every tick.
        panels_[0]->setText(online);
        panels_[0]->setStyleSheet(state_.Online ? QStringLiteral("color: #008000; font-weight: bold;")
                                                : QStringLiteral("color: #FF0000; font-weight: bold;"));
    }
    const QString file = configuration_->currentConfigFile();
    widgets::updateText(panels_[1],
                        device::connectionIndicatorText(device::connectionOf(deps_.sa), deps_.lan.isOpen()));
    widgets::updateText(panels_[2], file);
    widgets::updateText(panels_[3],
                        QStringLiteral("%1 x %2 displays").arg(layout_.ColumnCount).arg(layout_.RowCount));
    widgets::updateText(
        panels_[4], QStringLiteral("%1 x %2 pixels").arg(layout_.pixelWidth()).arg(layout_.pixelHeight()));
    // "file.vis - [Lumetra 1.2.3]"; with no file, the version alone.
    const QString title = file.isEmpty() ? deps_.global.VersioneBreve
                                         : QFileInfo(file).fileName() + QStringLiteral(" - [") +
                                               deps_.global.VersioneBreve + QStringLiteral("]");
    setWindowTitle(title + (usingSimulatedSign_ ? QStringLiteral(" - simulated sign") : QString()));
}

void TForm1::Timer1Timer()
{
    // Before the pages' duties, one of which may connect again.
    watchLanConnection();
    blinkPhase_ = (blinkPhase_ + 1) % 10;
    const int rows = layout_.RowCount;
    const int columns = layout_.ColumnCount;
    layout_.keepInvariants();
    if (rows != layout_.RowCount || columns != layout_.ColumnCount)
        notifyLayout(widgets::LayoutChange::Adjusted);
    widgets::PageState state = pageState();
    for (qsizetype i = 0; i < pages_->all.size(); ++i) {
        state.current = i == currentPage_;
        pages_->all[i]->tick(state);
        if (const bool shown = pages_->all[i]->shown(state);
            shown != tabs_->isTabVisible(static_cast<int>(i)))
            tabs_->setTabVisible(static_cast<int>(i), shown);
    }
    refreshStatusBar();
    UpdateOnlineControls();
    // The progress follows the title while a transfer runs; otherwise nothing is added to it.
    QApplication::setApplicationDisplayName(
        progress_->isVisible()
            ? QStringLiteral("Lumetra %1 %").arg(progress_->value() * 100 / qMax(1, progress_->maximum()))
            : QString());
}

} // namespace lumetra::app
