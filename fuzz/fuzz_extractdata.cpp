// Fuzz target: a display unit's reply, as read into the reply buffer.

#include "frames.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray out;
    for (int capacity : {0, 1, 128, 512})
        lumetra::device::ExtractData(reply, out, capacity);
    return 0;
}
