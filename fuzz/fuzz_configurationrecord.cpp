// Fuzz target: the configuration block a sign sends back, applied to the layout. Invariant: the
// layout it gives needs no further correction, and encoding it again decodes to the same layout.

#include "configurationexchange.h"
#include "configurationrecord.h"
#include "systemlayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumetra;
    const QByteArray block(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const device::ConfigurationRecord record = device::DecodeConfiguration(block);
    config::SystemLayout layout;
    config::ApplyConfigurationRecord(record, layout);
    if (!layout.sanitise().isEmpty())
        std::abort();
    config::SystemLayout again;
    config::ApplyConfigurationRecord(
        device::DecodeConfiguration(device::EncodeConfiguration(config::BuildConfigurationRecord(layout))),
        again);
    if (again.RowCount != layout.RowCount || again.ColumnCount != layout.ColumnCount)
        std::abort();
    for (int r = 0; r < layout.RowCount; ++r)
        for (int c = 0; c < layout.ColumnCount; ++c)
            if (again.slot(c, r).Dim != layout.slot(c, r).Dim ||
                again.slot(c, r).CellLine != layout.slot(c, r).CellLine)
                std::abort();
    return 0;
}
