#pragma once

#include "configurationrecord.h"
#include "devicefwd.h"

#include <functional>

namespace lumetra::config {

class SystemLayout;
class TGlobal;

// The layout as exchanged with the sign, and back.
device::ConfigurationRecord BuildConfigurationRecord(const SystemLayout& layout);
void ApplyConfigurationRecord(const device::ConfigurationRecord& record, SystemLayout& layout);

// Reading the sign's layout into the model and sending the model to the sign: the operations that
// put the program online.
class ConfigurationExchange {
public:
    ConfigurationExchange(device::OperationGuard& guard, SystemLayout& layout, device::WindowState& state,
                          device::Prompter& prompter, const TGlobal& global);

    // How a read ended; Refused: another operation was running, nothing was done.
    enum class ReadResult { Read, Refused, LinkFailed, UpgradeOffered, NotAnswering };
    // "Read": identifies the first power box, offers the system upgrade to an old one, otherwise
    // reads the layout, applies it and goes online.
    ReadResult LeggiConfigurazione();
    // How a send ended.
    enum class SendResult { Sent, Refused, RepeatedLines, UndefinedLines, LinkFailed, NotAnswering };
    // "Send": refuses repeated or undefined lines, otherwise sends the layout and goes online.
    SendResult InviaConfigurazione();

    // Whether the firmware files for an upgrade are all there; by default the three files of the
    // driver folder.
    std::function<bool()> firmwareFilesPresent;
    // Starts the whole-system update (the maintenance pages provide it).
    std::function<void()> startSystemUpdate;

private:
    ReadResult readOrOfferUpgrade(bool& upgrade);

    device::OperationGuard& guard_;
    SystemLayout& layout_;
    device::WindowState& state_;
    device::Prompter& prompter_;
    const TGlobal& global_;
};

} // namespace lumetra::config
