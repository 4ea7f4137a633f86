#pragma once

#include "configfwd.h"
#include "devicefwd.h"
#include "firmwarekind.h"
#include "identification.h"
#include "identificationview.h"
#include "whilebusy.h"
#include "windowpage.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace lumetra::maintenance {

// The factory page "System check": the full identification of the installation, every power box
// in its label and every display with the LED modules behind it in the grid, filled as the units
// answer; and the firmware updates of each kind of unit from a file the technician chooses.
class SystemCheckPage : public widgets::WindowPage, private IdentificationView {
    Q_OBJECT
public:
    SystemCheckPage(device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
                    config::TGlobal& global, QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }
    QString powerLabel(int box) const;
    const Identification& identification() const { return identification_; }
    // The identify requests' reply time-out (the service page changes it).
    void setIdTimeOut(int ms) { identification_.setIdTimeOut(ms); }

    // "Identify": the full identification.
    void IdentificaExecute();
    // "Update Power", "Update Cpu", "Update scheda": a firmware file chosen (from the newest of the
    // Driver folder with "Open default drivers", else from the last one chosen) and written into
    // every unit of the kind (InteractiveUpdate): identified before and after, released whatever
    // happened, and a unit that did not take the firmware named in a message.
    bool updateFirmware(FirmwareKind kind);

    // --- Its share of the window
    QString caption() const override { return QStringLiteral("System check"); }
    bool shown(const widgets::PageState& state) const override { return state.factoryMode; }
    // The units listed were the other sign's.
    void signChanged() override;
    void applyDeviceState(const widgets::PageState& state) override;

private:
    // What the identification shows while it runs.
    void showPage() override;
    void setStatus(const QString& text) override;
    void refresh() override;

    device::OperationGuard& guard_;
    device::Clock& clock_;
    device::Prompter& prompter_;
    config::TGlobal& global_;
    Identification identification_;
    QPushButton* identify_;
    QList<QPushButton*> updates_;
    widgets::IdleControls idle_;
    QCheckBox* openDefault_;
    QTableWidget* grid_;
    std::array<QLabel*, MaxPower> power_{};
    QLabel* status_;
};

} // namespace lumetra::maintenance
