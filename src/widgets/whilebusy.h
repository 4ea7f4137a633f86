#pragma once

#include <QList>

#include <initializer_list>
#include <optional>

class QObject;
class QWidget;

namespace lumetra::widgets {

struct PageState;

// What a control does while an operation talks to the sign. Every control of a page says it where
// the page makes its controls; the window's check walks every widget and action and holds each to
// its word, so a control added without one is found.
enum class WhileBusy {
    Disabled, // it starts an exchange, opens a modal dialog or changes the layout, a page or a setting
    Queued,   // its request is kept and carried out once the operation has ended
    Safe,     // it changes nothing the operation uses: it views, scrolls, selects or stops
};

void declareWhileBusy(QObject* control, WhileBusy rule);
void declareWhileBusy(std::initializer_list<QObject*> controls, WhileBusy rule);
// Every widget and action inside `container`: for a panel that works on its own data alone.
void declareWhileBusyWithin(QWidget* container, WhileBusy rule);
std::optional<WhileBusy> declaredWhileBusy(const QObject* control);

// The controls a page enables only while no operation runs, and those that also need the sign to be
// online; each is declared Disabled while busy.
class IdleControls {
public:
    void add(std::initializer_list<QObject*> controls);
    void addOnline(std::initializer_list<QObject*> controls);
    void apply(const PageState& state) const;

private:
    QList<QObject*> idle_;
    QList<QObject*> online_;
};

} // namespace lumetra::widgets
