#pragma once

#include <QTimer>

#include <csignal>
#include <functional>

namespace lumetra::cli {

// Turns Ctrl+C into a request the running command sees at its next step: while it lives, SIGINT
// no longer ends the tool at once (which could leave units half written); the callback runs from the
// event loop instead, which every wait for the sign keeps turning. A second Ctrl+C ends the tool.
class InterruptWatch {
public:
    explicit InterruptWatch(std::function<void()> interrupted);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

private:
    static void handle(int);

    std::function<void()> interrupted_;
    QTimer poll_;
    void (*previous_)(int) = SIG_DFL;
};

} // namespace lumetra::cli
