#pragma once

#include "configfwd.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QAction;

namespace lumetra::widgets {

// What the window tells its pages on every tick of the main timer and whenever the busy state
// changes.
struct PageState {
    bool online = false;       // the sign's layout matches the model
    bool busy = false;         // an operation talks to the sign
    bool current = false;      // this page is the one shown
    bool factoryMode = false;  // the factory pages are shown
    int blinkPhase = 0;        // 0..9; blinking things are dark in the upper half
    bool advancedMode = false; // the factory pages' advanced group is shown
};

// How the layout changed, for the pages that show or use it.
enum class LayoutChange {
    Edited,   // the operator edited counts, heights or lines
    Replaced, // a file was opened or the sign's layout was read
    Renewed,  // "New": an empty layout, and pages drop what depended on the old one
    Adjusted, // the counts were brought back within their limits
};

// A menu of the window that a page fills.
struct PageMenu {
    QString title;
    QList<QAction*> actions;
};

// One page of the main window. The window keeps the pages in order, runs the main timer, the
// start-up and the shutdown, and asks each page for its share through this interface; it never
// reaches into a page.
class WindowPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The tab's caption ("Line conf.", "Text", ...).
    virtual QString caption() const = 0;
    // The caption's colour; invalid for the tab's own.
    virtual QColor captionColor() const { return {}; }
    // Whether the tab shows: factory pages only in factory mode, the update page once asked for.
    virtual bool shown(const PageState&) const { return true; }
    // The page's duties on each 100 ms tick of the main timer.
    virtual void tick(const PageState&) {}
    // Enables the controls that start an operation or change what one works on: called on every
    // tick and at once when an operation starts or ends.
    virtual void applyDeviceState(const PageState&) {}
    // The layout changed.
    virtual void layoutChanged(LayoutChange) {}
    // Another sign is reached (Setup, the simulated sign): what the page showed of the old one goes.
    virtual void signChanged() {}
    // The word of the closing question while the page holds unsaved work ("Text"); empty otherwise.
    virtual QString unsavedWork() const { return {}; }
    // The page becomes the shown one, or stops being it.
    virtual void entered() {}
    virtual void left() {}
    // The page's share of the settings file: taken after loading, given back before saving.
    virtual void loadSettings(const config::AppSettings&) {}
    virtual void saveSettings(config::AppSettings&) const {}
    // Menus of the window that hold the page's actions.
    virtual QList<PageMenu> menus() { return {}; }

signals:
    // The page wants to be shown (the update page, when an upgrade starts).
    void showRequested();
    // The caption or its colour changed.
    void captionChanged();
};

} // namespace lumetra::widgets
