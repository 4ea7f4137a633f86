#pragma once

#include <QString>
#include <QStringList>

namespace lumetra::maintenance {

// Where a system search shows how far it is: the Update System page's two labels and two progress
// bars, its three-line system report and its circular indicator. Every duty does nothing unless a
// view takes it on.
class SearchView {
public:
    virtual ~SearchView() = default;
    virtual void setUnitText(const QString&) {}    // the power boxes' label
    virtual void setUnitProgress(int) {}           // the power boxes' bar, 0..100
    virtual void setDisplayText(const QString&) {} // the displays' label
    virtual void setDisplayProgress(int) {}        // the displays' bar, 0..100
    virtual void setReport(const QStringList&) {}  // the system report, three lines (none when cleared)
    virtual void setSearching(bool) {}             // the indicator, labels and bars shown or hidden
    virtual void refresh() {}                      // let the window repaint
};

} // namespace lumetra::maintenance
