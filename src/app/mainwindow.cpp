#include "mainwindow.h"

#include "connectionsettings.h"
#include "inifile.h"
#include "lineconfpage.h"
#include "link.h"
#include "prompter.h"
#include "simulatedsign.h"
#include "statusprogress.h"
#include "tfrmimposta.h"
#include "tglmod.h"
#include "tglobal.h"
#include "textpageview.h"
#include "tsa.h"
#include "visfile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumetra::app {

namespace {

const QString VisFilter = QStringLiteral("File conf (*.vis);;File xls (*.xls);;File txt (*.txt)");

// A label in the status bar that reports clicks.
class ClickableLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        if (onClick)
            onClick();
    }
};

// The hourglass for the length of an operation.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

QWidget* EmptyPage(const char* name, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

} // namespace

TForm1::TForm1(const MainWindowDeps& deps, QWidget* parent)
    : QMainWindow(parent), deps_(deps), exchange_(deps.sa, layout_, state_, deps.prompter, deps.global),
      sender_(deps.sa, deps.clock, layout_, textPage_, state_, deps.prompter), counters_(textPage_, layout_)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Lumetra"));
    simulatedSign_ = new SimulatedSign(this);
    buildPages();
    buildActions();
    buildStatusBar();
    deps_.sa.ProgressBar = progress_;
    deps_.glmod.ProgressBar = progress_;
    exchange_.startSystemUpdate = [this] {
        // The whole-system update arrives with the maintenance pages; until then the page says so.
        if (QWidget* check = pages_->findChild<QWidget*>(QStringLiteral("TSCheck"))) {
            pages_->setTabVisible(pages_->indexOf(check), true);
            pages_->setCurrentWidget(check);
        }
    };
    timer1_.setInterval(100);
    connect(&timer1_, &QTimer::timeout, this, &TForm1::Timer1Timer);
    counters_.send = [this](const text::CellRef& at) { sendCounter(at); };
    tmUpDs_.setInterval(20);
    connect(&tmUpDs_, &QTimer::timeout, this, [this] { counters_.TickTenths(QDateTime::currentMSecsSinceEpoch()); });
    resize(1280, 800);
}

TForm1::~TForm1() = default;

void TForm1::buildPages()
{
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PC"));
    lineConf_ = new config::LineConfPage(layout_, pages_);
    pages_->addTab(lineConf_, QStringLiteral("Line conf."));
    pages_->addTab(EmptyPage("TSCP540", pages_), QStringLiteral("DO540 conf."));
    pages_->addTab(EmptyPage("TSTime", pages_), QStringLiteral("Diagnostic"));
    textView_ = new text::TextPageView(layout_, textPage_, state_, sender_, counters_, deps_.prompter, pages_);
    textView_->textFolder = [this] { return textFolder(); };
    pages_->addTab(textView_, QStringLiteral("Text"));
    pages_->addTab(EmptyPage("TSImmagine", pages_), QStringLiteral("Image"));
    pages_->addTab(EmptyPage("TSProgrammi", pages_), QStringLiteral("Programs"));
    pages_->addTab(EmptyPage("TSMemoria", pages_), QStringLiteral("Memory Manag."));
    QWidget* check = EmptyPage("TSCheck", pages_);
    auto* placeholder = new QLabel(QStringLiteral("The whole-system update is not part of this version yet."), check);
    (new QVBoxLayout(check))->addWidget(placeholder);
    pages_->addTab(check, QStringLiteral("Update System"));
    pages_->addTab(EmptyPage("TSIdentifica", pages_), QStringLiteral("System check"));
    pages_->addTab(EmptyPage("TSOska", pages_), QStringLiteral("Oska"));
    for (int i = 7; i < pages_->count(); ++i)
        pages_->setTabVisible(i, false);
    pages_->setCurrentWidget(lineConf_);
    setCentralWidget(pages_);

    connect(lineConf_, &config::LineConfPage::edited, this, &TForm1::layoutEdited);
    connect(pages_, &QTabWidget::currentChanged, this, [this] {
        // The last text page is loaded on the first visit of the page.
        if (pages_->currentWidget() == textView_ && !state_.TextPageVisited) {
            state_.TextPageVisited = true;
            if (!settings_.CurrentTextFile.isEmpty() && QFileInfo::exists(settings_.CurrentTextFile))
                textView_->loadFile(settings_.CurrentTextFile);
        }
    });
    connect(lineConf_, &config::LineConfPage::readRequested, this, &TForm1::LeggiConfigurazioneExecute);
    connect(lineConf_, &config::LineConfPage::sendRequested, this, &TForm1::InviaConfigurazioneExecute);
    connect(lineConf_, &config::LineConfPage::tilePressed, this, [this] { blinkPhase_ = 0; });
    buttonsOnline_ = {lineConf_->readButton(), lineConf_->sendButton(), lineConf_->createLinesButton()};
}

void TForm1::buildActions()
{
    const auto action = [this](const QString& text, const char* name, auto slot, const QKeySequence& keys = {}) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    QAction* nuovo = action(QStringLiteral("New"), "Nuovo", &TForm1::NuovoExecute, QKeySequence::New);
    QAction* apri = action(QStringLiteral("Open"), "Apri", &TForm1::ApriExecute, QKeySequence::Open);
    QAction* salva = action(QStringLiteral("Save"), "Salva", &TForm1::SalvaExecute, QKeySequence::Save);
    QAction* salvaConNome = action(QStringLiteral("Save As"), "SalvaConNome", [this] { SalvaConNomeExecute(); });
    QAction* read = action(QStringLiteral("Read configuration"), "LeggiConfigurazione", &TForm1::LeggiConfigurazioneExecute);
    QAction* send = action(QStringLiteral("Send configuration"), "InviaConfigurazione", &TForm1::InviaConfigurazioneExecute);
    QAction* exit = action(QStringLiteral("Exit"), "Exit", [] { QApplication::exit(0); });
    QAction* setup = action(QStringLiteral("Setup"), "Action1", &TForm1::Action1Execute);
    QAction* simulator = action(QStringLiteral("Start simulated sign"), "StartSimulatedSign", [this] { StartSimulatedSign(); });
    QAction* about = action(QStringLiteral("About"), "About", [this] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("About"), deps_.global.Versione, QMessageBox::Ok, this);
        box.exec();
    });
    action(QStringLiteral("Factory mode"), "Sblocca1", [this] { state_.FactoryMode = !state_.FactoryMode; },
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F7));
    action(QStringLiteral("Advanced mode"), "SbloccaAvanzato", [this] {
        if (state_.FactoryMode)
            state_.AdvancedMode = !state_.AdvancedMode;
    }, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F8));
    actionsOnline_ = {read, send};

    QMenu* configuration = menuBar()->addMenu(QStringLiteral("Configuration"));
    configuration->addActions({nuovo, apri, salva, salvaConNome});
    configuration->addSeparator();
    configuration->addActions({read, send});
    configuration->addSeparator();
    configuration->addAction(exit);
    menuBar()->addMenu(QStringLiteral("Setup"))->addAction(setup);
    menuBar()->addMenu(QStringLiteral("Simulator"))->addAction(simulator);
    menuBar()->addMenu(QStringLiteral("?"))->addAction(about);

    QToolBar* tools = addToolBar(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("ToolBar"));
    tools->addActions({nuovo, apri, salva});
    tools->addSeparator();
    tools->addActions({read, send});
    tools->addSeparator();
    tools->addAction(setup);
}

void TForm1::buildStatusBar()
{
    for (int i = 0; i < 5; ++i) {
        auto* panel = new ClickableLabel(this);
        panel->setObjectName(QStringLiteral("BarraStato%1").arg(i));
        panel->setMinimumWidth(i == 2 ? 300 : 120);
        statusBar()->addWidget(panel, i == 2 ? 1 : 0);
        panels_[i] = panel;
    }
    static_cast<ClickableLabel*>(panels_[0])->onClick = [this] { LeggiConfigurazioneExecute(); };
    progress_ = new StatusProgress(this);
    statusBar()->addPermanentWidget(progress_);
}

QString TForm1::statusPanel(int index) const
{
    return panels_[index]->text();
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm1::applyConnection(const device::ConnectionSettings& settings)
{
    device::ApplyConnection(settings, deps_.sa, deps_.glmod);
}

void TForm1::FormShow()
{
    state_.Starting = true;
    layout_.ResetLayout();
    config::IniFile ini;
    ini.load(deps_.global.SettingsFile);
    settings_.load(ini, deps_.global);
    lineConf_->setOptions(settings_.ShowRepetition, settings_.ShowDO540, settings_.ResizeAll);
    textPage_.ClearCells();
    textView_->setSliders(settings_.Brightness, settings_.ScrollingSpeed, settings_.SendOnChange);
    state_.ForceOnline = settings_.ForceOnline;
    const QString word = deps_.arguments.value(0).toUpper();
    state_.FactoryMode = !word.isEmpty() && settings_.FactoryWords.contains(word);
    applyConnection(settings_.Connection);
    if (!settings_.StartupConfigFile.isEmpty() && QFileInfo::exists(settings_.StartupConfigFile))
        loadSystemFile(settings_.StartupConfigFile);
    layoutChanged();
    if (deps_.sa.UseLan)
        deps_.sa.OpenLink();
    state_.Starting = false;
    timer1_.start();
    tmUpDs_.start();
    Timer1Timer();
}

bool TForm1::FormClose()
{
    settings_.CurrentConfigFile = currentConfigFile_;
    settings_.ShowRepetition = lineConf_->showRepetition();
    settings_.ShowDO540 = lineConf_->showCrono();
    settings_.ResizeAll = lineConf_->applyToAll();
    settings_.Brightness = textView_->brightness();
    settings_.ScrollingSpeed = textView_->scrollSpeed();
    if (!textView_->currentFile().isEmpty())
        settings_.CurrentTextFile = textView_->currentFile();
    // The simulated sign's connection lasts only as long as this run.
    if (!usingSimulatedSign_)
        settings_.Connection = device::ConnectionOf(deps_.sa);
    if (!deps_.demo) {
        config::IniFile ini;
        ini.load(deps_.global.SettingsFile);
        settings_.save(ini);
        ini.save(deps_.global.SettingsFile);
    }

    using Answer = config::Prompter::Answer;
    if (layout_.LayoutModified) {
        switch (deps_.prompter.question(QStringLiteral("Configuration has been modified.\r\nSave configuration?"), true)) {
        case Answer::Cancel: return false;
        case Answer::Yes:
            if (currentConfigFile_.isEmpty()) {
                if (!SalvaConNomeExecute())
                    return false;
            } else {
                config::VisFile::save(currentConfigFile_, layout_);
            }
            layout_.LayoutModified = false;
            break;
        case Answer::No: break;
        }
    }
    QStringList changes;
    if (state_.TextModified)
        changes.append(QStringLiteral("Text"));
    if (state_.ProgramsModified)
        changes.append(QStringLiteral("Programs"));
    if (!changes.isEmpty()) {
        const QString question = QStringLiteral("There are changes in: ") + changes.join(QStringLiteral(", ")) +
                                 QStringLiteral(". These changes will be lost.\r\nClose application?");
        if (deps_.prompter.question(question) != Answer::Yes)
            return false;
    }
    return true;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (FormClose()) {
        timer1_.stop();
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm1::layoutEdited()
{
    layout_.LayoutModified = true;
    state_.Online = false;
    textView_->layoutBoxes();
}

void TForm1::layoutChanged()
{
    lineConf_->layoutPreview();
    textView_->layoutBoxes();
}

QString TForm1::textFolder() const
{
    // Pages are kept per sign size, beside the image pages.
    return QDir(deps_.global.DataFolder)
        .filePath(QStringLiteral("Images_%1_%2").arg(layout_.pixelWidth()).arg(layout_.pixelHeight()));
}

void TForm1::sendCounter(const text::CellRef& at)
{
    if (!state_.Online || state_.Busy)
        return;
    // While counters run the link stays open, so that each new value leaves at once.
    const bool open = deps_.sa.UseLan ? deps_.lan.isOpen() : (deps_.sa.Comm != nullptr && deps_.sa.Comm->isOpen());
    if (!open) {
        deps_.sa.Address = 17;
        if (!deps_.sa.OpenLink())
            return;
    }
    sender_.settings = {textView_->brightness(), textView_->scrollSpeed()};
    sender_.SendCounterText(at);
}

void TForm1::loadSystemFile(const QString& path)
{
    config::VisFile::load(path, layout_);
    currentConfigFile_ = path;
    layout_.LayoutModified = false;
    state_.Online = false;
    layoutChanged();
}

QString TForm1::configFolder() const
{
    const QString start = settings_.StartupConfigFile.isEmpty() ? currentConfigFile_ : settings_.StartupConfigFile;
    return start.isEmpty() ? deps_.global.DataFolder : QFileInfo(start).absolutePath();
}

void TForm1::NuovoExecute()
{
    layout_.ResetLayout();
    textPage_.ClearCells();
    layout_.RowCount = 2;
    layout_.ColumnCount = 2;
    layoutEdited();
    lineConf_->layoutPreview();
}

void TForm1::ApriExecute()
{
    const QString path = deps_.prompter.openFileName(configFolder(), VisFilter);
    if (path.isEmpty())
        return;
    BusyCursor busy;
    loadSystemFile(path);
}

void TForm1::SalvaExecute()
{
    if (layout_.HasRepeatedLines() &&
        deps_.prompter.question(QStringLiteral("Save configuration?")) != config::Prompter::Answer::Yes)
        return;
    if (currentConfigFile_.isEmpty()) {
        SalvaConNomeExecute();
        return;
    }
    QString error;
    if (!config::VisFile::save(currentConfigFile_, layout_, &error))
        deps_.prompter.message(error);
    layout_.LayoutModified = false;
}

bool TForm1::SalvaConNomeExecute()
{
    QString path = deps_.prompter.saveFileName(configFolder(), VisFilter);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".vis");
    QString error;
    if (!config::VisFile::save(path, layout_, &error)) {
        deps_.prompter.message(error);
        return false;
    }
    currentConfigFile_ = path;
    layout_.LayoutModified = false;
    return true;
}

void TForm1::LeggiConfigurazioneExecute()
{
    BusyCursor busy;
    exchange_.LeggiConfigurazione();
    layoutChanged();
    Timer1Timer();
}

void TForm1::InviaConfigurazioneExecute()
{
    BusyCursor busy;
    exchange_.InviaConfigurazione();
    Timer1Timer();
}

void TForm1::Action1Execute()
{
    device::ConnectionSettings settings = device::ConnectionOf(deps_.sa);
    device::TFrmImposta dialog(this);
    if (!dialog.edit(settings))
        return;
    usingSimulatedSign_ = false;
    applyConnection(settings);
    if (settings.UseLan)
        deps_.sa.OpenLink();
    else
        deps_.lan.close();
}

bool TForm1::StartSimulatedSign()
{
    QString error;
    if (!simulatedSign_->start(error)) {
        deps_.prompter.message(error);
        return false;
    }
    device::ConnectionSettings settings;
    settings.UseLan = true;
    settings.LanAddress = simulatedSign_->address();
    settings.LanPort = simulatedSign_->port();
    applyConnection(settings);
    usingSimulatedSign_ = true;
    return deps_.sa.OpenLink();
}

void TForm1::UpdateOnlineControls()
{
    for (QWidget* button : std::as_const(buttonsOnline_))
        button->setEnabled(!state_.Busy);
    for (QAction* action : std::as_const(actionsOnline_))
        action->setEnabled(!state_.Busy);
    lineConf_->showOnline(state_.Online);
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
    panels_[1]->setText(device::ConnectionIndicatorText(device::ConnectionOf(deps_.sa), deps_.lan.isOpen()));
    panels_[2]->setText(currentConfigFile_);
    panels_[3]->setText(QStringLiteral("%1 x %2 displays").arg(layout_.ColumnCount).arg(layout_.RowCount));
    panels_[4]->setText(QStringLiteral("%1 x %2 pixels").arg(layout_.pixelWidth()).arg(layout_.pixelHeight()));
    const QString file = currentConfigFile_.isEmpty() ? QStringLiteral("Lumetra") : QFileInfo(currentConfigFile_).fileName();
    setWindowTitle(file + QStringLiteral(" - [") + deps_.global.VersioneBreve + QStringLiteral("]"));
}

void TForm1::Timer1Timer()
{
    blinkPhase_ = (blinkPhase_ + 1) % 10;
    const int rows = layout_.RowCount;
    const int columns = layout_.ColumnCount;
    layout_.KeepInvariants();
    if (rows != layout_.RowCount || columns != layout_.ColumnCount)
        lineConf_->layoutPreview();
    lineConf_->refresh(blinkPhase_, state_.Busy);
    textView_->refresh(blinkPhase_);
    counters_.TickSeconds(QDateTime::currentMSecsSinceEpoch());
    refreshStatusBar();
    UpdateOnlineControls();
    for (const char* page : {"TSIdentifica", "TSOska"}) {
        if (QWidget* w = pages_->findChild<QWidget*>(QString::fromLatin1(page)))
            pages_->setTabVisible(pages_->indexOf(w), state_.FactoryMode);
    }
    QApplication::setApplicationDisplayName(progress_->isVisible()
                                                ? QStringLiteral("Lumetra %1 %").arg(progress_->value() * 100 / qMax(1, progress_->maximum()))
                                                : QStringLiteral("Lumetra"));
}

} // namespace lumetra::app
