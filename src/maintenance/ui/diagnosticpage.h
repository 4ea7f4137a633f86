#pragma once

#include "configfwd.h"
#include "devicefwd.h"
#include "ledfontfwd.h"
#include "signclock.h"
#include "steppedtest.h"
#include "whilebusy.h"
#include "widgetsfwd.h"
#include "windowpage.h"

#include <array>
#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QSpinBox;

namespace lumetra::maintenance {

// The page "Diagnostic": the sign's clock set from the PC's, read once, and read every second into
// two LED-look displays with the temperature beside them; the displays' visual tests (address,
// line, and the stepped row and column test); and the percentages of the three brightness levels,
// which belong to the configuration.
class DiagnosticPage : public widgets::WindowPage, private ClockView {
    Q_OBJECT
public:
    DiagnosticPage(config::SystemLayout& layout, device::OperationGuard& guard, device::Clock& clock,
                   device::Prompter& prompter, const ledfont::LedFont& font, QWidget* parent = nullptr);

    // "Modify brightness value of each brightness level ...": the levels edited in TFrmLux; when it
    // is accepted, the configuration is modified.
    void GLLuxClick();
    // How the dialog is shown: modally (tests drive it instead).
    std::function<void(class TFrmLux&)> runDialog;

    SignClock& signClock() { return signClock_; }
    SteppedTest& steppedTest() { return stepped_; }
    QString timeShown() const;
    QString dateShown() const;
    QString temperatureShown() const;

    // --- Its share of the window
    QString caption() const override { return QStringLiteral("Diagnostic"); }
    // The one-second timer of the clock reading runs on the main timer's ticks.
    void tick(const widgets::PageState& state) override;
    void applyDeviceState(const widgets::PageState& state) override;
    // Leaving the page stops the reading.
    void left() override;
    // The stepped test's interval is kept in the settings.
    void loadSettings(const config::AppSettings& settings) override;
    void saveSettings(config::AppSettings& settings) const override;
    QList<widgets::PageMenu> menus() override;

private:
    void showLevels();
    void showClock(const ClockDisplay& display) override;
    void showReadingButtons();
    void showTestState();
    QWidget* buildTests();

    // Runs an operation of the page, or, while the clock reading's tick holds the link, keeps it for
    // the next tick of the main timer, so that a click is never lost to the reading.
    void act(std::function<void()> action);

    config::SystemLayout& layout_;
    device::OperationGuard& guard_;
    device::Clock& clock_;
    std::function<void()> pending_;
    SignClock signClock_;
    widgets::LedMatrixWidget* time_;
    widgets::LedMatrixWidget* date_;
    QLabel* temperature_;
    QPushButton* update_;
    QPushButton* startReading_;
    QPushButton* stopReading_;
    DisplayTests tests_;
    SteppedTest stepped_;
    QSpinBox* row_ = nullptr;
    QSpinBox* column_ = nullptr;
    QSpinBox* interval_ = nullptr;
    QList<QPushButton*> testButtons_;
    QLabel* levels_ = nullptr;                 // the levels' link, with the percentages they stand for
    widgets::IdleControls idle_;               // what starts an exchange or opens a dialog
    std::array<QPushButton*, 2> startTests_{}; // "Test rows", "Test columns"
    std::array<QPushButton*, 2> stopTests_{};  // GBStop1, GBStop2, in their places while a test runs
    QList<QAction*> actions_;
    qint64 lastSecond_ = 0;
};

} // namespace lumetra::maintenance
