#pragma once

class QCoreApplication;

namespace lumetra::device {

// Makes SIGINT and SIGTERM end the application's event loop, so that it shuts down through its
// destructors (links removed, child processes ended) instead of dying on the spot.
void quitOnSignals(QCoreApplication& app);

} // namespace lumetra::device
