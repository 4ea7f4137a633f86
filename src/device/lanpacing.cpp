#include "lanpacing.h"

#include "clock.h"
#include "link.h"

#include <cmath>

namespace lumetra::device {

namespace {

// Serial lines keep their baud rate within a few per cent; count bytes as taking that much longer.
constexpr double LineMargin = 1.03;
// How much later than its neighbour a piece may reach the adapter over a local network.
constexpr double NetworkJitterMs = 25;

} // namespace

double adapterByteMs(quint32 baud)
{
    return 10000.0 / qMax<quint32>(baud, 1) * LineMargin;
}

int adapterRoom(quint32 baud, int adapterBuffer)
{
    const int buffer = qMax(1, adapterBuffer);
    const int jitter = static_cast<int>(std::ceil(NetworkJitterMs / adapterByteMs(baud)));
    return buffer - qMin(jitter, buffer / 4);
}

bool writePacedByWire(LanLink& link, Clock& clock, QByteArrayView bytes, quint32 baud, int adapterBuffer)
{
    const double byteMs = adapterByteMs(baud);
    const qsizetype buffer = adapterRoom(baud, adapterBuffer);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const double now = static_cast<double>(clock.now());
        const double held = qMax(0.0, link.adapterEmptyAt - now) / byteMs;
        const qsizetype piece = qMin(bytes.size() - done, buffer);
        const double missing = held + static_cast<double>(piece) - static_cast<double>(buffer);
        if (missing > 0) {
            clock.sleep(qMax(1, static_cast<int>(std::ceil(missing * byteMs))));
            continue;
        }
        if (!link.write(bytes.sliced(done, piece)))
            return false;
        link.adapterEmptyAt = qMax(link.adapterEmptyAt, now) + static_cast<double>(piece) * byteMs;
        done += piece;
    }
    return true;
}

} // namespace lumetra::device
