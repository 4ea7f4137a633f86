#pragma once

#include <QAbstractSpinBox>
#include <QLabel>
#include <QSpinBox>

namespace lumetra::widgets {

// Setters for the main timer's refreshes that leave a widget alone when nothing changed: Qt's own
// setters repaint (and lay out) even then, and a window refreshed ten times a second would never
// be idle.
inline void updateText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

inline void updateValue(QSpinBox* box, int value)
{
    if (box->value() != value)
        box->setValue(value);
}

} // namespace lumetra::widgets
