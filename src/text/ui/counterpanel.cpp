/*
 * Shows the current cell's counter and drives a CounterEngine through five buttons. Each button
 * calls Run with its command, the cell from the currentCell callback (cell {0,0,0} when none is
 * set) and the all-counters check box, then emits edited. refresh rebuilds the labels from the
 * given cell and shows the buttons for a counter cell or when all counters are chosen;
 * setButtonsEnabled enables or disables them as a group.
 */
#include "counterpanel.h"

#include "counterengine.h"
#include "fieldformat.h"
#include "pagebutton.h"
#include "quietupdate.h"
#include "whilebusy.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lumetra::text {

CounterPanel::CounterPanel(CounterEngine& counters, QWidget* parent)
    : QGroupBox(QStringLiteral("Counter"), parent), counters_(counters)
{
    kind_ = new QLabel(this);
    kind_->setWordWrap(true);
    stop_ = new QLabel(this);
    state_ = new QLabel(this);
    buttons_ = new QWidget(this);
    auto* buttons = new QHBoxLayout(buttons_);
    buttons->setContentsMargins(0, 0, 0, 0);
    // One table gives each button its text, object name and command, so the loop builds all five
    // alike.
    const struct {
        const char* text;
        const char* name;
        CounterEngine::Command command;
    } commands[] = {{"Stop and Reset", "GBResetCount", CounterEngine::Command::Reset},
                    {"Play", "GBStartCount", CounterEngine::Command::Play},
                    {"Pause", "GBStopCount", CounterEngine::Command::Pause},
                    {"+", "GBCountPiu", CounterEngine::Command::Forward},
                    {"-", "GBCountMeno", CounterEngine::Command::Backward}};
    for (const auto& c : commands) {
        QPushButton* button = pageButton(QString::fromLatin1(c.text), c.name, buttons_);
        widgets::declareWhileBusy(button, widgets::WhileBusy::Disabled); // they send the counters
        // Copied out of the table row so the lambda captures the command by value.
        const CounterEngine::Command command = c.command;
        connect(button, &QPushButton::clicked, this, [this, command] {
            counters_.Run(command, currentCell ? currentCell() : CellRef{}, all_->isChecked());
            emit edited();
        });
        buttons->addWidget(button);
        // Play and Pause are kept so refresh can enable one against the other.
        if (command == CounterEngine::Command::Play)
            play_ = button;
        if (command == CounterEngine::Command::Pause)
            pause_ = button;
    }
    all_ = new QCheckBox(QStringLiteral("Apply to all counters"), this);
    all_->setObjectName(QStringLiteral("CHTuttiCont"));
    // Which counters the buttons command: the choice sends nothing, the buttons wait.
    widgets::declareWhileBusy(all_, widgets::WhileBusy::Safe);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kind_);
    layout->addWidget(stop_);
    layout->addWidget(state_);
    layout->addWidget(buttons_);
    layout->addWidget(all_);
}

void CounterPanel::refresh(const TextCell& current)
{
    const bool counter = FieldKind::isCounter(current.Type);
    // With all counters chosen the buttons stay visible on any cell, since they act on every
    // counter.
    buttons_->setVisible(counter || all_->isChecked());
    if (!counter) {
        widgets::updateText(
            kind_, QStringLiteral(
                       "Click Counter-Up/Counter-Down in ToolBar to insert Counter in the selected box "));
        widgets::updateText(stop_, {});
        widgets::updateText(state_, {});
        return;
    }
    // The kind's offset from CountUp picks the label, with qBound holding any offset to 0..3:
    // CountUp itself gives "Up +".
    const char* kinds[] = {"Up +", "Down -", "UpMs +", "Lap"};
    widgets::updateText(kind_, QString::fromLatin1(kinds[qBound(0, current.Type - FieldKind::CountUp, 3)]));
    // The stop shows as hh:mm:ss, left-aligned, without tenths and trimmed.
    widgets::updateText(
        stop_, current.StopEnabled
                   ? QStringLiteral("Stop : ") +
                         FormatCounter(current.CountStop, QStringLiteral("hh:mm:ss"), 0, false).trimmed()
                   : QStringLiteral("No stop"));
    // With all counters chosen any running counter counts; otherwise only the current cell's flag.
    const bool running = all_->isChecked() ? counters_.anyRunning() : current.Running;
    widgets::updateText(state_, running ? QStringLiteral("Play ...") : QStringLiteral("Pause"));
    // Play is enabled only when stopped and Pause only when running.
    play_->setEnabled(!running);
    pause_->setEnabled(running);
}

void CounterPanel::setButtonsEnabled(bool enabled)
{
    buttons_->setEnabled(enabled);
}

} // namespace lumetra::text
