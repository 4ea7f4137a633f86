#pragma once

#include <QByteArrayView>

namespace lumetra::device {

// What the status request reports of the power box that holds the sensors.
struct StatusRecord {
    int Temperature = 0;
    bool FlashError = false;
    bool SensorError = false;

    // From the reply data: byte 1 carries the error flags, byte 2 the temperature ('H' is 0 degrees).
    static StatusRecord fromReplyData(QByteArrayView data)
    {
        const auto at = [&](int i) { return i < data.size() ? static_cast<unsigned char>(data[i]) : 0; };
        StatusRecord s;
        s.Temperature = at(2) - 0x48;
        s.FlashError = (at(1) & 0x01) != 0;
        s.SensorError = (at(1) & 0x02) != 0;
        return s;
    }
};

} // namespace lumetra::device
