#pragma once

#include "devicefwd.h"
#include "graphicsfwd.h"
#include "ledfontfwd.h"
#include "widgetsfwd.h"

#include <QList>

class QWidget;

namespace lumetra::config {
class LineConfPage;
class SystemLayout;
class TGlobal;
} // namespace lumetra::config

namespace lumetra::text {
class TextPageView;
}

namespace lumetra::maintenance {
class OskaPage;
class UpdateSystemPage;
} // namespace lumetra::maintenance

namespace lumetra::timing {
class Do540Page;
}

namespace lumetra::app {

// What the pages are made with.
struct PageContext {
    config::SystemLayout& layout;
    device::WindowState& state;
    device::OperationGuard& guard;
    device::Clock& clock;
    device::Prompter& prompter;
    config::TGlobal& global;
    graphics::TGrafici& grafici;
    const ledfont::LedFont& font; // the LED widgets' characters
};

// The window's pages in their order. The few the window wires to its own actions are named here;
// everything else it asks through the page interface.
struct PageSet {
    PageSet(const PageContext& context, QWidget* parent);

    QList<widgets::WindowPage*> all;
    config::LineConfPage* lineConf = nullptr;
    text::TextPageView* text = nullptr;
    maintenance::UpdateSystemPage* systemUpdate = nullptr; // shown once an upgrade is started
    maintenance::OskaPage* oska = nullptr;                 // the service page, in factory mode
    timing::Do540Page* do540 = nullptr;                    // wired to the configuration exchange
};

} // namespace lumetra::app
