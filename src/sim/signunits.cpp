/*
 * Builds the starting configuration: it picks the columns, derives the rows and binds four
 * consecutive lines to each display. Example: 6 displays give 3 across, 2 down. 7 displays fit no
 * grid, giving 3 across, 3 down.
 */
#include "signunits.h"

#include "configurationrecord.h"

namespace lumetra::sim {

QByteArray SignUnits::defaultConfiguration() const
{
    device::ConfigurationRecord layout;
    const int shown = qMin(displays, 10);
    layout.Columns = columns;
    for (int across = 3; shown > 0 && layout.Columns == 0 && across >= 1; --across) {
        if (shown % across == 0 && shown / across <= 5)
            layout.Columns = across;
    }
    if (layout.Columns == 0)
        layout.Columns = qMin(shown, 3);
    layout.Rows = layout.Columns > 0 ? (shown + layout.Columns - 1) / layout.Columns : 0;
    for (int e = 0; e < shown; ++e) {
        for (int c = 0; c < device::ConfigurationRecord::Corners; ++c)
            layout.SlotLine[c][e] = 4 * e + c + 1 <= 40 ? 4 * e + c + 1 : -1;
    }
    return device::EncodeConfiguration(layout);
}

} // namespace lumetra::sim
