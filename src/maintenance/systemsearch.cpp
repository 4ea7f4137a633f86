/*
 * Runs the identification scan on a TSA engine, filling the SystemImage and three KindTally
 * objects while it pushes progress and the report to a SearchView. Power boxes are asked first, at
 * addresses 17..20, and how many answered limits how many displays are asked. Only a display that
 * answered has its six LED modules asked. The report is rewritten after each power box and each
 * display, so the view follows the scan as it goes.
 */
#include "systemsearch.h"

#include "connectionsettings.h"
#include "searchview.h"
#include "tsa.h"

namespace lumetra::maintenance {

namespace {

// Keeps the calls readable where no view is given.
SearchView& viewOr(SearchView* view)
{
    // When view_ is null this static default view takes the calls, so every step can call a view
    // without checking.
    static SearchView none;
    return view != nullptr ? *view : none;
}

} // namespace

void SystemSearch::writeReport(const KindTally& power, const KindTally& displays, const KindTally& leds)
{
    report_ = UpdateSystemReport(power.lowest(), power.count(), displays.lowest(), displays.count(),
                                 leds.lowest(), leds.count());
    viewOr(view_).setReport(report_);
}

SearchCounts SystemSearch::SearchSystem(device::TSA& sa)
{
    SearchView& view = viewOr(view_);
    report_.clear();
    view.setReport(report_);
    view.setUnitProgress(0);
    view.setDisplayProgress(0);
    image_ = {};
    KindTally power;
    KindTally displays;
    KindTally leds;

    sa.Address = -1;
    // The reply time-out starts from idTimeOut_ and goes through AdjustTimeOut with the engine's
    // UseLan flag.
    sa.TimeOut = device::AdjustTimeOut(sa.UseLan, idTimeOut_);
    sa.Retries = 2;
    sa.HoldAll();

    // Every power box is asked, also past one that does not answer.
    for (int k = 0; k < MaxPower; ++k) {
        view.setUnitText(QStringLiteral("Searching PowerBox ..."));
        // Progress goes 0, 25, 50, 75 across the four boxes and is set to 100 after the loop.
        view.setUnitProgress(k * 100 / MaxPower);
        sa.Address = powerBoxAddress(k + 1);
        image_.power[k] = sa.Identify();
        power.take(image_.power[k]);
        writeReport(power, displays, leds);
    }
    sa.Address = -1;
    view.setUnitText(QStringLiteral("PowerBox : %1").arg(power.count()));
    view.setUnitProgress(100);
    sa.HoldAll();

    // One power box answering gives min(4, 10) = 4 displays, three give min(12, 10) = 10, and none
    // gives 0, so no display is asked.
    const int asked = power.count() == 0 ? 0 : MaxDisplaysFor(power.count());
    for (int d = 1; d <= asked; ++d) {
        view.setDisplayText(QStringLiteral("Searching display ..."));
        // With 8 displays asked, display 1 shows 0 and display 8 shows 87.
        view.setDisplayProgress((d - 1) * 100 / asked);
        sa.Retries = 2;
        const QString text = sa.IdentifyAt(d);
        image_.displays[d - 1] = text;
        displays.take(text);
        if (!text.isEmpty()) {
            for (int m = 1; m <= LedPerDisplay; ++m) {
                sa.Retries = 2;
                image_.leds[d - 1][m - 1] = sa.IdentifyModule(d, m);
                leds.take(image_.leds[d - 1][m - 1]);
            }
        }
        writeReport(power, displays, leds);
    }

    view.setDisplayText(QStringLiteral("Display : %1").arg(displays.count()));
    view.setUnitProgress(0);
    view.setDisplayProgress(0);
    writeReport(power, displays, leds);
    view.refresh();
    sa.Retries = 2;
    sa.ReleaseAll();
    // The counts are kept in counts_ as well as returned, so counts() reads them after the search.
    counts_ = {power.count(), displays.count(), leds.count()};
    return counts_;
}

} // namespace lumetra::maintenance
