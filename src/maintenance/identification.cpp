/*
 * Runs the full unit scan under one guarded operation and records every reply twice: in the grid
 * the page draws, and in the ordered list of asked units. IdentificaExecute opens the operation.
 * scanUnits then clears the result, holds the units and asks the power boxes through
 * askPowerBoxes. How many of them answered sets how many displays it asks, and ListLedModules adds
 * each answering display's LED modules. Finally it releases everything. Progress goes 0, then 20,
 * then up to 100.
 */
#include "identification.h"

#include "connectionsettings.h"
#include "identificationview.h"
#include "operationguard.h"
#include "operationstart.h"
#include "tsa.h"

namespace lumetra::maintenance {

namespace {

IdentificationView& viewOr(IdentificationView* view)
{
    // One shared do-nothing view, whose default duties are all empty, so the code below can call
    // the view without checking for null.
    static IdentificationView none;
    return view != nullptr ? *view : none;
}

} // namespace

bool Identification::IdentificaExecute()
{
    IdentificationView& view = viewOr(view_);
    view.showPage();
    // scanUnits sets address -1, the time-out and two retries on the engine again itself, because
    // it also runs on links that other operations opened.
    device::DisplayOperation op(guard_, {-1, idTimeOut_, 2});
    if (!device::operationStarted(op, prompter_))
        return false;
    view.setStatus(QStringLiteral("Identification ..."));
    scanUnits(op.engine());
    view.setStatus(QString());
    return true;
}

int Identification::askPowerBoxes(device::TSA& sa)
{
    // The scan stops at the first power box that does not answer.
    int answered = 0;
    // Each box's reply is recorded before the next box is asked. If box 1 answers and box 2 is
    // silent, box 2 is still appended with an empty identity, the loop stops at k=3, and the
    // result is 1.
    for (int k = 1; k <= MaxPower; ++k) {
        if (k > 1 && result_.powerLabels[k - 2].isEmpty())
            break;
        sa.Address = powerBoxAddress(k);
        result_.powerLabels[k - 1] = sa.Identify();
        result_.units.append({UnitKind::PowerBox, powerBoxAddress(k), 0, result_.powerLabels[k - 1]});
        if (!result_.powerLabels[k - 1].isEmpty())
            ++answered;
    }
    // Goes back to the address the scan started from before scanUnits holds all units again.
    sa.Address = -1;
    return answered;
}

void Identification::scanUnits(device::TSA& sa)
{
    IdentificationView& view = viewOr(view_);
    sa.Address = -1;
    sa.TimeOut = device::AdjustTimeOut(sa.UseLan, idTimeOut_);
    sa.Retries = 2;
    result_.clear();
    view.refresh();
    view.setProgress(0);
    sa.HoldAll();
    const int powerBoxes = askPowerBoxes(sa);
    view.refresh();
    // The power boxes are the first fifth of the scan, the displays and their modules the rest.
    view.setProgress(20);
    sa.HoldAll();

    IdentificationGrid& grid = result_.grid;
    // With no power box answering, no display is asked and the loop below does not run, which also
    // keeps the division in the progress step from being by zero.
    const int asked = powerBoxes == 0 ? 0 : MaxDisplaysFor(powerBoxes);
    // Row 0 is the header, so displays start at row 1.
    int r = 1;
    for (int d = 1; d <= asked; ++d) {
        grid.setCell(IdentificationGrid::ColAddress, r, QString::number(d));
        const QString identity = sa.IdentifyAt(d);
        result_.units.append({UnitKind::Display, d, 0, identity});
        if (!identity.isEmpty()) {
            grid.setCell(IdentificationGrid::ColDisplay, r, identity);
            // The display's row plus its six module rows. If display 1 answers at row 1, its
            // modules fill rows 2..7 and display 2 goes to row 8; a silent display uses one row.
            r += ListLedModules(sa, d, r) + 1;
            result_.DisplayPresent[d] = true;
            // Set after ListLedModules, so module 1 counts as present even if it gave no reply.
            result_.LedPresent[d][1] = true;
        } else {
            grid.setCell(IdentificationGrid::ColDisplay, r, QStringLiteral("----"));
            r += 1;
        }
        view.refresh();
        // Integer arithmetic: with 4 displays asked, d=1 gives 40 and d=4 gives 100.
        view.setProgress(20 + 80 * d / asked);
    }
    view.refresh();
    sa.ReleaseAll();
    view.setProgress(100);
}

int Identification::ListLedModules(device::TSA& sa, int display, int row)
{
    IdentificationGrid& grid = result_.grid;
    // The grid starts with only InitialRows rows and setCell ignores rows past the end, so the
    // rows are added before they are written.
    grid.addRows(LedPerDisplay);
    for (int m = 1; m <= LedPerDisplay; ++m) {
        grid.setCell(IdentificationGrid::ColDisplay, row + m, QStringLiteral("%1.").arg(m), Qt::AlignRight);
        const QString identity = sa.IdentifyModule(display, m);
        grid.setCell(IdentificationGrid::ColLed, row + m, identity);
        result_.units.append({UnitKind::LedModule, display, m, identity});
        // Only addresses below AddressSlots have a slot in LedPresent; other modules still reach
        // the grid and units.
        if (display >= 0 && display < IdentificationResult::AddressSlots)
            result_.LedPresent[display][m] = !identity.isEmpty();
    }
    return LedPerDisplay;
}

} // namespace lumetra::maintenance
