/*
 * Records on each control, as a dynamic property, how it behaves while the sign is busy, so a
 * later check can read the rule back from any widget or action. IdleControls declares its controls
 * Disabled and, in apply, enables them from the page state.
 */
#include "whilebusy.h"

#include "windowpage.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

namespace lumetra::widgets {

namespace {

// The property's presence marks a declared control; declaredWhileBusy returns nullopt when it is
// absent.
constexpr char Property[] = "lumetraWhileBusy";

void setControlEnabled(QObject* control, bool enabled)
{
    // Only widgets and actions are switched; any other object passed in is left unchanged.
    if (auto* widget = qobject_cast<QWidget*>(control))
        widget->setEnabled(enabled);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->setEnabled(enabled);
}

} // namespace

void declareWhileBusy(QObject* control, WhileBusy rule)
{
    Q_ASSERT(control);
    control->setProperty(Property, static_cast<int>(rule));
}

void declareWhileBusy(std::initializer_list<QObject*> controls, WhileBusy rule)
{
    for (QObject* control : controls)
        declareWhileBusy(control, rule);
}

void declareWhileBusyWithin(QWidget* container, WhileBusy rule)
{
    // findChildren searches recursively, so nested widgets and actions are declared too; the
    // container itself is not.
    for (QWidget* widget : container->findChildren<QWidget*>())
        declareWhileBusy(widget, rule);
    for (QAction* action : container->findChildren<QAction*>())
        declareWhileBusy(action, rule);
}

std::optional<WhileBusy> declaredWhileBusy(const QObject* control)
{
    const QVariant rule = control->property(Property);
    if (!rule.isValid())
        return std::nullopt;
    return static_cast<WhileBusy>(rule.toInt());
}

void IdleControls::add(std::initializer_list<QObject*> controls)
{
    declareWhileBusy(controls, WhileBusy::Disabled);
    idle_.append(controls);
}

void IdleControls::addOnline(std::initializer_list<QObject*> controls)
{
    declareWhileBusy(controls, WhileBusy::Disabled);
    online_.append(controls);
}

void IdleControls::apply(const PageState& state) const
{
    for (QObject* control : idle_)
        setControlEnabled(control, !state.busy);
    for (QObject* control : online_)
        setControlEnabled(control, state.online && !state.busy);
}

} // namespace lumetra::widgets
