#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace lumetra::device {

// One request to a unit's boot loader: the payload, and for the framed-block form the data block.
struct BootRequest {
    QByteArray payload;
    QByteArray block;
    bool withBlock = false; // true: sent with a data block (frame A); false: frame B
};

// Builders of the boot-loader requests used by the firmware update. Every byte they produce is
// printable, so none of them ends a frame-A data block early.
namespace BootRequests {
// The wake request: the device model text, in a plain frame.
BootRequest wake();
// Erase one flash sector: "#!" and the sector as 4 nibble digits.
BootRequest eraseSector(int sector);
// Write: "#W" with the address as 6 nibble digits followed by up to 128 bytes as nibble pairs.
BootRequest Write(quint32 address, QByteArrayView bytes);
// Check: "#?" with the start address and the byte count as 6 nibble digits each and the 16-bit sum
// of the bytes written as two bytes turned into 4 nibble characters.
BootRequest check(quint32 start, quint32 count, quint16 sum);
// A request for an LED module, routed through its display: "X", the module character ('0' for all
// modules), 0x02, then the inner request.
BootRequest forModule(char module, const BootRequest& inner);
// The LED modules' wake request: "X", '0', 0x08, "UGMX210".
BootRequest ledWake();
// The LED modules' erase-everything request: "X", the module ('0' for all), 0x02, "#!??????".
BootRequest ledErase(char module = '0');
} // namespace BootRequests

} // namespace lumetra::device
