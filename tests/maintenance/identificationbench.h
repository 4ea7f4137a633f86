#pragma once

#include "framedecoder.h"
#include "serialbench.h"

#include <QStringList>

namespace lumetra::testing {

// The serial bench with an installation of the given units, and the requests it was sent.
struct IdentificationBench : SerialBench {
    IdentificationBench(int powerBoxes, int displays, const QStringList& missing = {})
    {
        peer.units.powerBoxes = powerBoxes;
        peer.units.displays = displays;
        for (const QString& unit : missing)
            peer.units.missing.insert(unit);
    }

    // Every request written, as "address:payload": "17:I", "32:H", "32:H0", and "3:X2" for the
    // identify request to LED module 2 behind display 3.
    QStringList requests() const
    {
        QStringList out;
        for (const Written& w : serial.writes) {
            const device::DecodedFrame frame = device::decodeFrame(w.bytes);
            QString payload = QString::fromLatin1(frame.payload);
            if (frame.payload.startsWith('X') && frame.payload.size() > 1)
                payload = QStringLiteral("X%1").arg(static_cast<quint8>(frame.payload[1]) & 0x7F);
            out.append(QStringLiteral("%1:%2").arg(frame.address).arg(payload));
        }
        return out;
    }
    // The addresses asked with the display identify request, in order, each once.
    QList<int> displaysAsked() const
    {
        QList<int> out;
        for (const QString& r : requests()) {
            const int address = r.section(QLatin1Char(':'), 0, 0).toInt();
            if (r.endsWith(QLatin1String(":I")) && address >= 1 && address <= 10 && !out.contains(address))
                out.append(address);
        }
        return out;
    }
};

} // namespace lumetra::testing
