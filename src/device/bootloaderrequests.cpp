#include "bootloaderrequests.h"

#include "valuecodec.h"

namespace lumetra::device::BootRequests {

BootRequest Wake()
{
    return {"UMERIX", {}, false};
}

BootRequest EraseSector(int sector)
{
    return {"#!" + PutNibbleDigits(static_cast<quint32>(sector), 4), {}, false};
}

BootRequest Write(quint32 address, QByteArrayView bytes)
{
    return {"#W",
            PutNibbleDigits(address, 6) + PutNibblePairs(bytes.first(qMin<qsizetype>(bytes.size(), 128))),
            true};
}

BootRequest Check(quint32 start, quint32 count, quint16 sum)
{
    return {"#?",
            PutNibbleDigits(start, 6) + PutNibbleDigits(count, 6) + PutNibblePairs(PutBigEndian(sum, 2)),
            true};
}

BootRequest ForModule(char module, const BootRequest& inner)
{
    QByteArray payload;
    payload.append('X').append(module).append('\x02').append(inner.payload);
    return {payload, inner.block, inner.withBlock};
}

BootRequest LedWake()
{
    return {QByteArray("X0\x08UGMX210"), {}, false};
}

BootRequest LedErase(char module)
{
    return ForModule(module, {"#!??????", {}, false});
}

} // namespace lumetra::device::BootRequests
