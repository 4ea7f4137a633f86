/*
 * Builds each boot-loader request as a payload, an optional data block and the frame form. Write
 * and check put their operands in the block and send it in frame A; the other requests have only a
 * payload and go in frame B.
 */
#include "bootloaderrequests.h"

#include "valuecodec.h"

namespace lumetra::device::BootRequests {

BootRequest wake()
{
    return {"UMERIX", {}, false};
}

BootRequest eraseSector(int sector)
{
    return {"#!" + PutNibbleDigits(static_cast<quint32>(sector), 4), {}, false};
}

BootRequest Write(quint32 address, QByteArrayView bytes)
{
    // Bytes past the first 128 are dropped, so the caller must split larger data and advance the
    // address itself.
    return {"#W",
            PutNibbleDigits(address, 6) + PutNibblePairs(bytes.first(qMin<qsizetype>(bytes.size(), 128))),
            true};
}

BootRequest check(quint32 start, quint32 count, quint16 sum)
{
    return {"#?",
            PutNibbleDigits(start, 6) + PutNibbleDigits(count, 6) + PutNibblePairs(PutBigEndian(sum, 2)),
            true};
}

BootRequest forModule(char module, const BootRequest& inner)
{
    QByteArray payload;
    // Only the payload gets the prefix; the inner request's block and frame form are kept.
    payload.append('X').append(module).append('\x02').append(inner.payload);
    return {payload, inner.block, inner.withBlock};
}

BootRequest ledWake()
{
    return {QByteArray("X0\x08UGMX210"), {}, false};
}

BootRequest ledErase(char module)
{
    return forModule(module, {"#!??????", {}, false});
}

} // namespace lumetra::device::BootRequests
