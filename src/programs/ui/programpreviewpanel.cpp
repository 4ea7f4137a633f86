/*
 * Builds the programs page's preview box and drives playback of the program on screen. setProgram
 * keeps the step lines and each line's time, navigate turns a navigator click into a PreviewPlayer
 * call and starts or stops the timer, and each timer timeout runs tick, which asks the player for
 * the step now due and has StepPreview draw it. tick indexes lines_ with the step the player
 * computed from times_, so both lists must come from the same setProgram call. The page answers
 * the other buttons itself.
 */
#include "programpreviewpanel.h"

#include "operationguard.h"
#include "programfile.h"
#include "steppath.h"
#include "steppreview.h"
#include "whilebusy.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lumetra::programs {

ProgramPreviewPanel::ProgramPreviewPanel(const config::SystemLayout& layout, graphics::TGrafici& grafici,
                                         const device::OperationGuard& guard, QWidget* parent)
    : QGroupBox(QStringLiteral("Preview"), parent), guard_(guard),
      preview_(new StepPreview(layout, grafici, this))
{
    auto* row = new QHBoxLayout(this);
    row->addWidget(preview_, 1);
    auto* buttons = new QVBoxLayout;
    auto* nav = new QHBoxLayout;
    // Each entry pairs a standard icon, a hint used for both the tooltip and the object name, and
    // the Navigate value the click emits; the array order is the order the buttons appear in the
    // row.
    const struct {
        QStyle::StandardPixmap icon;
        const char* hint;
        Navigate button;
    } navigator[] = {
        {QStyle::SP_MediaPlay, "Play", Navigate::Play},
        {QStyle::SP_MediaPause, "Pause", Navigate::Pause},
        {QStyle::SP_MediaStop, "Stop", Navigate::Stop},
        {QStyle::SP_MediaSkipBackward, "First step", Navigate::First},
        {QStyle::SP_MediaSeekBackward, "Previous step", Navigate::Previous},
        {QStyle::SP_MediaSeekForward, "Next step", Navigate::Next},
        {QStyle::SP_MediaSkipForward, "Last step", Navigate::Last},
    };
    for (const auto& entry : navigator) {
        auto* button = new QPushButton(style()->standardIcon(entry.icon), QString(), this);
        // The object name is "Nav" plus the hint without spaces, e.g. "First step" gives
        // "NavFirstStep".
        button->setObjectName(QStringLiteral("Nav") +
                              QString::fromLatin1(entry.hint).remove(QLatin1Char(' ')));
        button->setToolTip(QString::fromLatin1(entry.hint));
        // The click only emits navigationClicked; the page connected to it brings the lines up to
        // date and then calls navigate.
        connect(button, &QPushButton::clicked, this,
                [this, which = entry.button] { emit navigationClicked(which); });
        widgets::declareWhileBusy(button, widgets::WhileBusy::Safe);
        nav->addWidget(button);
    }
    buttons->addLayout(nav);
    stop_ = new QPushButton(QStringLiteral("Stop preview"), this);
    stop_->setObjectName(QStringLiteral("GBStop"));
    widgets::declareWhileBusy(stop_, widgets::WhileBusy::Safe);
    buttons->addWidget(stop_);
    sendFile_ = new QPushButton(QStringLiteral("Send file"), this);
    sendFile_->setObjectName(QStringLiteral("GBInvia"));
    sendFile_->setToolTip(QStringLiteral("Show the selected step on the display"));
    buttons->addWidget(sendFile_);
    // Beside the steps' "Save program", this one saves what the display's bank would hold.
    buttons->addSpacing(8);
    buttons->addWidget(new QLabel(QStringLiteral("Program image for a bank (.bin):"), this));
    saveImage_ = new QPushButton(QStringLiteral("Save program"), this);
    saveImage_->setObjectName(QStringLiteral("GBInviaProgramma"));
    saveImage_->setToolTip(QStringLiteral("Save the program as the display stores it (.bin)"));
    buttons->addWidget(saveImage_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("GLStatus"));
    buttons->addWidget(status_);
    buttons->addStretch(1);
    row->addLayout(buttons);

    tmFile_.setObjectName(QStringLiteral("TmFile"));
    // The interval comes from PreviewPlayer::IntervalMs, so each timeout is exactly one player
    // tick.
    tmFile_.setInterval(PreviewPlayer::IntervalMs);
    connect(&tmFile_, &QTimer::timeout, this, &ProgramPreviewPanel::tick);
}

void ProgramPreviewPanel::setProgram(const QStringList& lines)
{
    // times_ is rebuilt line by line, so times_[i] is the Time parsed from lines_[i] and the two
    // lists always have the same length.
    lines_ = lines;
    times_.clear();
    for (const QString& line : lines_)
        times_.append(ProgramFile::ParseStepLine(line).Time);
}

QString ProgramPreviewPanel::stepCaption(int step) const
{
    // lines_.value gives an empty string for a step out of range, so the caption then has an empty
    // file name instead of failing; step 0 of a three-line program reads "name   (step 1 of 3)".
    const QString file = ProgramFile::ParseStepLine(lines_.value(step)).FileName;
    return QStringLiteral("%1   (step %2 of %3)").arg(file).arg(step + 1).arg(lines_.size());
}

void ProgramPreviewPanel::tick()
{
    // While the guard reports busy the timer keeps firing but the player is not advanced, so play
    // resumes from the same step once the operation ends.
    if (guard_.Busy())
        return;
    const int step = player_.tick(times_);
    // A negative step from the player means there is nothing to show on this tick.
    if (step < 0)
        return;
    const QString file = ProgramFile::ParseStepLine(lines_[step]).FileName;
    // A step names a file of the images folder; one that names a path is not looked for elsewhere.
    QString refused;
    // pagesFolder is called for every shown step, so it must be assigned before the preview starts
    // playing.
    preview_->showStep(stepPath(pagesFolder(), file, refused), stepCaption(step));
}

void ProgramPreviewPanel::navigate(Navigate button)
{
    // The count is passed only to previous and last, the two moves that need the program's length.
    const int count = int(lines_.size());
    switch (button) {
    case Navigate::Play:
        player_.play();
        break;
    case Navigate::Pause:
        player_.pause();
        break;
    case Navigate::Stop:
        player_.stop();
        break;
    case Navigate::First:
        player_.first();
        break;
    case Navigate::Previous:
        player_.previous(count);
        break;
    case Navigate::Next:
        player_.next();
        break;
    case Navigate::Last:
        player_.last(count);
        break;
    }
    // The timer runs only while the preview plays; a step chosen while playing shows at once.
    if (!player_.playing()) {
        tmFile_.stop();
        return;
    }
    // While playing, a Play click on a running timer changes nothing, so the rhythm is kept; any
    // other button, or Play from a stopped timer, shows the chosen step at once through tick and
    // restarts the timer, so the next step comes a full interval later.
    if (!tmFile_.isActive() || button != Navigate::Play) {
        tick();
        tmFile_.start();
    }
}

} // namespace lumetra::programs
