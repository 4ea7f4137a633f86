// Fuzz target: a ".vis" configuration file from elsewhere, through the INI reader. Invariant: a
// layout read from any bytes, written and read again, is the same layout, with nothing left to
// correct.

#include "inifile.h"
#include "systemlayout.h"
#include "visfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumetra::config;
    IniFile ini;
    ini.loadData(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!VisFile::isConfiguration(ini))
        return 0;
    SystemLayout first;
    VisFile::read(ini, first);
    IniFile written;
    VisFile::write(written, first);
    IniFile again;
    again.loadData(written.toData());
    SystemLayout second;
    const QStringList problems = VisFile::read(again, second);
    bool same = problems.isEmpty() && second.RowCount == first.RowCount &&
                second.ColumnCount == first.ColumnCount && second.VerticalMode == first.VerticalMode &&
                second.CronoMode == first.CronoMode && second.BrightnessLevel == first.BrightnessLevel;
    for (int r = 0; r < first.RowCount && same; ++r) {
        for (int c = 0; c < first.ColumnCount && same; ++c) {
            const DisplaySlot& a = first.slot(c, r);
            const DisplaySlot& b = second.slot(c, r);
            same = a.Dim == b.Dim && a.CellLine == b.CellLine;
        }
    }
    if (!same)
        std::abort();
    return 0;
}
