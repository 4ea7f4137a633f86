// Fuzz target: the wire decoder, over a whole stream, as the simulated sign and the decoder read it.

#include "framedecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumetra::device;
    const QByteArray stream(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (qsizetype at = 0; at < stream.size();) {
        const DecodedFrame f = decodeFrame(QByteArrayView(stream).sliced(at));
        if (f.kind == DecodedFrame::Kind::Incomplete)
            break;
        if (f.length <= 0 || at + f.length > stream.size())
            __builtin_trap();
        describeFrame(f);
        at += f.length;
    }
    return 0;
}
