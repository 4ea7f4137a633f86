#pragma once

#include "configfwd.h"
#include "cronochoice.h"
#include "devicefwd.h"
#include "ledfontfwd.h"
#include "namesbuild.h"
#include "namespanel.h"
#include "namessender.h"
#include "namessettings.h"
#include "namessync.h"
#include "whilebusy.h"
#include "windowpage.h"

#include <array>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;

namespace lumetra::timing {

class TFrmFile;

// The page "DO540 conf.": which display shows the timing device's result, in which unit and at
// which height, beside the competitors' names file (NamesPanel): built from a spreadsheet, stored
// in the graphic display, read back, saved as a spreadsheet, and kept in step with a spreadsheet
// edited during a race.
class Do540Page : public widgets::WindowPage {
    Q_OBJECT
public:
    Do540Page(config::SystemLayout& layout, device::OperationGuard& guard, device::Clock& clock,
              device::Prompter& prompter, const ledfont::LedFont& font, QWidget* parent = nullptr);
    ~Do540Page() override;

    // How "File setup" is shown: modally (tests drive it instead).
    std::function<void(TFrmFile&)> runDialog;
    // The brightness the lines of "Read from Xls" are sent at (the text page's slider).
    std::function<int()> brightness = [] { return 3; };

    // A click on a result cell (tag 0..59).
    void CR0Click(int tag);
    void CBMisuraChange(int index);
    void CBHClick(int index);
    // The names file's, carried out by its panel.
    // "Setup": "File setup", modally; its "Load" sends as "Load" does. False when cancelled.
    bool GBSetupClick();
    // "Load": the names file from the chosen spreadsheet stored in the display as a program file.
    void GBInviaFileClick();
    // "Read names file": what the display holds.
    void GBLeggiFileClick();
    // "Save": the names list written as a spreadsheet.
    void GBSalvaFileClick();
    // "File syncronization".
    void CHSincroClick(bool on);
    // "Read from Xls": the spreadsheet's rows to the text lines.
    void XlsExecute();

    const NamesSettings& namesSettings() const { return namesPanel_->namesSettings(); }
    const NamesBuild& names() const { return namesPanel_->names(); }
    NamesSync& sync() { return namesPanel_->sync(); }
    QPushButton* cell(int tag) const { return cells_[static_cast<size_t>(tag)]; }

    // --- Its share of the window
    QString caption() const override { return QStringLiteral("DO540 conf."); }
    // The marks brought into shape, the height choices, the warning, and the one-second step of the
    // names file's synchronisation.
    void tick(const widgets::PageState& state) override;
    void applyDeviceState(const widgets::PageState& state) override;
    void layoutChanged(widgets::LayoutChange change) override;
    // What "Read names file" found was the other sign's.
    void signChanged() override;
    // Leaving the page ends the synchronisation.
    void left() override;
    void loadSettings(const config::AppSettings& settings) override;
    void saveSettings(config::AppSettings& settings) const override;
    QList<widgets::PageMenu> menus() override;

signals:
    // The marks, the unit or the height changed: the layout was edited.
    void edited();
    void readRequested();
    void sendRequested();

private:
    QWidget* buildCells();
    void showCells();
    void showHeightChoices();

    config::SystemLayout& layout_;
    device::OperationGuard& guard_;
    CronoChoice choice_;

    std::array<QPushButton*, CronoChoice::CellCount> cells_{};
    QComboBox* unit_;
    QComboBox* height_;
    QLabel* warning_;
    QPushButton* read1_;
    QPushButton* send1_;
    NamesPanel* namesPanel_;
    QList<QAction*> actions_;
    widgets::IdleControls idle_; // everything that sends, opens a dialog or changes the choice
};

} // namespace lumetra::timing
