#pragma once

#include "progress.h"

#include <QProgressBar>

namespace lumetra::app {

// The status bar's progress bar, where long transfers report how far they are.
class StatusProgress : public QProgressBar, public device::Progress {
    Q_OBJECT
public:
    explicit StatusProgress(QWidget* parent = nullptr);

    void show() override { QProgressBar::show(); }
    void setMaximum(int maximum) override { QProgressBar::setMaximum(maximum); }
    int maximum() const override { return QProgressBar::maximum(); }
    void setPosition(int position) override { setValue(position); }
    int position() const override { return value(); }
};

} // namespace lumetra::app
