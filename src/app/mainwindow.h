#pragma once

#include "appsettings.h"
#include "busyindication.h"
#include "devicefwd.h"
#include "graphicsfwd.h"
#include "ledfont.h"
#include "pageset.h"
#include "systemlayout.h"
#include "whilebusy.h"
#include "windowpage.h"
#include "windowstate.h"

#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <memory>

class QAction;
class QLabel;
class QScrollArea;
class QTabWidget;

namespace lumetra::config {
class ConfigurationActions;
class TGlobal;
} // namespace lumetra::config

namespace lumetra::app {

class SimulatedSign;
class StatusLabel;
class StatusProgress;

// What the window works with; made once in main (or a test).
struct MainWindowDeps {
    config::TGlobal& global;
    device::Clock& clock;
    device::TSA& sa;
    device::TGLMOD& glmod;
    device::LanLink& lan;
    device::OperationGuard& guard;
    device::Prompter& prompter;
    graphics::TGrafici& grafici; // the display's geometry and its images folder
    ledfont::LedFont font;       // the sign's font, loaded once (its glyphs are shared, not copied)
    QStringList arguments;       // the command line, without the program
    bool demo = false;           // a demonstration run: the settings file is left as it is
};

// The main window: it hosts the pages, the tool bar, the menus and the status bar, runs the 100 ms
// timer that keeps them in step with the model, the start-up and the shutdown, and shows when an
// operation runs. What a page does is the page's; the window asks it through the page interface.
class TForm1 : public QMainWindow, private device::BusyIndication {
    Q_OBJECT
public:
    explicit TForm1(const MainWindowDeps& deps, QWidget* parent = nullptr);
    ~TForm1() override;

    config::SystemLayout& layout() { return layout_; }
    device::WindowState& state() { return state_; }
    config::AppSettings& settings() { return settings_; }
    config::ConfigurationActions& configuration() { return *configuration_; }
    const PageSet& pages() const { return *pages_; }
    QString statusPanel(int index) const;
    QString currentConfigFile() const;
    bool isPageShown(const widgets::WindowPage* page) const;
    void showPage(widgets::WindowPage* page);

    // Connects to a simulated sign started by the window (not kept in the settings).
    bool startSimulatedSign();

    void Timer1Timer();
    void Action1Execute();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showBusy(bool busy) override;
    void hostPages();
    void buildActions();
    void buildStatusBar();
    void FormShow();
    bool FormClose();
    // The settings file, written from the window's and the pages' state (not in a demonstration).
    void saveSettings();
    // The closing questions: the unsaved layout (saved on Yes), then the other unsaved work, whose
    // question ends with `goOn` ("Close application?" when closing).
    bool confirmDroppingWork(const QString& goOn);
    void layoutEdited();
    void notifyLayout(widgets::LayoutChange change);
    widgets::PageState pageState() const;
    void UpdateOnlineControls();
    void refreshStatusBar();
    void pageChanged(int index);
    // Reaches the sign `settings` name; another sign than before is not known to match the layout.
    bool connectTo(const device::ConnectionSettings& settings);
    // The LAN connection of an online window was lost (the sign restarted, the cable went).
    void watchLanConnection();

    MainWindowDeps deps_;
    config::SystemLayout layout_;
    device::WindowState state_;
    config::AppSettings settings_;
    config::ConfigurationActions* configuration_;
    std::unique_ptr<PageSet> pages_;
    bool shown_ = false;
    int blinkPhase_ = 0;
    int currentPage_ = -1;
    bool usingSimulatedSign_ = false;
    bool closeAfterOperation_ = false; // closing was asked while an operation ran
    bool lanWasOpen_ = false;

    QTabWidget* tabs_ = nullptr;
    QList<QScrollArea*> frames_; // one per page, in the pages' order
    StatusLabel* panels_[5] = {};
    QLabel* busyMark_ = nullptr;
    StatusProgress* progress_ = nullptr;
    QTimer timer1_;
    widgets::IdleControls idle_; // the window's own: Setup, the simulated sign, About, Exit, the modes
    SimulatedSign* simulatedSign_ = nullptr;
};

} // namespace lumetra::app
