#pragma once

#include <QString>

namespace lumetra::maintenance {

// Where the full identification shows itself: the System check page, its status label and its
// grid. Every duty does nothing unless a view takes it on.
class IdentificationView {
public:
    virtual ~IdentificationView() = default;
    virtual void showPage() {}                // bring the System check page forward
    virtual void setStatus(const QString&) {} // the status label ("Identification ...", then empty)
    virtual void refresh() {}                 // the grid or the labels changed
    virtual void setProgress(int) {}          // how far the scan is, 0..100
};

} // namespace lumetra::maintenance
