/*
 * Builds the "Send" group and routes each send through the shared TextSender, after copying the
 * sliders' brightness and scroll speed into its settings. Levels and "Clear display" go through a
 * short-lived LevelSender or DisplayClearer built on the operation guard and prompter. A changed
 * cell arriving while the guard is busy is kept in `pendingSend_`, and a later `sendPending` call
 * sends it. `setSliders` restores saved values without sending them.
 */
#include "textsendpanel.h"

#include "displayclearer.h"
#include "levelsender.h"
#include "operationguard.h"
#include "pagebutton.h"
#include "textsender.h"
#include "waitcursor.h"
#include "whilebusy.h"
#include "windowstate.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <utility>

namespace lumetra::text {

TextSendPanel::TextSendPanel(TextSender& sender, const TextPage& page, const device::WindowState& state,
                             device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
                             widgets::IdleControls& idle, QWidget* parent)
    : QGroupBox(QStringLiteral("Send"), parent), sender_(sender), page_(page), state_(state), guard_(guard),
      clock_(clock), prompter_(prompter)
{
    QPushButton* selected = pageButton(QStringLiteral("Send selected text"), "GBSelTesto", this);
    QPushButton* notEmpty = pageButton(QStringLiteral("Send not empty lines"), "GBInviaTuttiTesti", this);
    notEmpty->setToolTip(QStringLiteral("Send not empty lines"));
    QPushButton* all = pageButton(QStringLiteral("All"), "GBInviaTutti", this);
    all->setToolTip(QStringLiteral("Send all lines"));
    autoSend_ = new QCheckBox(QStringLiteral("Send  on changing text"), this);
    autoSend_->setObjectName(QStringLiteral("CHAuto"));
    brightness_ = new QSlider(Qt::Horizontal, this);
    brightness_->setObjectName(QStringLiteral("TBLum"));
    brightness_->setRange(1, 3);
    brightness_->setValue(3);
    scrollSpeed_ = new QSlider(Qt::Horizontal, this);
    scrollSpeed_->setObjectName(QStringLiteral("TBScroll"));
    // Setting the range lifts the slider's initial 0 to 1, so the scroll speed starts at 1 while
    // the brightness starts at its top step, 3.
    scrollSpeed_->setRange(1, 9);
    // A level or speed goes to the sign as soon as it is chosen: once a drag ends, at once for a
    // key or a click.
    for (QSlider* slider : {brightness_, scrollSpeed_}) {
        connect(slider, &QSlider::valueChanged, this, [this, slider] {
            // A drag fires `valueChanged` at every step; skipping those while the handle is held
            // sends only the final value, on `sliderReleased`.
            if (!slider->isSliderDown())
                sendLevel(slider);
        });
        connect(slider, &QSlider::sliderReleased, this, [this, slider] { sendLevel(slider); });
    }
    QPushButton* updateLevel = pageButton(QStringLiteral("Update "), "GBUpdateLux", this);
    updateLevel->setToolTip(QStringLiteral("Send the brightness level again"));
    connect(updateLevel, &QPushButton::clicked, this, [this] { sendLevel(brightness_); });
    QPushButton* clearDisplay = pageButton(QStringLiteral("Clear display"), "GBReset", this);
    clearDisplay->setToolTip(QStringLiteral("Clear what every display shows"));
    connect(clearDisplay, &QPushButton::clicked, this, [this] {
        const widgets::WaitCursor busy;
        // The clear uses the current brightness and the page's scroll height, with the wait cursor
        // shown until it returns.
        DisplayClearer(guard_, clock_, prompter_).clear(brightness(), page_.scroll().Height);
    });
    sending_ = new QLabel(QStringLiteral("\u27A4 sending"), this);
    sending_->setObjectName(QStringLiteral("ISend"));
    sending_->setStyleSheet(QStringLiteral("color: #008000; font-weight: bold;"));
    sending_->hide();
    connect(selected, &QPushButton::clicked, this, [this] {
        // The send blocks the event loop, so `repaint` paints the label at once; `show` alone
        // would not paint it before it is hidden again.
        sending_->show();
        sending_->repaint();
        prepareSend();
        // `focusedCell` has to be assigned before this button is clicked: calling an empty
        // std::function throws.
        sender_.SendSelected(focusedCell());
        sending_->hide();
    });
    connect(notEmpty, &QPushButton::clicked, this, [this] {
        prepareSend();
        sender_.sendCells(true);
    });
    connect(all, &QPushButton::clicked, this, [this] {
        prepareSend();
        sender_.sendCells(false);
    });
    idle.add({selected, brightness_, scrollSpeed_, updateLevel, clearDisplay});
    idle.addOnline({notEmpty, all, autoSend_});
    auto* form = new QFormLayout(this);
    form->addRow(selected, sending_);
    form->addRow(notEmpty);
    form->addRow(all);
    form->addRow(autoSend_);
    auto* level = new QHBoxLayout;
    level->addWidget(brightness_, 1);
    level->addWidget(updateLevel);
    form->addRow(QStringLiteral("Brightness"), level);
    form->addRow(QStringLiteral("Scroll speed"), scrollSpeed_);
    form->addRow(clearDisplay);
}

void TextSendPanel::setSliders(int brightness, int scrollSpeed, bool autoSend)
{
    // Taken from the settings: nothing is sent.
    const QSignalBlocker quietLevel(brightness_);
    // Blocking both sliders keeps `valueChanged` from reaching `sendLevel` while values are
    // restored. `autoSend_` is not blocked, but nothing here connects to its signals.
    const QSignalBlocker quietSpeed(scrollSpeed_);
    brightness_->setValue(brightness);
    scrollSpeed_->setValue(scrollSpeed);
    autoSend_->setChecked(autoSend);
}

void TextSendPanel::sendLevel(QSlider* slider)
{
    const widgets::WaitCursor busy;
    LevelSender sender(guard_, prompter_);
    // A scroll speed is sent together with the current brightness, so both reach the sign in one
    // call.
    if (slider == scrollSpeed_)
        sender.sendScrollSpeed(scrollSpeed(), brightness(), page_.scroll().Height);
    else
        sender.sendLevel(brightness(), page_.scroll().Height);
}

int TextSendPanel::brightness() const
{
    return brightness_->value();
}

int TextSendPanel::scrollSpeed() const
{
    return scrollSpeed_->value();
}

bool TextSendPanel::autoSend() const
{
    // Ticked but offline reads as false here, so `sendChanged` and `sendPending` do nothing while
    // offline.
    return state_.Online && autoSend_->isChecked();
}

bool TextSendPanel::autoSendChecked() const
{
    return autoSend_->isChecked();
}

void TextSendPanel::prepareSend()
{
    // This is refreshed before every send, so the sender always uses the sliders' values at that
    // moment, not values from an earlier send.
    sender_.settings = {brightness(), scrollSpeed()};
}

void TextSendPanel::sendLine(const CellRef& at)
{
    prepareSend();
    sender_.SendLine(at);
}

void TextSendPanel::sendCells(bool nonEmptyOnly)
{
    prepareSend();
    sender_.sendCells(nonEmptyOnly);
}

void TextSendPanel::sendScrollRow(bool start)
{
    prepareSend();
    sender_.SendScrollRow(start);
}

void TextSendPanel::sendCounter(const CellRef& at)
{
    prepareSend();
    sender_.sendCounter(at);
}

void TextSendPanel::sendChanged(const CellRef& at)
{
    if (!autoSend())
        return;
    if (guard_.Busy()) {
        pendingSend_ = at;
        return;
    }
    prepareSend();
    sender_.SendSelected(at);
}

void TextSendPanel::sendPending(bool busy)
{
    if (pendingSend_ && !busy && autoSend()) {
        // The slot is emptied before sending, so a later timer tick cannot send the same cell
        // twice. If auto-send is off or the guard is still busy, the cell stays pending for a
        // later call.
        const CellRef at = *std::exchange(pendingSend_, std::nullopt);
        prepareSend();
        sender_.SendSelected(at);
    }
}

} // namespace lumetra::text
