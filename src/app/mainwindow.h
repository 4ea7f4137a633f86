#pragma once

#include "appsettings.h"
#include "configurationexchange.h"
#include "counterengine.h"
#include "systemlayout.h"
#include "textpage.h"
#include "textsender.h"
#include "windowstate.h"

#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>

class QAction;
class QLabel;
class QTabWidget;

namespace lumetra::text {
class TextPageView;
}

namespace lumetra::device {
class Clock;
class TSA;
class TGLMOD;
class LanLink;
} // namespace lumetra::device

namespace lumetra::config {
class LineConfPage;
class Prompter;
class TGlobal;
} // namespace lumetra::config

namespace lumetra::app {

class SimulatedSign;
class StatusProgress;

// What the window works with; made once in main (or a test).
struct MainWindowDeps {
    const config::TGlobal& global;
    device::Clock& clock;
    device::TSA& sa;
    device::TGLMOD& glmod;
    device::LanLink& lan;
    config::Prompter& prompter;
    QStringList arguments; // the command line, without the program
    bool demo = false;     // a demonstration run: the settings file is left as it is
};

// The main window: pages, tool bar, menus, status bar, and the 100 ms timer that keeps them in
// step with the model; the start-up and shutdown sequences and the online state.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(const MainWindowDeps& deps, QWidget* parent = nullptr);
    ~TForm1() override;

    config::SystemLayout& layout() { return layout_; }
    config::WindowState& state() { return state_; }
    config::AppSettings& settings() { return settings_; }
    config::LineConfPage* lineConfPage() const { return lineConf_; }
    text::TextPage& textPage() { return textPage_; }
    text::TextPageView* textPageView() const { return textView_; }
    QString statusPanel(int index) const;
    QString currentConfigFile() const { return currentConfigFile_; }

    // Connects to a simulated sign started by the window (not kept in the settings).
    bool StartSimulatedSign();

    void Timer1Timer();
    void LeggiConfigurazioneExecute();
    void InviaConfigurazioneExecute();
    void Action1Execute();
    void NuovoExecute();
    void ApriExecute();
    void SalvaExecute();
    // Save As; false when cancelled.
    bool SalvaConNomeExecute();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPages();
    void buildActions();
    void buildStatusBar();
    void FormShow();
    bool FormClose();
    void layoutEdited();
    void loadSystemFile(const QString& path);
    void UpdateOnlineControls();
    void refreshStatusBar();
    void applyConnection(const device::ConnectionSettings& settings);
    void layoutChanged();
    void sendCounter(const text::CellRef& at);
    QString textFolder() const;
    QString configFolder() const;

    MainWindowDeps deps_;
    config::SystemLayout layout_;
    config::WindowState state_;
    config::AppSettings settings_;
    config::ConfigurationExchange exchange_;
    text::TextPage textPage_;
    text::TextSender sender_;
    text::CounterEngine counters_;
    QString currentConfigFile_;
    bool shown_ = false;
    int blinkPhase_ = 0;
    bool usingSimulatedSign_ = false;

    QTabWidget* pages_ = nullptr;
    config::LineConfPage* lineConf_ = nullptr;
    text::TextPageView* textView_ = nullptr;
    QTimer tmUpDs_;
    QLabel* panels_[5] = {};
    StatusProgress* progress_ = nullptr;
    QTimer timer1_;
    QList<QWidget*> buttonsOnline_;
    QList<QAction*> actionsOnline_;
    SimulatedSign* simulatedSign_ = nullptr;
};

} // namespace lumetra::app
