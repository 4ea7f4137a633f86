#pragma once

#include "identification.h"
#include "identificationview.h"
#include "windowpage.h"

#include <array>

class QLabel;
class QPushButton;
class QTableWidget;

namespace lumetra::config {
class Prompter;
}

namespace lumetra::device {
class OperationGuard;
}

namespace lumetra::maintenance {

// The factory page "System check": the full identification of the installation, every power box
// in its label and every display with the LED modules behind it in the grid, filled as the units
// answer.
class SystemCheckPage : public widgets::WindowPage, private IdentificationView {
    Q_OBJECT
public:
    SystemCheckPage(device::OperationGuard& guard, config::Prompter& prompter, QWidget* parent = nullptr);

    QTableWidget* Grid() const { return grid_; }
    QString PowerLabel(int box) const;
    const Identification& identification() const { return identification_; }

    // "Identify": the full identification.
    void IdentificaExecute();

    // --- Its share of the window
    QString caption() const override { return QStringLiteral("System check"); }
    bool shown(const widgets::PageState& state) const override { return state.factoryMode; }
    void applyDeviceState(const widgets::PageState& state) override;

private:
    // What the identification shows while it runs.
    void showPage() override;
    void setStatus(const QString& text) override;
    void refresh() override;

    Identification identification_;
    QPushButton* identify_;
    QTableWidget* grid_;
    std::array<QLabel*, MaxPower> power_{};
    QLabel* status_;
};

} // namespace lumetra::maintenance
