#pragma once

#include "searchview.h"
#include "updateprogress.h"

namespace lumetra::maintenance {

// How a system update ended.
enum class UpdateVerdict {
    Ended,      // it stopped before a verdict: the link failed or the operator stopped it
    Upgrade,    // nothing was updated: the operator declined, or no unit answered
    Updated,    // every unit answers with the firmware files' versions
    NotUpdated, // some kind still differs after the attempts
};

// Where a system update shows itself: the search's labels and bars, and besides them the report
// line, how far the writing is, the page's caption and colour for the verdict, and the run's own
// controls. Every duty does nothing unless a view takes it on.
class UpdateView : public SearchView {
public:
    virtual void showPage() {}                           // the page made visible and current
    virtual void setRunning(bool) {}                     // the progress indicator and the Stop button
    virtual void setReportLine(const QString&) {}        // what the run is doing, or its verdict
    virtual void setUpdateStatus(const UpdateStatus&) {} // the unit being written, progress, time left
    virtual void setVerdict(UpdateVerdict) {}            // the page's caption and its colour
    virtual void setVerdictDetail(const QString&) {}     // what is wrong, under a "! Not Updated"
};

} // namespace lumetra::maintenance
