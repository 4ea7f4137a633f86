#pragma once

#include "powerboxsetup.h"
#include "productiontest.h"
#include "windowpage.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace lumetra::maintenance {

// The factory page "Oska": a power box's production test with its check list and verdict, the
// power box's setup written and read back, the single-board identification, and the identification
// time-out.
class OskaPage : public widgets::WindowPage {
    Q_OBJECT
public:
    OskaPage(device::OperationGuard& guard, device::Clock& clock, config::Prompter& prompter, QWidget* parent = nullptr);

    // The level the displays are left at after the fan test (the Text page's slider).
    std::function<int()> brightness = [] { return 3; };
    // The identification's reply time-out, shared with the identifying pages.
    std::function<int()> idTimeOut = [] { return 350; };
    std::function<void(int)> setIdTimeOut = [](int) {};

    void GBTestClick();
    void GBWriteSetupClick();
    void GBReadSetupClick();
    // "Modifica TimeOut Identifica": a whole number of milliseconds; anything else is refused and
    // the old value kept.
    void BModificaTimeOutClick();

    QString Verdict() const;
    QString SetupResult() const;

    // --- Its share of the window
    QString caption() const override { return QStringLiteral("Oska"); }
    bool shown(const widgets::PageState& state) const override { return state.factoryMode; }
    void applyDeviceState(const widgets::PageState& state) override;

private:
    struct StepRow {
        QCheckBox* step;
        QCheckBox* result;
    };
    void showStep(const StepRow& row, const ProductionStep& step);

    config::Prompter& prompter_;
    ProductionTest test_;
    PowerBoxSetup setup_;
    QCheckBox* withFan_;
    std::array<StepRow, 5> steps_{};
    QLabel* verdict_;
    QComboBox* kind_;
    QLabel* setupResult_;
    QList<QPushButton*> buttons_;
};

} // namespace lumetra::maintenance
