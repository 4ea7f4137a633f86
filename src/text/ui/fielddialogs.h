#pragma once

#include "ledfontfwd.h"
#include "textcell.h"
#include "widgetsfwd.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimeEdit;

namespace lumetra::text {

// "Counter": format, alignment, tenths, start and stop time of a count up or count down field.
class TFrmCount : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCount(QWidget* parent = nullptr);
    // Fills the dialog from the cell, shows it, and on Insert or Start writes the field into the
    // cell (count down when `kind` is CountDown, else count up or count up with tenths).
    bool edit(TextCell& cell, int kind);

private:
    void preview();
    QComboBox* format_;
    QComboBox* alignment_;
    QCheckBox* tenths_;
    QTimeEdit* start_;
    QTimeEdit* stop_;
    QCheckBox* stopEnabled_;
    QLabel* shown_;
    bool startRunning_ = false;
};

// "Lap Counter": the start number and its alignment.
class TFrmLap : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLap(QWidget* parent = nullptr);
    bool edit(TextCell& cell);

private:
    QSpinBox* start_;
    QComboBox* alignment_;
    QLabel* shown_;
    bool startRunning_ = false;
};

// "Radar": decimal, alignment, unit and a 4-character text, with an LED preview in the sign's font.
class TFrmRadar : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRadar(const ledfont::LedFont& font, QWidget* parent = nullptr);
    bool edit(TextCell& cell);

private:
    void preview();
    QCheckBox* decimal_;
    QComboBox* alignment_;
    QLineEdit* text_;
    QComboBox* unit_;
    widgets::LedMatrixWidget* shown_;
};

} // namespace lumetra::text
