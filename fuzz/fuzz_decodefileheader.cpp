// Fuzz target: a bank header read from the display, and the configuration block and clock text
// that come from the units the same way.

#include "bankheader.h"
#include "clocktext.h"
#include "configurationrecord.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumetra::device;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    DecodeFileHeader(bytes);
    DecodeConfiguration(bytes);
    DecodeClockText(bytes);
    return 0;
}
