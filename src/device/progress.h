#pragma once

namespace lumetra::device {

// Where long transfers report how far they are: the status-bar progress bar in the window, a bar on
// the terminal in the command-line tool.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void show() = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual int maximum() const = 0;
    virtual void setPosition(int position) = 0;
    virtual int position() const = 0;
    void advance() { setPosition(position() + 1); }
};

} // namespace lumetra::device
