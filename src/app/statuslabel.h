#pragma once

#include <QLabel>

#include <functional>

namespace lumetra::app {

// A panel of the status bar that reports clicks while it is enabled.
class StatusLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        if (onClick && isEnabled())
            onClick();
    }
};

} // namespace lumetra::app
