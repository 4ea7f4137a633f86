#pragma once

#include "devicefwd.h"

#include <QString>

namespace lumetra::text {

// Tells every display the brightness level it shows at (1..3, a percentage of the configuration
// each) and the scroll speed of its texts (1..9): a text line to the units' common address, empty
// for the level, the speed's digits for the speed, carrying the level and the text height.
class LevelSender {
public:
    static constexpr int Address = 17;
    static constexpr int TimeOut = 2000; // ms, 2000 more over the LAN
    static constexpr int Tries = 2;
    static constexpr int EveryUnit = 96;

    LevelSender(device::OperationGuard& guard, device::Prompter& prompter)
        : guard_(guard), prompter_(prompter)
    {
    }

    // False when another operation runs or the link cannot be opened (with its message).
    bool sendLevel(int brightness, int height);
    bool sendScrollSpeed(int speed, int brightness, int height);

private:
    // `done`: what the status bar says once it went.
    bool send(const char* text, int brightness, int height, const QString& done);

    device::OperationGuard& guard_;
    device::Prompter& prompter_;
};

} // namespace lumetra::text
