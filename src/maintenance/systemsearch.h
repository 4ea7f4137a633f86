#pragma once

#include "devicefwd.h"
#include "systemimage.h"
#include "systemreport.h"

#include <QStringList>

namespace lumetra::maintenance {

class SearchView;

// How many units of each kind a search found.
struct SearchCounts {
    int power = 0;
    int displays = 0;
    int leds = 0;
    bool operator==(const SearchCounts&) const = default;
};

// The system search: with every unit held, asks all four power boxes, then the displays the power
// boxes found can feed and the six LED modules behind each display that answered, and releases the
// units again. It keeps who answered and writes the system report. It runs on a link the caller's
// operation has opened; it sets the engine's address, time-out and tries itself.
class SystemSearch {
public:
    explicit SystemSearch(SearchView* view = nullptr) : view_(view) {}

    // The reply time-out of the identify requests (the operator may change it).
    void setIdTimeOut(int ms) { idTimeOut_ = ms; }
    int idTimeOut() const { return idTimeOut_; }

    SearchCounts SearchSystem(device::TSA& sa);

    const SystemImage& image() const { return image_; }
    SearchCounts counts() const { return counts_; }
    // The system report's three lines; empty before a search.
    QStringList report() const { return report_; }

private:
    void writeReport(const KindTally& power, const KindTally& displays, const KindTally& leds);

    SearchView* view_;
    int idTimeOut_ = IdTimeOut;
    SystemImage image_;
    SearchCounts counts_;
    QStringList report_;
};

} // namespace lumetra::maintenance
