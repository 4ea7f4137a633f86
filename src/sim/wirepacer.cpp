/*
 * Paces bytes written to a simulated wire. Every byte gets a due time on the pacer's own
 * millisecond clock, and a 1 ms precise timer calls flush(). flush() passes every byte whose due
 * time has come to the writer in one batch. Bytes queued by later send() calls line up after those
 * still waiting, so they keep their order.
 */
#include "wirepacer.h"

namespace lumetra::sim {

WirePacer::WirePacer(Writer writer, QObject* parent) : QObject(parent), writer_(std::move(writer))
{
    // The clock starts with the pacer, so now() counts milliseconds since construction.
    clock_.start();
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    connect(&timer_, &QTimer::timeout, this, &WirePacer::flush);
}

void WirePacer::send(const QByteArray& bytes, double perByteMs, double notBefore)
{
    if (bytes.isEmpty())
        return;
    // Bytes are written at once only when nothing is queued; otherwise they would overtake bytes
    // still waiting.
    if (perByteMs <= 0 && notBefore <= now() && pending_.isEmpty()) {
        writer_(bytes);
        return;
    }
    // Bytes sent while others wait start after the last queued byte. Example: queue empty, now()
    // 10, notBefore 0, perByteMs 1.04: bytes are due at 11.04, 12.08 and so on.
    double due = qMax(notBefore, pending_.isEmpty() ? now() : lastDue_);
    for (char b : bytes) {
        due += perByteMs;
        pending_.append({due, b});
    }
    lastDue_ = due;
    if (!timer_.isActive())
        timer_.start();
    // Bytes that are already due leave now rather than a timer tick later.
    flush();
}

void WirePacer::clear()
{
    pending_.clear();
    timer_.stop();
}

void WirePacer::flush()
{
    const double t = now();
    QByteArray ready;
    while (!pending_.isEmpty() && pending_.first().due <= t)
        ready.append(pending_.takeFirst().byte);
    if (!ready.isEmpty())
        writer_(ready);
    // The timer runs only while bytes wait.
    if (pending_.isEmpty())
        timer_.stop();
}

} // namespace lumetra::sim
