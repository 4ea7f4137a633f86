/*
 * Builds the factory page Oska and connects its buttons to ProductionTest and PowerBoxSetup.
 * Outcomes are written into labels as "Ok" or "Error !", and GBTestAllClick reads those texts back
 * to decide TestAllPassed, so the labels serve both as display and as results. What the page needs
 * from the rest of the window comes in through its std::function members. Labels are written
 * through say, which repaints them at once so progress shows during the blocking calls.
 */
#include "oskapage.h"

#include "configurationcheck.h"
#include "prompter.h"
#include "waitcursor.h"
#include "whilebusy.h"
#include "windowstate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra::maintenance {

namespace {

// A box the program ticks, not the operator.
QCheckBox* shownBox(const QString& caption, const QString& name, QWidget* parent)
{
    // Transparent to the mouse and without focus, so the operator cannot toggle it; only the
    // program checks it.
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    widgets::declareWhileBusy(box, widgets::WhileBusy::Safe); // it shows, it takes no input
    return box;
}

QPushButton* createButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// These exact strings are compared in GBTestAllClick; changing one changes the Test All verdict.
QString Outcome(bool ok)
{
    return ok ? QStringLiteral("Ok") : QStringLiteral("Error !");
}

} // namespace

OskaPage::OskaPage(device::WindowState& state, device::OperationGuard& guard, device::Clock& clock,
                   device::Prompter& prompter, QWidget* parent)
    : WindowPage(parent), state_(state), guard_(guard), prompter_(prompter), test_(guard, clock, prompter),
      setup_(guard, prompter), withFan_(new QCheckBox(QStringLiteral("Esegui anche test ventola"), this)),
      verdict_(new QLabel(this)), kind_(new QComboBox(this)), setupResult_(new QLabel(this)),
      configuration_(new QLabel(this)), testAll_(new QLabel(this))
{
    setObjectName(QStringLiteral("TSOska"));
    // Each production-test step ticks as it runs, not all at the end.
    test_.progressed = [this](const ProductionResult& r) { showSteps(r); };
    withFan_->setObjectName(QStringLiteral("CHConVentola"));
    verdict_->setObjectName(QStringLiteral("GLTest1"));
    QFont large = verdict_->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.6);
    verdict_->setFont(large);
    kind_->setObjectName(QStringLiteral("CBTipo"));
    // Index 0 is "x2" and index 1 is "x4". GBWriteSetupClick maps index 1 to 4 displays and any
    // other index to 2.
    kind_->addItems({QStringLiteral("x2"), QStringLiteral("x4")});
    setupResult_->setObjectName(QStringLiteral("GLSetup"));
    configuration_->setObjectName(QStringLiteral("GLConf"));
    testAll_->setObjectName(QStringLiteral("GLTestAll"));
    testAll_->setFont(large);

    auto* testBox = new QGroupBox(QStringLiteral("2. Test"), this);
    auto* grid = new QGridLayout(testBox);
    // The order must match showSteps: date, firmware, state, clock, fan. Five rows fill the five
    // entries of steps_.
    const struct {
        const char* caption;
        const char* name;
    } rows[] = {{"Writing date and time", "CHInviaOra"},
                {"Power firmware", "CHFirmware"},
                {"State (flash and temperature)", "CHTemp"},
                {"Checking date and time", "CHOra"},
                {"Ventola", "CHVentola"}};
    for (int i = 0; i < 5; ++i) {
        const QString name = QString::fromLatin1(rows[i].name);
        // The result box is named after its step with a '1' added, e.g. "CHInviaOra1".
        steps_[i] = {shownBox(QString::fromLatin1(rows[i].caption), name, testBox),
                     shownBox(QString(), name + QLatin1Char('1'), testBox)};
        grid->addWidget(steps_[i].step, i, 0);
        grid->addWidget(steps_[i].result, i, 1);
    }
    QPushButton* start = createButton(QStringLiteral("Start Test"), "GBTest", testBox);
    connect(start, &QPushButton::clicked, this, &OskaPage::GBTestClick);
    // Rows 5 and 6 sit below the five step rows.
    grid->addWidget(withFan_, 5, 0);
    grid->addWidget(start, 6, 0);
    grid->addWidget(verdict_, 6, 1);
    grid->setColumnStretch(1, 1);

    auto* setupBox = new QGroupBox(QStringLiteral("3. Setup"), this);
    auto* setupRow = new QHBoxLayout(setupBox);
    QPushButton* write = createButton(QStringLiteral("Write setup"), "GBWriteSetup", setupBox);
    QPushButton* read = createButton(QStringLiteral("Read setup"), "GBReadSetup", setupBox);
    connect(write, &QPushButton::clicked, this, &OskaPage::GBWriteSetupClick);
    connect(read, &QPushButton::clicked, this, &OskaPage::GBReadSetupClick);
    for (QWidget* w : std::initializer_list<QWidget*>{kind_, write, read, setupResult_})
        setupRow->addWidget(w);
    setupRow->addStretch(1);

    auto* configurationBox = new QGroupBox(QStringLiteral("5. Configuration"), this);
    auto* configurationRow = new QHBoxLayout(configurationBox);
    QPushButton* sendConfiguration =
        createButton(QStringLiteral("Send current configuration"), "GBSendCurrentConf", configurationBox);
    connect(sendConfiguration, &QPushButton::clicked, this, &OskaPage::GBSendCurrentConfClick);
    configurationRow->addWidget(sendConfiguration);
    configurationRow->addWidget(configuration_);
    configurationRow->addStretch(1);

    QPushButton* testAll = createButton(QStringLiteral("Test All"), "GBTestAll", this);
    connect(testAll, &QPushButton::clicked, this, &OskaPage::GBTestAllClick);
    auto* testAllRow = new QHBoxLayout;
    testAllRow->addWidget(testAll);
    testAllRow->addWidget(testAll_);
    testAllRow->addStretch(1);

    QPushButton* board = createButton(QStringLiteral("Identifica scheda"), "AdvGlowButton10", this);
    connect(board, &QPushButton::clicked, this, [this] {
        const widgets::WaitCursor busy;
        setup_.AdvGlowButton10Click();
    });
    QPushButton* timeOut =
        createButton(QStringLiteral("Modifica TimeOut Identifica"), "BModificaTimeOut", this);
    connect(timeOut, &QPushButton::clicked, this, &OskaPage::BModificaTimeOutClick);
    // Every button talks to the sign or opens a dialog; the fan and kind choices steer what they send.
    idle_.add({start, write, read, board, sendConfiguration, testAll, timeOut, withFan_, kind_});
    // The single board and the identification time-out: shown in the advanced mode only.
    advanced_ = new QGroupBox(QStringLiteral("Avanzato"), this);
    advanced_->setObjectName(QStringLiteral("GBAvanzato"));
    // Hidden until tick sees the advanced mode.
    advanced_->hide();
    // Moved from the page into the group, whose layout places them.
    board->setParent(advanced_);
    timeOut->setParent(advanced_);
    auto* others = new QHBoxLayout(advanced_);
    others->addWidget(board);
    others->addWidget(timeOut);
    others->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(testAllRow);
    column->addWidget(testBox);
    column->addWidget(setupBox);
    column->addWidget(configurationBox);
    column->addWidget(advanced_);
    column->addStretch(1);
}

QString OskaPage::verdict() const
{
    return verdict_->text();
}

QString OskaPage::setupResult() const
{
    return setupResult_->text();
}

QString OskaPage::configurationResult() const
{
    return configuration_->text();
}

QString OskaPage::testAllResult() const
{
    return testAll_->text();
}

// repaint paints the label at once, because the call that follows blocks the event loop.
void OskaPage::say(QLabel* label, const QString& text)
{
    label->setText(text);
    label->repaint();
}

// If sending fails, the read-back is skipped. Otherwise the label says "Ok" only when the
// configuration read from the sign matches configurationRecord().
void OskaPage::GBSendCurrentConfClick()
{
    const widgets::WaitCursor busy;
    say(configuration_, QStringLiteral("Sending configuration ..."));
    if (!sendConfiguration()) {
        say(configuration_, Outcome(false));
        return;
    }
    say(configuration_, QStringLiteral("Reading configuration ..."));
    say(configuration_, Outcome(configurationReadsBack(guard_, prompter_, configurationRecord())));
}

// Every stage runs even after an earlier one fails. The flag is the AND of all checks, and a false
// left by eraseAllBanks carries through the next AND.
void OskaPage::GBTestAllClick()
{
    say(testAll_, QStringLiteral("Test ..."));
    GBTestClick();
    // verdict_ stays empty when test_.GBTestClick returns false. The check keeps a result left
    // over from an earlier run from counting as a pass.
    state_.TestAllPassed = test_.result().passed && !verdict_->text().isEmpty();
    say(testAll_, QStringLiteral("Writing setup ..."));
    GBWriteSetupClick();
    state_.TestAllPassed = state_.TestAllPassed && setupResult_->text() == Outcome(true);
    say(testAll_, QStringLiteral("Erase ..."));
    eraseAllBanks();
    say(testAll_, QStringLiteral("Configuration ..."));
    GBSendCurrentConfClick();
    state_.TestAllPassed = state_.TestAllPassed && configuration_->text() == Outcome(true);
    say(testAll_, Outcome(state_.TestAllPassed));
}

void OskaPage::showStep(const StepRow& row, const ProductionStep& step)
{
    row.step->setChecked(step.done);
    row.result->setChecked(step.passed);
    row.result->setText(step.finding);
}

// Each row is reset with a default ProductionStep, and both labels are cleared. This also leaves
// Test All's setup check with a fresh label.
void OskaPage::GBTestClick()
{
    for (const StepRow& row : steps_)
        showStep(row, {});
    verdict_->clear();
    setupResult_->clear();
    const widgets::WaitCursor busy;
    test_.withFan = withFan_->isChecked();
    test_.brightness = brightness();
    // On false the verdict stays empty and the rows keep what the progress callback last showed.
    if (!test_.GBTestClick())
        return;
    showSteps(test_.result());
    verdict_->setText(Outcome(test_.result().passed));
}

void OskaPage::showSteps(const ProductionResult& r)
{
    const ProductionStep* results[] = {&r.date, &r.firmware, &r.state, &r.clock, &r.fan};
    for (int i = 0; i < 5; ++i)
        showStep(steps_[i], *results[i]);
}

void OskaPage::GBWriteSetupClick()
{
    const widgets::WaitCursor busy;
    const int displays = kind_->currentIndex() == 1 ? 4 : 2;
    // The label reads "Ok" only when setup_ reports the setup as the same.
    const bool same = setup_.GBWriteSetupClick(displays);
    if (same)
        kind_->setCurrentIndex(displays == 4 ? 1 : 0);
    setupResult_->setText(Outcome(same));
}

void OskaPage::GBReadSetupClick()
{
    const widgets::WaitCursor busy;
    // An empty result leaves the combo as it was. Any count other than 4 is shown as "x2".
    if (const std::optional<int> displays = setup_.GBReadSetupClick())
        kind_->setCurrentIndex(*displays == 4 ? 1 : 0);
}

void OskaPage::BModificaTimeOutClick()
{
    // The prompt is prefilled with the current time-out; a cancelled prompt changes nothing.
    const std::optional<QString> typed = prompter_.input(
        QStringLiteral("TimeOut"), QStringLiteral("Digitare un valore (ms)"), QString::number(idTimeOut()));
    if (!typed)
        return;
    bool ok = false;
    // The text is trimmed first, so " 500 " gives 500. "0", "-5" and "abc" are refused with a
    // message.
    const int ms = typed->trimmed().toInt(&ok);
    if (!ok || ms <= 0) {
        prompter_.message(
            QStringLiteral("\"%1\" is no time-out: type a whole number of milliseconds.").arg(*typed));
        return;
    }
    setIdTimeOut(ms);
}

void OskaPage::tick(const widgets::PageState& state)
{
    // Shows or hides the advanced group on each tick.
    advanced_->setVisible(state.advancedMode);
}

void OskaPage::applyDeviceState(const widgets::PageState& state)
{
    idle_.apply(state);
}

} // namespace lumetra::maintenance
