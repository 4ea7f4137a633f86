#pragma once

#include "configfwd.h"
#include "devicefwd.h"
#include "ledfontfwd.h"
#include "namesbuild.h"
#include "namessender.h"
#include "namessettings.h"
#include "namessync.h"
#include "widgetsfwd.h"

#include <QGroupBox>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace lumetra::timing {

class TFrmFile;

// The "Names file" group of the page "DO540 conf.": the competitors' names file built from a
// spreadsheet, stored in the graphic display, read back, saved as a spreadsheet, and kept in step
// with a spreadsheet edited during a race.
class NamesPanel : public QGroupBox {
    Q_OBJECT
public:
    NamesPanel(device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
               const ledfont::LedFont& font, QWidget* parent = nullptr);

    // How "File setup" is shown: modally (tests drive it instead).
    std::function<void(TFrmFile&)> runDialog;
    // The brightness the lines of "Read from Xls" are sent at.
    std::function<int()> brightness = [] { return 3; };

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

    const NamesSettings& namesSettings() const { return settings_; }
    const NamesBuild& names() const { return names_; }
    NamesSync& sync() { return sync_; }

    // The buttons and the box that wait while an operation runs, added to the page's list; "Save"
    // is declared apart, as it also waits while there is nothing to save.
    void addIdleControls(widgets::IdleControls& idle);

    // The panel's share of the page's duties, which the page passes on.
    // "Save" enabled, and the one-second step of the synchronisation.
    void tick(const widgets::PageState& state);
    void applyDeviceState(const widgets::PageState& state);
    // What "Read names file" found was the other sign's.
    void signChanged();
    // The page was left: the synchronisation ends, and the operator hears so.
    void left();
    void loadSettings(const config::AppSettings& settings);
    void saveSettings(config::AppSettings& settings) const;

private:
    enum class SetupResult { Cancelled, Saved, Loaded };
    SetupResult showSetup();
    // The names file of the chosen spreadsheet stored in the display, then read back.
    void loadNames();
    void showSync(NamesSync::Status status);
    void showNames();
    // Builds the names from the spreadsheet; false, with the message, when there is nothing to send
    // or the operator declines to send names the display cannot show.
    bool namesToSend();

    device::OperationGuard& guard_;
    device::Clock& clock_;
    device::Prompter& prompter_;
    const ledfont::LedFont& font_;
    NamesSettings settings_;
    QString saveFile_;
    NamesBuild names_;
    NamesSender sender_;
    NamesSync sync_;
    qint64 lastSecond_ = 0;
    qsizetype syncUnshowable_ = 0; // in the names the synchronisation sent last

    QPushButton* setup_;
    QPushButton* load_;
    QPushButton* readNames_;
    QPushButton* save_;
    QCheckBox* syncBox_;
    QLabel* syncLabel_;
    QLabel* readLabel_;
    QLabel* info1_;
    QLabel* storedLabel_;
    QLabel* namesLabel_;
};

} // namespace lumetra::timing
