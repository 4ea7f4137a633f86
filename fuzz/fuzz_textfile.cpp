// Fuzz target: a text page file from elsewhere, and the radar code inside it.

#include "fieldformat.h"
#include "systemlayout.h"
#include "textpage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumetra;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    text::TextPage page;
    page.loadFileData(bytes);
    config::SystemLayout layout;
    layout.SetColumnCount(3);
    layout.SetRowCount(3);
    page.toFileData(layout);
    text::RadarSettings radar;
    text::DecodeRadarCode(bytes, radar);
    return 0;
}
