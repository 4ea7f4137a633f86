// Fuzz target: a text page from elsewhere rendered into the display's bitmap, with the enlarging
// of double-height modules. The bitmap is always the display's size.

#include "clock.h"
#include "ledfont.h"
#include "tgrafici.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class FixedClock : public lumetra::device::Clock {
public:
    qint64 now() const override { return 0; }
    QDateTime currentDateTime() const override { return {QDate(2026, 12, 13), QTime(23, 59, 58)}; }

protected:
    void wait(int) override {}
    void dispatch() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumetra::graphics;
    if (size == 0)
        return 0;
    static const FixedClock clock;
    // Every glyph lit in some pattern, so that every drawing path runs.
    static const lumetra::ledfont::LedFont font(QByteArray(lumetra::ledfont::LedFont::FileSize, '\x2A'));
    TGrafici grafici(QString(), clock);
    grafici.setFont(font);
    grafici.ModulesAcross = 1 + data[0] % 3;
    grafici.ModulesDown = 1 + (data[0] / 3) % 5;
    const QByteArray page(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QImage bitmap;
    grafici.renderTextPageData(bitmap, page);
    ModuleHeights heights{};
    for (auto& column : heights)
        column.fill(data[0] & 0x80 ? 2 : 1);
    grafici.EnlargeBigModules(bitmap, heights);
    if (bitmap.width() != grafici.displayWidth() || bitmap.height() != grafici.displayHeight())
        std::abort();
    return 0;
}
