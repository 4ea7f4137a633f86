#pragma once

#include "configfwd.h"
#include "devicefwd.h"
#include "graphicsfwd.h"
#include "whilebusy.h"
#include "windowpage.h"

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace lumetra::programs {

class BankGrid;
class ProgramPaths;
class ProgramSendGrid;

// The page "Memory Manag.": the programs of the images folder ticked and sent into the display's
// memory banks, and the banks' list as the display gives it, where programs are run, stopped and
// erased.
class MemoryPage : public widgets::WindowPage {
    Q_OBJECT
public:
    MemoryPage(const config::SystemLayout& layout, device::WindowState& state, device::OperationGuard& guard,
               device::Prompter& prompter, graphics::TGrafici& grafici, ProgramPaths& programs,
               QWidget* parent = nullptr);

    // The displays' brightness level (1..3) that programs run with.
    std::function<int()> brightness = [] { return 3; };

    ProgramSendGrid* sendGrid() const { return sendGrid_; }
    BankGrid* bankGrid() const { return banks_; }
    QString sendingCaption() const;
    QString eraseCaption() const;

    void LeggiListaProgExecute();
    void RunExecute();
    void GBStopProgClick();
    void RunStopExecute();
    void CancProgExecute();
    void CancAllProgExecute();
    void CancAllBanksExecute();
    void GBInviaPrgClick();
    void GBConcorrenteClick();

    // --- Its share of the window
    QString caption() const override { return QStringLiteral("Memory Manag."); }
    void tick(const widgets::PageState& state) override;
    void entered() override;
    // The banks shown were the other sign's: read again once online.
    void signChanged() override;
    void applyDeviceState(const widgets::PageState& state) override;
    QList<widgets::PageMenu> menus() override;

private:
    QWidget* buildSendGroup();
    QWidget* buildBankGroup();
    QString imagesFolder() const;

    const config::SystemLayout& layout_;
    device::WindowState& state_;
    device::OperationGuard& guard_;
    device::Prompter& prompter_;
    graphics::TGrafici& grafici_;
    ProgramSendGrid* sendGrid_;
    BankGrid* banks_;
    QLabel* sending_; // GLSendProgram
    QLabel* reading_; // GLLettura
    QLabel* erasing_; // GLCanc
    QMenu* popup_;    // PMProgRead
    QPushButton* send_;
    QPushButton* read_;
    QPushButton* erase_;
    QPushButton* eraseAll_;
    QPushButton* timingSample_;
    QList<QAction*> actions_;
    widgets::IdleControls idle_;
    bool online_ = false;
};

} // namespace lumetra::programs
