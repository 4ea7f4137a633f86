/*
 * Builds the Update System page and shows what the search and the system update report while they
 * run. The page owns a SimpleIdentification and a SystemUpdate, passes itself to both, and they
 * drive it through the overridden setters for texts, progress, report, running state and verdict;
 * the buttons and menu actions only start their executes. The caption and its colour are held in
 * caption_ and captionColor_ and announced through captionChanged. The time left is kept as a
 * deadline on the clock that tick counts down, and signUpdated follows any update whose verdict is
 * Updated.
 */
#include "updatesystempage.h"

#include "clock.h"
#include "firmwarefiles.h"
#include "newaction.h"
#include "prompter.h"
#include "tglobal.h"
#include "waitcursor.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra::maintenance {

namespace {

QPushButton* createButton(const QString& caption, const char* name, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    return button;
}

QProgressBar* createProgressBar(const char* name, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, 100);
    return bar;
}

// 125 seconds gives "about 2 min 05 s", the seconds padded to two digits; 59 gives "about 59 s".
QString timeLeftText(int seconds)
{
    if (seconds >= 60)
        return QStringLiteral("Time left: about %1 min %2 s")
            .arg(seconds / 60)
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("Time left: about %1 s").arg(seconds);
}

} // namespace

UpdateSystemPage::UpdateSystemPage(device::OperationGuard& guard, device::Clock& clock,
                                   device::Prompter& prompter, config::TGlobal& global, QWidget* parent)
    : WindowPage(parent), clock_(clock), prompter_(prompter), global_(global),
      identification_(guard, prompter, this), update_(guard, clock, prompter, this),
      identify_(createButton(QStringLiteral("Identify"), "GBIdentificaFacile",
                             QStringLiteral("Search the units and compare their firmware with the files"),
                             this)),
      check_(createButton(QStringLiteral("Check graphic display"), "GBControllaSistema",
                          QStringLiteral("Bring every unit to the firmware of the Driver folder"), this)),
      restore_(createButton(QStringLiteral("Restore system"), "AggiornaSistema",
                            QStringLiteral("Write the firmware of the Driver folder into every unit again"),
                            this)),
      stop_(createButton(QStringLiteral("Stop"), "GBStopUpdate",
                         QStringLiteral("Stop the update at its next step"), this)),
      report_(new QPlainTextEdit(this)), unitText_(new QLabel(this)), displayText_(new QLabel(this)),
      unitProgress_(createProgressBar("PBUnita", this)),
      displayProgress_(createProgressBar("PBUnita1", this)), indicator_(new QProgressBar(this)),
      reportLine_(new QLabel(this)), detail_(new QLabel(this)), writing_(new QLabel(this)),
      kindProgress_(createProgressBar("PBKind", this)), allProgress_(createProgressBar("PBTotal", this)),
      timeLeft_(new QLabel(this))
{
    setObjectName(QStringLiteral("TSCheck"));
    connect(identify_, &QPushButton::clicked, this, &UpdateSystemPage::IdentificaSimpleExecute);
    connect(check_, &QPushButton::clicked, this, &UpdateSystemPage::ControllaSistemaExecute);
    connect(restore_, &QPushButton::clicked, this, &UpdateSystemPage::UpdateTuttoExecute);
    connect(stop_, &QPushButton::clicked, this, &UpdateSystemPage::GBStopUpdateClick);
    // Menu actions start the same executes as the buttons; restoreAction_ is kept so tick can hide
    // it together with restore_.
    QAction* check = widgets::newAction(this, check_->text(), "ControllaSistema");
    connect(check, &QAction::triggered, this, &UpdateSystemPage::ControllaSistemaExecute);
    QAction* restore = widgets::newAction(this, restore_->text(), "UpdateTutto");
    restoreAction_ = restore;
    connect(restore, &QAction::triggered, this, &UpdateSystemPage::UpdateTuttoExecute);
    actions_ = {check, restore};
    // Buttons and actions alike are handed to idle_, which applyDeviceState feeds with each
    // PageState.
    idle_.add({identify_, check_, restore_, check, restore});
    // The report is read only; stopping is what a running update waits for.
    widgets::declareWhileBusy({report_, stop_}, widgets::WhileBusy::Safe);
    report_->setObjectName(QStringLiteral("MSistema"));
    report_->setReadOnly(true);
    // Only the last three lines are kept; older blocks are dropped.
    report_->setMaximumBlockCount(3);
    // Fixed to three lines plus a margin, so the layout does not move as the report changes.
    report_->setFixedHeight(report_->fontMetrics().lineSpacing() * 3 + 16);
    unitText_->setObjectName(QStringLiteral("GLUnita"));
    displayText_->setObjectName(QStringLiteral("GLDisplay"));
    // Runs while the search does, without a measure of its own.
    indicator_->setObjectName(QStringLiteral("CPControlla"));
    indicator_->setRange(0, 0);
    indicator_->setMaximumWidth(120);
    reportLine_->setObjectName(QStringLiteral("GLReport"));
    QFont bold = reportLine_->font();
    bold.setBold(true);
    // The verdict line is bold and 1.2 times the label's font size.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    reportLine_->setFont(bold);
    reportLine_->setWordWrap(true);
    detail_->setObjectName(QStringLiteral("GLDetail"));
    detail_->setWordWrap(true);
    writing_->setObjectName(QStringLiteral("GLWriting"));
    timeLeft_->setObjectName(QStringLiteral("GLTimeLeft"));

    auto* search = new QGroupBox(QStringLiteral("System"), this);
    auto* grid = new QGridLayout(search);
    grid->addWidget(unitText_, 0, 0);
    grid->addWidget(unitProgress_, 0, 1);
    grid->addWidget(displayText_, 1, 0);
    grid->addWidget(displayProgress_, 1, 1);
    grid->addWidget(report_, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* writing = new QGroupBox(QStringLiteral("Update"), this);
    auto* rows = new QGridLayout(writing);
    rows->addWidget(reportLine_, 0, 0, 1, 2);
    rows->addWidget(detail_, 1, 0, 1, 2);
    rows->addWidget(writing_, 2, 0, 1, 2);
    rows->addWidget(new QLabel(QStringLiteral("This kind"), writing), 3, 0);
    rows->addWidget(kindProgress_, 3, 1);
    rows->addWidget(new QLabel(QStringLiteral("This attempt"), writing), 4, 0);
    rows->addWidget(allProgress_, 4, 1);
    rows->addWidget(timeLeft_, 5, 0, 1, 2);
    rows->setColumnStretch(1, 1);

    auto* top = new QHBoxLayout;
    for (QWidget* control : std::initializer_list<QWidget*>{identify_, check_, restore_, stop_, indicator_})
        top->addWidget(control);
    top->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(search);
    column->addWidget(writing);
    column->addStretch(1);
    // The idle look: search widgets and Stop hidden, empty status, no verdict detail.
    setSearching(false);
    setRunning(false);
    setUpdateStatus({});
    setVerdictDetail(QString());
}

QString UpdateSystemPage::report() const
{
    return report_->toPlainText();
}

QString UpdateSystemPage::reportLine() const
{
    return reportLine_->text();
}

void UpdateSystemPage::reveal()
{
    // Once set, revealed_ is never cleared here, so shown keeps the page visible from then on.
    revealed_ = true;
    emit showRequested();
}

void UpdateSystemPage::IdentificaSimpleExecute()
{
    // The files are searched first so the versions compared are those of the current files.
    FindFirmwareFiles(global_);
    identification_.IdentificaSimpleExecute(fileVersionsOf(global_));
}

void UpdateSystemPage::ControllaSistemaExecute()
{
    // afterUpdate runs only when the execute returns true.
    if (update_.ControllaSistemaExecute(global_))
        afterUpdate();
}

void UpdateSystemPage::UpdateTuttoExecute()
{
    if (update_.UpdateTuttoExecute(global_))
        afterUpdate();
}

void UpdateSystemPage::UpdateSystem()
{
    reveal();
    FindFirmwareFiles(global_);
    // Unlike the buttons, afterUpdate follows whatever the run returns; it looks only at the
    // verdict.
    update_.UpdateSystem(false, UpdateFiles::fromGlobal(global_), global_.SystemFile);
    afterUpdate();
}

void UpdateSystemPage::afterUpdate()
{
    // The units were written and restarted: what the sign holds is read again, as by hand.
    if (update_.verdict() == UpdateVerdict::Updated)
        emit signUpdated();
}

void UpdateSystemPage::GBStopUpdateClick()
{
    // Asked aside, once: the units keep being written while the operator thinks.
    if (stopAsked_)
        return;
    // The flag keeps a second question from opening while the first is unanswered; the callback
    // clears it whatever the answer.
    stopAsked_ = true;
    prompter_.askAside(QStringLiteral("Stop updating?"), [this](device::Prompter::Answer answer) {
        stopAsked_ = false;
        // The run may have ended while the question was open, so it is checked again before
        // stopping.
        if (answer == device::Prompter::Answer::Yes && update_.running())
            stopUpdate();
    });
}

void UpdateSystemPage::stopUpdate()
{
    update_.requestStop();
    // Stop is disabled so it cannot be asked twice; setRunning(false) hides it when the run ends.
    stop_->setEnabled(false);
    // The units are released and given their restart before the run ends.
    writing_->setText(QStringLiteral("Stopping at the next step ..."));
}

void UpdateSystemPage::setUnitText(const QString& text)
{
    unitText_->setText(text);
}

void UpdateSystemPage::setUnitProgress(int percent)
{
    unitProgress_->setValue(percent);
}

void UpdateSystemPage::setDisplayText(const QString& text)
{
    displayText_->setText(text);
}

void UpdateSystemPage::setDisplayProgress(int percent)
{
    displayProgress_->setValue(percent);
}

void UpdateSystemPage::setReport(const QStringList& lines)
{
    report_->setPlainText(lines.join(QLatin1Char('\n')));
}

void UpdateSystemPage::setSearching(bool searching)
{
    // The indicator and the unit and display rows appear only while a search runs.
    for (QWidget* shown : std::initializer_list<QWidget*>{indicator_, unitText_, displayText_, unitProgress_,
                                                          displayProgress_})
        shown->setVisible(searching);
}

void UpdateSystemPage::refresh()
{
    update();
}

void UpdateSystemPage::showPage()
{
    reveal();
}

void UpdateSystemPage::setRunning(bool running)
{
    // Stop is shown and enabled exactly while running, which re-enables it after an earlier
    // stopUpdate.
    stop_->setVisible(running);
    stop_->setEnabled(running);
    if (!running) {
        // Ending drops the wait cursor and the estimate, so the time-left label is cleared.
        waitCursor_.reset();
        timeLeftUntil_ = -1;
        showTimeLeft();
    } else if (!waitCursor_)
        waitCursor_.emplace();
    if (running) {
        // Each run starts from the default caption with no colour and an empty status.
        setCaption(QStringLiteral("Update System"), {});
        setUpdateStatus({});
    }
}

void UpdateSystemPage::setReportLine(const QString& line)
{
    reportLine_->setText(line);
}

void UpdateSystemPage::setUpdateStatus(const UpdateStatus& status)
{
    writing_->setText(status.writing);
    kindProgress_->setValue(status.kindPercent);
    allProgress_->setValue(status.allPercent);
    // Counted down on every tick between two estimates, the waits of the units included.
    timeLeftUntil_ = status.secondsLeft > 0 ? clock_.now() + status.secondsLeft * 1000LL : -1;
    showTimeLeft();
}

void UpdateSystemPage::showTimeLeft()
{
    const qint64 left = timeLeftUntil_ - clock_.now();
    // An estimate run out says nothing: the label goes rather than show "0 s".
    if (timeLeftUntil_ < 0 || left <= 0) {
        timeLeft_->clear();
        return;
    }
    // Rounded up: 1 500 ms left shows 2 s and 1 ms shows 1 s, so "0 s" never appears.
    timeLeft_->setText(timeLeftText(int((left + 999) / 1000)));
}

void UpdateSystemPage::tick(const widgets::PageState& state)
{
    // The factory restores nothing: its units are new.
    restore_->setVisible(!state.factoryMode);
    restoreAction_->setVisible(!state.factoryMode);
    // The label is counted down only while a run lasts.
    if (update_.running())
        showTimeLeft();
}

void UpdateSystemPage::setVerdict(UpdateVerdict verdict)
{
    // Ended keeps the current caption; NotUpdated leaves the switch for the red caption below.
    switch (verdict) {
    case UpdateVerdict::Ended:
        return;
    case UpdateVerdict::Upgrade:
        setCaption(QStringLiteral("Upgrade"), QColor(0x00, 0x00, 0x80));
        return;
    case UpdateVerdict::Updated:
        setCaption(QStringLiteral("System Updated"), QColor(0x00, 0x80, 0x00));
        return;
    case UpdateVerdict::NotUpdated:
        break;
    }
    setCaption(QStringLiteral("! NOT UPDATED"), QColor(0xFF, 0x00, 0x00));
}

void UpdateSystemPage::setVerdictDetail(const QString& detail)
{
    detail_->setText(detail);
    // Hidden when empty, so no blank row is left in the Update box.
    detail_->setVisible(!detail.isEmpty());
}

void UpdateSystemPage::setCaption(const QString& caption, const QColor& color)
{
    // captionChanged is emitted only when the text or colour actually changes.
    if (caption == caption_ && color == captionColor_)
        return;
    caption_ = caption;
    captionColor_ = color;
    emit captionChanged();
}

void UpdateSystemPage::applyDeviceState(const widgets::PageState& state)
{
    idle_.apply(state);
}

QList<widgets::PageMenu> UpdateSystemPage::menus()
{
    // One menu, "System", holding both actions.
    return {{QStringLiteral("System"), actions_}};
}

} // namespace lumetra::maintenance
