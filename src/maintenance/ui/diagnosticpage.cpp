/*
 * Builds the Diagnostic page and wires its controls to SignClock, DisplayTests and SteppedTest.
 * Every operation that talks to the sign goes through act, which holds it back while the clock
 * reading's tick holds the link. tick then runs the held action, drives the stepped test's timer
 * on every main-timer tick, and drives the clock reading once per SignClock::TickMs. The
 * start/stop buttons are not tracked: after each change their visibility is worked out again from
 * signClock_.reading() and stepped_.running(). The brightness link edits layout_.BrightnessLevel
 * through TFrmLux, shown by runDialog.
 */
#include "diagnosticpage.h"

#include "appsettings.h"
#include "clock.h"
#include "ledmatrixwidget.h"
#include "newaction.h"
#include "operationguard.h"
#include "quietupdate.h"
#include "systemlayout.h"
#include "tfrmlux.h"
#include "waitcursor.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lumetra::maintenance {

namespace {

// The matrices are shaped 8 characters by one line, so each shows one 8-character string.
constexpr int DisplayCharacters = 8; // "hh:mm:ss", "dd/mm/yy"
// Passed to sizeForPitch; the fixed size keeps the layout from stretching the matrices.
constexpr int DotPitch = 5;

widgets::LedMatrixWidget* clockMatrix(const ledfont::LedFont& font, const char* name, QWidget* parent)
{
    auto* matrix = new widgets::LedMatrixWidget(font, parent);
    matrix->setObjectName(QString::fromLatin1(name));
    matrix->setShape(DisplayCharacters, 1);
    matrix->setBevel(true);
    matrix->setFixedSize(matrix->sizeForPitch(DotPitch));
    return matrix;
}

QPushButton* createButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// signClock_ is given this page as its view, so its readings arrive through showClock. runDialog
// defaults to a modal exec.
DiagnosticPage::DiagnosticPage(config::SystemLayout& layout, device::OperationGuard& guard,
                               device::Clock& clock, device::Prompter& prompter, const ledfont::LedFont& font,
                               QWidget* parent)
    : WindowPage(parent), runDialog([](TFrmLux& dialog) { dialog.exec(); }), layout_(layout), guard_(guard),
      clock_(clock), signClock_(guard, clock, prompter, this), time_(clockMatrix(font, "MOra", this)),
      date_(clockMatrix(font, "MData", this)), temperature_(new QLabel(this)),
      update_(createButton(QStringLiteral("Update"), "GBAggiornaOra", this)),
      startReading_(createButton(QStringLiteral("Reading"), "DBLetturaOra", this)),
      stopReading_(createButton(QStringLiteral("Stop reading"), "DBStopReading", this)),
      tests_(guard, prompter), stepped_(guard, prompter)
{
    setObjectName(QStringLiteral("TSTime"));
    temperature_->setObjectName(QStringLiteral("GLTemp"));
    QFont large = temperature_->font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setBold(true);
    temperature_->setFont(large);
    update_->setToolTip(QStringLiteral("Set the sign's clock to this computer's date and time"));
    startReading_->setToolTip(QStringLiteral("Read the sign's clock and temperature every second"));
    // Setting the clock goes through act, so a click during a reading tick is held rather than
    // lost.
    connect(update_, &QPushButton::clicked, this, [this] {
        act([this] {
            const widgets::WaitCursor busy;
            signClock_.AggiornaOraExecute();
        });
    });
    // The inner block ends the wait cursor before the buttons are swapped.
    connect(startReading_, &QPushButton::clicked, this, [this] {
        {
            const widgets::WaitCursor busy;
            signClock_.DBLetturaOraClick();
        }
        showReadingButtons();
    });
    // Stopping is not deferred: stopReading_ is declared safe while busy, so it can end a running
    // reading at once.
    connect(stopReading_, &QPushButton::clicked, this, [this] {
        signClock_.DBStopReadingClick();
        showReadingButtons();
    });

    QAction* set = widgets::newAction(this, QStringLiteral("Update date and time"), "AggiornaOra");
    // The menu action clicks the button, so both take the same path through act.
    connect(set, &QAction::triggered, update_, &QPushButton::click);
    QAction* read = widgets::newAction(this, QStringLiteral("Read date and time"), "LeggiOra");
    connect(read, &QAction::triggered, this, [this] {
        act([this] {
            const widgets::WaitCursor busy;
            signClock_.LeggiOraExecute();
        });
    });
    QAction* addresses =
        widgets::newAction(this, QStringLiteral("Address visualization"), "IndirizziDisplay");
    connect(addresses, &QAction::triggered, this, [this] {
        act([this] {
            const widgets::WaitCursor busy;
            tests_.IndirizziDisplayExecute();
        });
    });
    QAction* lineTest = widgets::newAction(this, QStringLiteral("Line test"), "TestLinea");
    connect(lineTest, &QAction::triggered, this, [this] {
        act([this] {
            const widgets::WaitCursor busy;
            tests_.TestLineaExecute();
        });
    });
    // The order matters: buildTests' address and line buttons trigger actions_[2] and actions_[3].
    actions_ = {set, read, addresses, lineTest};

    auto* clockBox = new QGroupBox(QStringLiteral("Date and time"), this);
    auto* grid = new QGridLayout(clockBox);
    grid->addWidget(new QLabel(QStringLiteral("Time"), clockBox), 0, 0);
    grid->addWidget(time_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Date"), clockBox), 1, 0);
    grid->addWidget(date_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Temperature"), clockBox), 2, 0);
    grid->addWidget(temperature_, 2, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {update_, startReading_, stopReading_})
        buttons->addWidget(button);
    buttons->addStretch(1);
    // The button row spans three columns; the stretch on column 2 keeps the grid pushed to the
    // left.
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setColumnStretch(2, 1);

    auto* brightnessBox = new QGroupBox(QStringLiteral("Brightness"), this);
    auto* levels = new QLabel(brightnessBox);
    // levels_ must be set before showLevels, which reads it.
    levels_ = levels;
    showLevels();
    levels->setObjectName(QStringLiteral("GLLux"));
    levels->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // linkActivated can only fire while showLevels has written the text as a link, which it does
    // only when the label is enabled.
    connect(levels, &QLabel::linkActivated, this, &DiagnosticPage::GLLuxClick);
    auto* levelRow = new QVBoxLayout(brightnessBox);
    levelRow->addWidget(levels);

    auto* column = new QVBoxLayout(this);
    column->addWidget(clockBox);
    // buildTests creates row_, column_, interval_, stopTests_ and testButtons_, which the lines
    // below use, so it must run first.
    column->addWidget(buildTests());
    column->addWidget(brightnessBox);
    column->addStretch(1);
    // These are handed to idle_, whose apply in applyDeviceState sets them from the page state.
    idle_.add({update_, startReading_, set, read, addresses, lineTest, levels});
    for (QPushButton* button : std::as_const(testButtons_))
        idle_.add({button});
    // Stopping ends what runs; the stepped test's boxes steer it while it runs and wait otherwise.
    widgets::declareWhileBusy({stopReading_, stopTests_[0], stopTests_[1], row_, column_, interval_},
                              widgets::WhileBusy::Safe);
    // Sets the first visibility of the reading buttons.
    showReadingButtons();
}

QString DiagnosticPage::timeShown() const
{
    // value(0) gives an empty string when the matrix has no lines.
    return time_->lines().value(0);
}

QString DiagnosticPage::dateShown() const
{
    return date_->lines().value(0);
}

QString DiagnosticPage::temperatureShown() const
{
    return temperature_->text();
}

QWidget* DiagnosticPage::buildTests()
{
    auto* box = new QGroupBox(QStringLiteral("Visual led test"), this);
    const auto spin = [box](const char* name, int low, int high, int value) {
        auto* s = new QSpinBox(box);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(low, high);
        s->setValue(value);
        return s;
    };
    // Rows run from 1 to DisplayTests::Rows and columns from 1 to DisplayTests::Columns. Each box
    // starts at the stepped test's own value.
    row_ = spin("CSTestRighe", 1, DisplayTests::Rows, stepped_.row);
    column_ = spin("CSTestColonne", 1, DisplayTests::Columns, stepped_.column);
    interval_ = spin("CSVel", SteppedTest::MinInterval, SteppedTest::MaxInterval, stepped_.interval);
    // The interval moves in steps of 100 ms within SteppedTest's limits.
    interval_->setSingleStep(100);
    QPushButton* addresses = createButton(QStringLiteral("Address visualization"), "GBIndirizzi", box);
    QPushButton* lines = createButton(QStringLiteral("Line test"), "GBTestLinea", box);
    QPushButton* rows = createButton(QStringLiteral("Test rows"), "GBTestRighe", box);
    QPushButton* columns = createButton(QStringLiteral("Test columns"), "GBTestCol", box);
    // While a test runs, a "Stop" stands in place of each start button.
    stopTests_ = {createButton(QStringLiteral("Stop"), "GBStop1", box),
                  createButton(QStringLiteral("Stop"), "GBStop2", box)};
    startTests_ = {rows, columns};
    testButtons_ = {addresses, lines, rows, columns};
    // Same path as the menu's "Address visualization" and "Line test".
    connect(addresses, &QPushButton::clicked, this, [this] { actions_[2]->trigger(); });
    connect(lines, &QPushButton::clicked, this, [this] { actions_[3]->trigger(); });
    // Both stop buttons call GBStop1Click, which ends whichever test is running.
    for (QPushButton* stop : stopTests_) {
        connect(stop, &QPushButton::clicked, this, [this] {
            stepped_.GBStop1Click();
            showTestState();
        });
    }
    // Rows and columns alike: the box's value is the test's; chosen while no test runs, it is lit
    // at once (the test's own steps send nothing more); the button starts the test from it.
    const auto wire = [this](DisplayTests::Line line, QSpinBox* box, QPushButton* start) {
        // A reference into stepped_. As a member, stepped_ outlives the connections that capture
        // the reference.
        int& value = line == DisplayTests::Line::Rows ? stepped_.row : stepped_.column;
        connect(box, &QSpinBox::valueChanged, this, [this, line, &value](int n) {
            value = n;
            // While the test runs, the new value only steers it; nothing is sent from here.
            if (!stepped_.running())
                act([this, line, n] { tests_.light(line, n); });
        });
        connect(start, &QPushButton::clicked, this, [this, line, box, &value] {
            act([this, line, box, &value] {
                // The start reads the box again, so the test begins from what the box shows when
                // the held action actually runs.
                value = box->value();
                line == DisplayTests::Line::Rows ? stepped_.GBTestRigheClick() : stepped_.GBTestColClick();
                showReadingButtons();
                showTestState();
            });
        });
    };
    wire(DisplayTests::Line::Rows, row_, rows);
    wire(DisplayTests::Line::Columns, column_, columns);
    connect(interval_, &QSpinBox::valueChanged, this, [this](int ms) { stepped_.interval = ms; });
    // The blockers stop the valueChanged handlers above from writing the test's own step back into
    // stepped_ and lighting it a second time.
    stepped_.onStep = [this] {
        const QSignalBlocker quietRow(row_);
        const QSignalBlocker quietColumn(column_);
        row_->setValue(stepped_.row);
        column_->setValue(stepped_.column);
    };

    auto* grid = new QGridLayout(box);
    grid->addWidget(addresses, 0, 0);
    grid->addWidget(lines, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Row"), box), 1, 0);
    grid->addWidget(row_, 1, 1);
    grid->addWidget(rows, 1, 2);
    // Each stop shares its start button's cell; showTestState makes only one of the pair visible.
    grid->addWidget(stopTests_[0], 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Column"), box), 2, 0);
    grid->addWidget(column_, 2, 1);
    grid->addWidget(columns, 2, 2);
    grid->addWidget(stopTests_[1], 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Interval (msec.)"), box), 3, 0);
    grid->addWidget(interval_, 3, 1);
    grid->setColumnStretch(3, 1);
    // Hides the stops before any test has run.
    showTestState();
    return box;
}

void DiagnosticPage::showTestState()
{
    const bool running = stepped_.running();
    for (QPushButton* start : startTests_)
        start->setVisible(!running);
    for (QPushButton* stop : stopTests_)
        stop->setVisible(running);
}

// The dialog edits a copy of the levels; only an accepted dialog writes them back and marks the
// layout modified.
void DiagnosticPage::GLLuxClick()
{
    TFrmLux dialog(this);
    dialog.Levels = layout_.BrightnessLevel;
    runDialog(dialog);
    if (!dialog.Accepted)
        return;
    layout_.BrightnessLevel = dialog.Levels;
    layout_.LayoutModified = true;
    showLevels();
}

void DiagnosticPage::showLevels()
{
    // For levels {30, 60, 100} the label ends in " (30% - 60% - 100%)".
    const std::array<int, 3>& level = layout_.BrightnessLevel;
    // A link only while it can be followed: a disabled label keeps a link's colour.
    const QString words = QStringLiteral("Modify brightness value of each brightness level ...");
    widgets::updateText(
        levels_, (levels_->isEnabled() ? QStringLiteral("<a href=\"levels\">%1</a>").arg(words) : words) +
                     QStringLiteral(" (%1% - %2% - %3%)").arg(level[0]).arg(level[1]).arg(level[2]));
}

// Holds back only when both are true: the link is busy and the clock reading is on. There is a
// single slot, so a second held click replaces the first.
void DiagnosticPage::act(std::function<void()> action)
{
    // Clicked while the clock reading's tick holds the link: done as soon as the tick is over.
    if (guard_.Busy() && signClock_.reading()) {
        pending_ = std::move(action);
        return;
    }
    action();
}

void DiagnosticPage::tick(const widgets::PageState&)
{
    // The held action runs before the timers, so it gets the link as soon as the link is free.
    // std::exchange empties pending_ before the call, so the action may hold a new one.
    if (pending_ && !guard_.Busy())
        std::exchange(pending_, {})();
    // TmGraphic: the stepped test's 100 ms timer.
    stepped_.TmGraphicTimer();
    showTestState();
    // lastSecond_ starts at 0, so the first tick with now at least TickMs reads the clock. Later
    // ticks read it only once TickMs has passed since the last read.
    const qint64 now = clock_.now();
    if (now - lastSecond_ < SignClock::TickMs)
        return;
    lastSecond_ = now;
    signClock_.TmOraTimer();
    showReadingButtons();
}

void DiagnosticPage::applyDeviceState(const widgets::PageState& state)
{
    // The row and column boxes stay enabled while busy only when the stepped test is running, so
    // they can steer it.
    idle_.apply(state);
    showLevels(); // a layout read or opened brings its own levels
    for (QSpinBox* box : {row_, column_})
        box->setEnabled(!state.busy || stepped_.running());
}

// Stops both the stepped test and the clock reading, whichever is running.
void DiagnosticPage::left()
{
    if (stepped_.running()) {
        stepped_.GBStop1Click();
        showTestState();
    }
    if (signClock_.reading()) {
        signClock_.DBStopReadingClick();
        showReadingButtons();
    }
}

void DiagnosticPage::loadSettings(const config::AppSettings& settings)
{
    // setValue clamps to the box's range, and its valueChanged passes the value on to
    // stepped_.interval.
    interval_->setValue(settings.TestInterval);
}

void DiagnosticPage::saveSettings(config::AppSettings& settings) const
{
    settings.TestInterval = interval_->value();
}

QList<widgets::PageMenu> DiagnosticPage::menus()
{
    // A single "Diagnostic" menu holding the four actions in actions_ order.
    return {{QStringLiteral("Diagnostic"), actions_}};
}

// Called by signClock_ through ClockView with each reading.
void DiagnosticPage::showClock(const ClockDisplay& display)
{
    time_->setLines({display.time});
    date_->setLines({display.date});
    temperature_->setText(display.temperature);
}

void DiagnosticPage::showReadingButtons()
{
    const bool reading = signClock_.reading();
    startReading_->setVisible(!reading);
    stopReading_->setVisible(reading);
}

} // namespace lumetra::maintenance
