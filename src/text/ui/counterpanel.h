#pragma once

#include "textpage.h"

#include <QGroupBox>

#include <functional>

class QCheckBox;
class QLabel;

namespace lumetra::text {

class CounterEngine;

// The "Counter" group of the Text page: what the current counter is, its stop, whether it runs,
// and the buttons that reset, start, pause and step it (or every counter).
class CounterPanel : public QGroupBox {
    Q_OBJECT
public:
    CounterPanel(CounterEngine& counters, QWidget* parent = nullptr);

    // The cell the buttons act on.
    std::function<CellRef()> currentCell;

    // Shows the current cell's counter.
    void refresh(const TextCell& current);
    // The buttons wait while offline or while an operation runs.
    void setButtonsEnabled(bool enabled);

signals:
    // A button changed a counter: the page has unsaved changes.
    void edited();

private:
    CounterEngine& counters_;
    QLabel* kind_;
    QLabel* stop_;
    QLabel* state_;
    QWidget* buttons_;
    QWidget* play_;
    QWidget* pause_;
    QCheckBox* all_;
};

} // namespace lumetra::text
