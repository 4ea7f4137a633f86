#pragma once

#include "signclock.h"
#include "windowpage.h"

class QAction;
class QLabel;
class QPushButton;

namespace lumetra::config {
class Prompter;
}

namespace lumetra::device {
class Clock;
class OperationGuard;
} // namespace lumetra::device

namespace lumetra::graphics {
class LedFont;
}

namespace lumetra::widgets {
class LedMatrixWidget;
}

namespace lumetra::maintenance {

// The page "Diagnostic": the sign's clock set from the PC's, read once, and read every second into
// two LED-look displays with the temperature beside them.
class DiagnosticPage : public widgets::WindowPage, private ClockView {
    Q_OBJECT
public:
    DiagnosticPage(device::OperationGuard& guard, device::Clock& clock, config::Prompter& prompter, const graphics::LedFont& font,
                   QWidget* parent = nullptr);

    SignClock& signClock() { return signClock_; }
    QString TimeShown() const;
    QString DateShown() const;
    QString TemperatureShown() const;

    // --- Its share of the window
    QString caption() const override { return QStringLiteral("Diagnostic"); }
    // The one-second timer of the clock reading runs on the main timer's ticks.
    void tick(const widgets::PageState& state) override;
    void applyDeviceState(const widgets::PageState& state) override;
    // Leaving the page stops the reading.
    void left() override;
    QList<widgets::PageMenu> menus() override;

private:
    void showClock(const ClockDisplay& display) override;
    void showReadingButtons();

    device::Clock& clock_;
    SignClock signClock_;
    widgets::LedMatrixWidget* time_;
    widgets::LedMatrixWidget* date_;
    QLabel* temperature_;
    QPushButton* update_;
    QPushButton* startReading_;
    QPushButton* stopReading_;
    QList<QAction*> actions_;
    qint64 lastSecond_ = 0;
};

} // namespace lumetra::maintenance
