#include "pageset.h"

#include "diagnosticpage.h"
#include "do540page.h"
#include "firmwarefiles.h"
#include "imagepage.h"
#include "lineconfpage.h"
#include "memorypage.h"
#include "oskapage.h"
#include "programpaths.h"
#include "programspage.h"
#include "systemcheckpage.h"
#include "systemlayout.h"
#include "textpageview.h"
#include "tglobal.h"
#include "tgrafici.h"
#include "updatesystempage.h"
#include "versioncheck.h"

namespace lumetra::app {

PageSet::PageSet(const PageContext& c, QWidget* parent)
{
    lineConf = new config::LineConfPage(c.layout, c.font, parent);
    text = new text::TextPageView(c.layout, c.state, c.guard, c.clock, c.prompter, c.font, parent);
    // Text pages are kept per sign size, beside the image pages.
    text->textFolder = [&layout = c.layout, &grafici = c.grafici] {
        grafici.setGeometry(layout);
        return grafici.ImagesFolder();
    };
    // The program files, shared by the page that edits them and the page that sends them.
    auto* programPaths = new programs::ProgramPaths(parent);
    auto* programsPage = new programs::ProgramsPage(c.layout, c.state, c.guard, c.clock, c.prompter,
                                                    c.grafici, *programPaths, parent);
    auto* memoryPage =
        new programs::MemoryPage(c.layout, c.state, c.guard, c.prompter, c.grafici, *programPaths, parent);
    // Steps are shown and programs run at the brightness of the text page's slider.
    programsPage->brightness = memoryPage->brightness = [text = text] { return text->brightness(); };
    systemUpdate = new maintenance::UpdateSystemPage(c.guard, c.clock, c.prompter, c.global, parent);
    auto* systemCheck = new maintenance::SystemCheckPage(c.guard, c.clock, c.prompter, c.global, parent);
    oska = new maintenance::OskaPage(c.state, c.guard, c.clock, c.prompter, parent);
    oska->eraseAllBanks = [memoryPage] { memoryPage->CancAllBanksExecute(); };
    oska->brightness = [text = text] { return text->brightness(); };
    // One identification time-out for both pages that identify the units.
    oska->idTimeOut = [systemCheck] { return systemCheck->identification().idTimeOut(); };
    oska->setIdTimeOut = [systemCheck, update = systemUpdate](int ms) {
        systemCheck->setIdTimeOut(ms);
        update->setIdTimeOut(ms);
    };
    do540 = new timing::Do540Page(c.layout, c.guard, c.clock, c.prompter, c.font, parent);
    do540->brightness = [text = text] { return text->brightness(); };
    all = {
        lineConf,
        do540,
        new maintenance::DiagnosticPage(c.layout, c.guard, c.clock, c.prompter, c.font, parent),
        text,
        new graphics::ImagePage(c.layout, c.guard, c.prompter, c.grafici, parent),
        programsPage,
        memoryPage,
        systemUpdate,
        systemCheck,
        oska,
    };
}

} // namespace lumetra::app
