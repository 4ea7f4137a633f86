// Fuzz target: a memory-bank reply.

#include "frames.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumetra::device;
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray out;
    // A reply that unpackBankReply accepts must give between one and BankDataCapacity bytes; a
    // refused reply is not checked any further.
    if (unpackBankReply(reply, bankReplyHeader(), out) && (out.isEmpty() || out.size() > BankDataCapacity))
        __builtin_trap();
    return 0;
}
