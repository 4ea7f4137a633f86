#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace lumetra::widgets {

// The hourglass while a page works on files, restored however the work ends.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace lumetra::widgets
