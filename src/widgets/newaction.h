#pragma once

#include <QAction>
#include <QKeySequence>

namespace lumetra::widgets {

// An action of a menu or tool bar, named after its control so that a test can find it.
inline QAction* newAction(QObject* parent, const QString& text, const char* name,
                          const QKeySequence& keys = {})
{
    auto* action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    return action;
}

} // namespace lumetra::widgets
