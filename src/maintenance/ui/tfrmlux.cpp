/*
 * Dialog that sets the brightness percentage of three levels. showEvent loads Levels into the
 * sliders and starts a timer that calls Timer1Timer every TimerMs while the dialog is open; each
 * tick lifts a slider below MinLux back to it. Ok runs one more tick, copies the slider values
 * into Levels and sets Accepted; Cancel leaves Levels as they were. Callers set Levels and MinLux
 * before showing and read them after.
 */
#include "tfrmlux.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace lumetra::maintenance {

TFrmLux::TFrmLux(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmLux"));
    setWindowTitle(QStringLiteral("Brightness"));
    auto* group = new QGroupBox(QStringLiteral("Modify brightness value of each level (5% to 100%)"), this);
    auto* grid = new QGridLayout(group);
    for (int k = 0; k < 3; ++k) {
        sliders_[k] = new QSlider(Qt::Horizontal, group);
        sliders_[k]->setObjectName(QStringLiteral("TB%1").arg(k + 1));
        // The range reaches 0, so a value below MinLux stays possible until the next tick corrects
        // it.
        sliders_[k]->setRange(0, 100);
        sliders_[k]->setMinimumWidth(240);
        values_[k] = new QLabel(group);
        values_[k]->setObjectName(QStringLiteral("GL%1").arg(k + 1));
        // Wide enough for "100 %", so the label does not resize as values change.
        values_[k]->setMinimumWidth(values_[k]->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
        grid->addWidget(new QLabel(QStringLiteral("Level %1").arg(k + 1), group), k, 0);
        grid->addWidget(sliders_[k], k, 1);
        grid->addWidget(values_[k], k, 2);
        // The label follows the slider at once; the timer only enforces the lowest value.
        connect(sliders_[k], &QSlider::valueChanged, this,
                [this, k](int value) { values_[k]->setText(QStringLiteral("%1 %").arg(value)); });
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("GBOk"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("GBAnnulla"));
    connect(ok, &QPushButton::clicked, this, &TFrmLux::GBOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addWidget(buttons);
    timer_.setInterval(TimerMs);
    connect(&timer_, &QTimer::timeout, this, &TFrmLux::Timer1Timer);
    // Stopped on accept and on reject alike; showEvent starts it again.
    connect(this, &QDialog::finished, &timer_, &QTimer::stop);
}

void TFrmLux::showEvent(QShowEvent* event)
{
    // Reset so a cancelled second showing does not report the first one's acceptance.
    Accepted = false;
    for (int k = 0; k < 3; ++k)
        sliders_[k]->setValue(Levels[k]);
    // An immediate tick lifts stored Levels below MinLux and sets the labels before the first
    // paint.
    Timer1Timer();
    timer_.start();
    QDialog::showEvent(event);
}

void TFrmLux::Timer1Timer()
{
    for (int k = 0; k < 3; ++k) {
        // With MinLux 5, a slider at 2 is set to 5 and its label reads "5 %".
        if (sliders_[k]->value() < MinLux)
            sliders_[k]->setValue(MinLux);
        values_[k]->setText(QStringLiteral("%1 %").arg(sliders_[k]->value()));
    }
}

void TFrmLux::GBOkClick()
{
    // A value taken below the lowest since the last tick counts as the lowest.
    Timer1Timer();
    Accepted = true;
    for (int k = 0; k < 3; ++k)
        Levels[k] = sliders_[k]->value();
    accept();
}

} // namespace lumetra::maintenance
