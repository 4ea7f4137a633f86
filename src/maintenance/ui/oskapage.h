#pragma once

#include "configurationrecord.h"
#include "devicefwd.h"
#include "powerboxsetup.h"
#include "productiontest.h"
#include "whilebusy.h"
#include "windowpage.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace lumetra::maintenance {

// The factory page "Oska": a power box's production test with its check list and verdict, the
// power box's setup written and read back, the check of the sent configuration, the production
// sequence "Test All", the single-board identification, and the identification time-out.
class OskaPage : public widgets::WindowPage {
    Q_OBJECT
public:
    OskaPage(device::WindowState& state, device::OperationGuard& guard, device::Clock& clock,
             device::Prompter& prompter, QWidget* parent = nullptr);

    // The configuration sent as "Send" sends it (true when the sign took it), and its record.
    std::function<bool()> sendConfiguration = [] { return false; };
    std::function<device::ConfigurationRecord()> configurationRecord = [] {
        return device::ConfigurationRecord{};
    };
    // "Erase all banks" of the memory page, which clears TestAllPassed when it fails.
    std::function<void()> eraseAllBanks = [] {};

    // The level the displays are left at after the fan test (the Text page's slider).
    std::function<int()> brightness = [] { return 3; };
    // The identification's reply time-out, shared with the identifying pages.
    std::function<int()> idTimeOut = [] { return 350; };
    std::function<void(int)> setIdTimeOut = [](int) {};

    void GBTestClick();
    void GBWriteSetupClick();
    void GBReadSetupClick();
    // "Send current configuration": sent, read back and compared.
    void GBSendCurrentConfClick();
    // "Test All": the production test, the setup, the erasure of every bank and the configuration.
    void GBTestAllClick();
    // "Modifica TimeOut Identifica": a whole number of milliseconds; anything else is refused and
    // the old value kept.
    void BModificaTimeOutClick();

    QString verdict() const;
    QString setupResult() const;
    QString configurationResult() const;
    QString testAllResult() const;

    // --- Its share of the window
    QString caption() const override { return QStringLiteral("Oska"); }
    bool shown(const widgets::PageState& state) const override { return state.factoryMode; }
    // The advanced group follows the advanced mode.
    void tick(const widgets::PageState& state) override;
    void applyDeviceState(const widgets::PageState& state) override;

private:
    void showSteps(const ProductionResult& result);
    struct StepRow {
        QCheckBox* step;
        QCheckBox* result;
    };
    void showStep(const StepRow& row, const ProductionStep& step);

    void say(QLabel* label, const QString& text);

    device::WindowState& state_;
    device::OperationGuard& guard_;
    device::Prompter& prompter_;
    ProductionTest test_;
    PowerBoxSetup setup_;
    QCheckBox* withFan_;
    std::array<StepRow, 5> steps_{};
    QLabel* verdict_;
    QComboBox* kind_;
    QLabel* setupResult_;
    QLabel* configuration_;
    QLabel* testAll_;
    widgets::IdleControls idle_;
    QGroupBox* advanced_ = nullptr;
};

} // namespace lumetra::maintenance
