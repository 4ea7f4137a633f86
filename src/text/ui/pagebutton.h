#pragma once

#include <QPushButton>

namespace lumetra::text {

// A button of the Text page. It leaves the keyboard focus in the cell box, which says what to act on.
inline QPushButton* pageButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace lumetra::text
