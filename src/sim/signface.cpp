#include "signface.h"

#include "clock.h"
#include "configurationrecord.h"
#include "cp1252.h"
#include "ledlookimage.h"
#include "signview.h"
#include "tgrafici.h"

namespace lumetra::sim {

namespace {

constexpr int ModuleWidth = 96;
constexpr int ModuleHeight = 16;
constexpr int FirstScrollLine = 128;
constexpr int ScrollRows = 10;

// The sign's own clock, for the fields it fills itself.
class SignClock : public device::Clock {
public:
    explicit SignClock(const SignState& state) : state_(state) {}
    qint64 now() const override { return 0; }
    QDateTime currentDateTime() const override { return state_.clock(); }

protected:
    void wait(int) override {}
    void dispatch() override {}

private:
    const SignState& state_;
};

bool BlinkedOff(const SignState& state, int line, qint64 phaseMs)
{
    return state.lineStyles.value(line).blink && (phaseMs / SignFace::BlinkHalfMs) % 2 == 1;
}

// The picture of the image memory: rows of the display's width, one bit a pixel, most
// significant bit first, each row padded to 4 bytes, the top row first; a set bit is lit.
void DrawImageMemory(QImage& bitmap, const QByteArray& memory)
{
    const int stride = (bitmap.width() + 31) / 32 * 4;
    const int rows = qMin<qsizetype>(bitmap.height(), memory.size() / stride);
    for (int y = 0; y < rows; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(memory.constData()) + qsizetype(y) * stride;
        for (int x = 0; x < bitmap.width(); ++x)
            if (row[x / 8] & (0x80 >> (x % 8)))
                bitmap.setPixel(x, y, qRgb(0, 0, 0));
    }
}

} // namespace

bool SignFace::animated(const SignState& state) const
{
    for (auto it = state.lineStyles.cbegin(); it != state.lineStyles.cend(); ++it)
        if (it.value().blink && state.lines.contains(it.key()))
            return true;
    for (int row = 0; row < ScrollRows; ++row)
        if (!state.lines.value(FirstScrollLine + row).isEmpty())
            return true;
    return false;
}

QImage SignFace::render(const SignState& state, qint64 phaseMs) const
{
    const device::ConfigurationRecord layout = device::DecodeConfiguration(state.configuration);
    const int columns = qBound(1, layout.Columns, 3);
    const int rows = qBound(1, layout.Rows, 5);
    const SignClock clock(state);
    graphics::TGrafici grafici(QString(), clock);
    grafici.setFont(font_);
    grafici.ModulesAcross = columns;
    grafici.ModulesDown = rows;
    QImage bitmap(grafici.displayWidth(), grafici.displayHeight(), QImage::Format_RGB32);
    bitmap.fill(grafici.BackgroundColor);

    graphics::ModuleHeights heights{};
    const int displays = qMin(columns * rows, device::ConfigurationRecord::Entries);
    for (int e = 0; e < displays; ++e) {
        const int column = e % columns;
        const int row = e / columns;
        const bool big = layout.SlotDim[e] == 2;
        heights[column][row] = big ? 2 : 1;
        for (int cell = 0; cell < (big ? 1 : 4); ++cell) {
            const int line = layout.SlotLine[cell][e];
            if (!state.lines.contains(line) || BlinkedOff(state, line, phaseMs))
                continue;
            const QByteArray shown = device::ToCp1252(ShownText(state, state.lines.value(line))).left(graphics::TGrafici::FieldChars);
            grafici.DrawField(bitmap, column * ModuleWidth + (cell % 2) * graphics::TGrafici::FieldWidth,
                              row * ModuleHeight + (cell >= 2 ? graphics::TGrafici::RowHeight : 0), shown);
        }
    }
    grafici.ScrollRow = -1;
    grafici.EnlargeBigModules(bitmap, heights);

    // The scrolling rows run over the cells of their text rows, from the right edge to the left.
    for (int r = 0; r < ScrollRows; ++r) {
        const int line = FirstScrollLine + r;
        const QByteArray text = state.lines.value(line);
        if (text.isEmpty() || r * graphics::TGrafici::RowHeight >= bitmap.height() || BlinkedOff(state, line, phaseMs))
            continue;
        const int size = qBound(1, state.lineStyles.value(line).height, 2);
        const int advance = graphics::LedFont::GlyphWidth * size;
        const int top = r * graphics::TGrafici::RowHeight;
        const QRect band(0, top, bitmap.width(), graphics::TGrafici::RowHeight * size);
        for (int y = band.top(); y <= qMin(band.bottom(), bitmap.height() - 1); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                bitmap.setPixel(x, y, grafici.BackgroundColor.rgb());
        const qint64 travel = bitmap.width() + qint64(text.size()) * advance;
        const qint64 left = bitmap.width() - (phaseMs / ScrollStepMs) % travel;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qint64 x = left + i * advance;
            if (x >= bitmap.width())
                break;
            if (x + advance > 0)
                grafici.DrawGlyph(bitmap, quint8(text[i]), size, top, int(x), grafici.BackgroundColor, grafici.TextColor);
        }
    }
    if (const QByteArray memory = state.memoryAreas.value(0); !memory.isEmpty())
        DrawImageMemory(bitmap, memory);
    return bitmap;
}

QImage SignFace::picture(const SignState& state, qint64 phaseMs) const
{
    return graphics::LedLookImage(render(state, phaseMs));
}

} // namespace lumetra::sim
