/*
 * Draws the simulated sign's face from its state. render picks what shows: a playable program's
 * frame from ProgramPlayer, otherwise a test pattern, otherwise the text lines with the PC-written
 * image memory and step page over them. On top come the timing block and, for a bank that cannot
 * be played, a notice line. Each drawing call builds a Drawing, which sizes the graphics tools
 * from the stored configuration and gives them a clock that reads the state's time. nextChangeMs
 * follows the same choice as render, and picture turns the result into an LED-looking image at the
 * configured brightness.
 */
#include "signface.h"

#include "clock.h"
#include "configurationrecord.h"
#include "cp1252.h"
#include "ledlookimage.h"
#include "programplayer.h"
#include "signview.h"
#include "tgrafici.h"
#include "timingboard.h"

#include <optional>

namespace lumetra::sim {

namespace {

constexpr int ModuleWidth = 96;
constexpr int ModuleHeight = 16;
constexpr int FirstScrollLine = 128;
constexpr int ScrollRows = 10;
constexpr int ImageArea = 0;
constexpr int StepArea = 2;
constexpr int StepHeaderSize = 8;

// The sign's own clock, for the fields it fills itself.
class SignClock : public device::Clock {
public:
    explicit SignClock(const SignState* state) : state_(state) {}
    // Only the date and time come from the state; the monotonic reading is fixed at 0, and wait
    // and dispatch do nothing.
    qint64 now() const override { return 0; }
    QDateTime currentDateTime() const override
    {
        // Without a state, as when drawing the notice, the host's current time is used.
        return state_ ? state_->clock() : QDateTime::currentDateTime();
    }

protected:
    void wait(int) override {}
    void dispatch() override {}

private:
    const SignState* state_;
};

// The sign's drawing tools, set to the stored configuration's size.
struct Drawing {
    Drawing(const SignState* state, const ledfont::LedFont& font) : clock(state), grafici(QString(), clock)
    {
        grafici.setFont(font);
        if (state) {
            layout = device::DecodeConfiguration(state->configuration);
            // The configured size is bounded to 1–3 modules across and 1–5 down; without a state
            // the face is a single module.
            columns = qBound(1, layout.Columns, 3);
            rows = qBound(1, layout.Rows, 5);
        }
        grafici.ModulesAcross = columns;
        grafici.ModulesDown = rows;
    }
    SignClock clock;
    graphics::TGrafici grafici;
    device::ConfigurationRecord layout;
    int columns = 1;
    int rows = 1;
};

bool blinkedOff(const QMap<int, LineStyle>& styles, int line, qint64 phaseMs)
{
    // A blinking line is hidden whenever phase / BlinkHalfMs is odd, so it shows for one half
    // period and is hidden for the next, starting shown.
    return styles.value(line).blink && (phaseMs / SignFace::BlinkHalfMs) % 2 == 1;
}

// Text running from the right edge to the left over the band of `size` text rows from `top`,
// which it clears first.
void drawRunningText(QImage& bitmap, graphics::TGrafici& grafici, const QByteArray& text, int top, int size,
                     qint64 phaseMs)
{
    const int advance = ledfont::LedFont::GlyphWidth * size;
    const QRect band = QRect(0, top, bitmap.width(), graphics::TGrafici::RowHeight * size) & bitmap.rect();
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            bitmap.setPixel(x, y, grafici.BackgroundColor.rgb());
    // One pass spans the display width plus the text's width, so the text enters at the right edge
    // and leaves fully at the left before it starts again. It moves one pixel every ScrollStepMs.
    const qint64 travel = bitmap.width() + qint64(text.size()) * advance;
    // Example: a 96-pixel display and text 12 pixels wide give travel 108; after 100 steps the
    // text starts at x = -4, and after 108 steps it is back at 96.
    const qint64 left = bitmap.width() - (qMax<qint64>(0, phaseMs) / SignFace::ScrollStepMs) % travel;
    // Glyphs that have not yet reached the right edge stop the loop, and glyphs lying wholly left
    // of 0 are skipped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qint64 x = left + i * advance;
        if (x >= bitmap.width())
            break;
        if (x + advance > 0)
            grafici.DrawGlyph(bitmap, quint8(text[i]), size, top, int(x), grafici.BackgroundColor,
                              grafici.TextColor);
    }
}

// The picture of an image memory: rows of the display's width, one bit a pixel, most significant
// bit first, each row padded to 4 bytes, the top row first; a set bit is lit.
void drawImageMemory(QImage& bitmap, QByteArrayView memory)
{
    // Rows are padded to whole 32-bit words: a 96-pixel width gives 12 bytes a row, and a
    // 100-pixel width gives 16.
    const int stride = (bitmap.width() + 31) / 32 * 4;
    // A short memory fills only the rows it covers completely; lower rows keep what was drawn
    // before.
    const int rows = qMin<qsizetype>(bitmap.height(), memory.size() / stride);
    for (int y = 0; y < rows; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(memory.data()) + qsizetype(y) * stride;
        for (int x = 0; x < bitmap.width(); ++x)
            if (row[x / 8] & (0x80 >> (x % 8)))
                bitmap.setPixel(x, y, qRgb(0, 0, 0));
    }
}

// The page in the step memory: an image step's 8-byte header ('B', seconds, effect, speed,
// clear, pixel bytes + 8) and the rows of its picture as the image memory holds them.
QByteArrayView stepAreaRows(const QByteArray& memory)
{
    // A page that is not an image step gives no rows, so nothing is drawn from it.
    if (memory.size() <= StepHeaderSize || memory[0] != 'B')
        return {};
    // Bytes 6–7 hold the big-endian size including the 8-byte header. The picture length is
    // clamped to the bytes actually present.
    const int declared = (quint8(memory[6]) << 8 | quint8(memory[7])) - StepHeaderSize;
    return QByteArrayView(memory).sliced(
        StepHeaderSize, qBound(qsizetype(0), qsizetype(declared), memory.size() - StepHeaderSize));
}

} // namespace

QImage SignFace::blank(const SignState& state) const
{
    const Drawing drawing(&state, font_);
    QImage bitmap(drawing.grafici.displayWidth(), drawing.grafici.displayHeight(), QImage::Format_RGB32);
    bitmap.fill(drawing.grafici.BackgroundColor);
    return bitmap;
}

void SignFace::drawLines(QImage& bitmap, const SignState& state, const QMap<int, QByteArray>& lines,
                         const QMap<int, LineStyle>& styles, qint64 phaseMs) const
{
    Drawing drawing(&state, font_);
    graphics::TGrafici& grafici = drawing.grafici;
    const device::ConfigurationRecord& layout = drawing.layout;
    graphics::ModuleHeights heights{};
    // Displays are numbered along the rows, and no more than ConfigurationRecord::Entries of them
    // are used. Example: with 2 across, entry 3 is column 1, row 1.
    const int displays = qMin(drawing.columns * drawing.rows, device::ConfigurationRecord::Entries);
    for (int e = 0; e < displays; ++e) {
        const int column = e % drawing.columns;
        const int row = e / drawing.columns;
        // A big module (SlotDim 2) draws one cell, which EnlargeBigModules enlarges afterwards; a
        // normal module draws four cells, two on each text row.
        const bool big = layout.SlotDim[e] == 2;
        heights[column][row] = big ? 2 : 1;
        for (int cell = 0; cell < (big ? 1 : 4); ++cell) {
            const int line = layout.SlotLine[cell][e];
            if (!lines.contains(line) || blinkedOff(styles, line, phaseMs))
                continue;
            const QByteArray shown =
                device::toCp1252(shownText(state, lines.value(line))).left(graphics::TGrafici::FieldChars);
            // Cells 0 and 1 sit on the upper text row and cells 2 and 3 on the lower one; odd
            // cells sit one field width to the right.
            grafici.drawField(bitmap, column * ModuleWidth + (cell % 2) * graphics::TGrafici::FieldWidth,
                              row * ModuleHeight + (cell >= 2 ? graphics::TGrafici::RowHeight : 0), shown);
        }
    }
    grafici.ScrollRow = -1;
    grafici.EnlargeBigModules(bitmap, heights);

    // The scrolling rows run over the cells of their text rows, from the right edge to the left.
    for (int r = 0; r < ScrollRows; ++r) {
        const int line = FirstScrollLine + r;
        const QByteArray text = lines.value(line);
        // Scroll line r runs on text row r across the whole width, at height 1 or 2; rows that
        // start below the bitmap are skipped.
        if (text.isEmpty() || r * graphics::TGrafici::RowHeight >= bitmap.height() ||
            blinkedOff(styles, line, phaseMs))
            continue;
        drawRunningText(bitmap, grafici, text, r * graphics::TGrafici::RowHeight,
                        qBound(1, styles.value(line).height, 2), phaseMs);
    }
}

qint64 SignFace::linesNextChangeMs(const QMap<int, QByteArray>& lines, const QMap<int, LineStyle>& styles,
                                   qint64 phaseMs)
{
    // Any scrolling text moves every ScrollFrameMs, and this is returned before blinking is
    // considered. Otherwise the first blinking line that exists waits out its half period: 200 ms
    // into it gives BlinkHalfMs - 200.
    for (int row = 0; row < ScrollRows; ++row)
        if (!lines.value(FirstScrollLine + row).isEmpty())
            return ScrollFrameMs;
    for (auto it = styles.cbegin(); it != styles.cend(); ++it)
        if (it.value().blink && lines.contains(it.key()))
            return BlinkHalfMs - qMax<qint64>(0, phaseMs) % BlinkHalfMs;
    // -1 means nothing on the face changes with time.
    return -1;
}

bool SignFace::noticeRuns(const QByteArray& text, int width)
{
    // A notice wider than the display runs across it; a shorter one stands still at the left.
    return text.size() * ledfont::LedFont::GlyphWidth > width;
}

void SignFace::drawNotice(QImage& bitmap, const QByteArray& text, qint64 phaseMs) const
{
    Drawing drawing(nullptr, font_);
    graphics::TGrafici& grafici = drawing.grafici;
    if (noticeRuns(text, bitmap.width())) {
        drawRunningText(bitmap, grafici, text, 0, 1, phaseMs);
        return;
    }
    for (int y = 0; y < qMin(graphics::TGrafici::RowHeight, bitmap.height()); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixel(x, y, grafici.BackgroundColor.rgb());
    for (qsizetype i = 0; i < text.size(); ++i)
        grafici.DrawGlyph(bitmap, quint8(text[i]), 1, 0, int(i) * ledfont::LedFont::GlyphWidth,
                          grafici.BackgroundColor, grafici.TextColor);
}

void SignFace::drawTest(QImage& bitmap, const TestPattern& test) const
{
    constexpr QRgb Lit = qRgb(0, 0, 0);
    constexpr int ModuleWidth = 96;
    constexpr int ModuleHeight = 16;
    // Counts only the whole 96×16 modules that fit in the bitmap.
    const int across = bitmap.width() / ModuleWidth;
    const int down = bitmap.height() / ModuleHeight;
    for (int r = 0; r < down; ++r) {
        for (int c = 0; c < across; ++c) {
            const int left = c * ModuleWidth;
            const int top = r * ModuleHeight;
            // Test 1 numbers each module, test 2 lights it fully, and tests 3 and 4 light row or
            // column `value`, clamped into the module. Any other test leaves the bitmap untouched.
            switch (test.test) {
            case '1': {
                // The display's number, counted along the rows.
                const QByteArray number = QByteArray::number(r * across + c + 1);
                for (int i = 0; i < number.size(); ++i)
                    for (int y = 0; y < ledfont::LedFont::GlyphHeight; ++y)
                        for (int x = 0; x < ledfont::LedFont::GlyphWidth; ++x)
                            if (font_.pixel(quint8(number[i]), x, y))
                                bitmap.setPixel(left + 2 + i * ledfont::LedFont::GlyphWidth + x, top + 4 + y,
                                                Lit);
                break;
            }
            case '2':
                for (int y = 0; y < ModuleHeight; ++y)
                    for (int x = 0; x < ModuleWidth; ++x)
                        bitmap.setPixel(left + x, top + y, Lit);
                break;
            case '3':
                for (int x = 0; x < ModuleWidth; ++x)
                    bitmap.setPixel(left + x, top + qBound(0, test.value, ModuleHeight - 1), Lit);
                break;
            case '4':
                for (int y = 0; y < ModuleHeight; ++y)
                    bitmap.setPixel(left + qBound(0, test.value, ModuleWidth - 1), top + y, Lit);
                break;
            default:
                return;
            }
        }
    }
}

void SignFace::drawTiming(QImage& bitmap, const SignState& state) const
{
    if (!state.timingShown)
        return;
    Drawing drawing(&state, font_);
    // Without a block marked in the configuration, the timing result is not shown.
    const auto block = TimingBoard::markedBlock(drawing.layout);
    if (!block)
        return;
    graphics::TGrafici& grafici = drawing.grafici;
    const QRect area = block->pixels & bitmap.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            bitmap.setPixel(x, y, grafici.BackgroundColor.rgb());
    const int size = block->size;
    const int advance = ledfont::LedFont::GlyphWidth * size;
    const QByteArray rows[] = {state.timingShown->name, state.timingShown->result};
    for (int r = 0; r < 2; ++r) {
        const int top = area.top() + r * graphics::TGrafici::RowHeight * size;
        // The name and the result rows are each cut to the glyphs that fit the block's width; a
        // row that starts at or below the area's bottom is not drawn.
        const qsizetype fit = qMin<qsizetype>(rows[r].size(), area.width() / advance);
        for (qsizetype i = 0; i < fit && top < area.bottom(); ++i)
            grafici.DrawGlyph(bitmap, quint8(rows[r][i]), size, top, area.left() + int(i) * advance,
                              grafici.BackgroundColor, grafici.TextColor);
    }
}

QImage SignFace::render(const SignState& state, qint64 phaseMs) const
{
    std::optional<ProgramPlayer> player;
    // Any running bank builds a player. A playable program replaces everything else and gets only
    // the timing block drawn over it.
    if (state.runningBank != 0) {
        player.emplace(*this, state);
        if (player->plays()) {
            // Program time is counted from programStartMs on the same phase clock.
            QImage frame = player->frame(phaseMs - state.programStartMs);
            drawTiming(frame, state);
            return frame;
        }
    }
    QImage bitmap = blank(state);
    if (state.testShown.test != 0) {
        drawTest(bitmap, state.testShown);
        return bitmap;
    }
    drawLines(bitmap, state, state.lines, state.lineStyles, phaseMs);
    // What the PC writes to the image memories lies over the text: the picture, then the page.
    if (const QByteArray memory = state.memoryAreas.value(ImageArea); !memory.isEmpty())
        drawImageMemory(bitmap, memory);
    const QByteArray page = state.memoryAreas.value(StepArea);
    // The step page is drawn even when it is empty; stepAreaRows then gives no rows, so nothing
    // changes.
    drawImageMemory(bitmap, stepAreaRows(page));
    drawTiming(bitmap, state);
    // A program that cannot be played leaves the face as it was, with a line saying why.
    if (player)
        drawNotice(bitmap, player->notice(), phaseMs);
    return bitmap;
}

qint64 SignFace::nextChangeMs(const SignState& state, qint64 phaseMs) const
{
    if (state.runningBank != 0) {
        const ProgramPlayer player(*this, state);
        if (player.plays())
            return player.nextChangeMs(phaseMs - state.programStartMs);
        // A notice for a bank that cannot be played moves only when it is too wide to stand still;
        // otherwise the lines decide the next change.
        if (noticeRuns(player.notice(), blank(state).width()))
            return ScrollFrameMs;
    }
    return linesNextChangeMs(state.lines, state.lineStyles, phaseMs);
}

QImage SignFace::picture(const SignState& state, qint64 phaseMs) const
{
    // The level shows at the percentage the stored configuration gives it.
    const auto levels = device::DecodeConfiguration(state.configuration).Brightness;
    // brightnessLevel is bounded to 1–3 to choose one of the configured percentages, and the
    // percentage passed on is bounded to 5–100.
    const int percent = levels[qBound(1, state.brightnessLevel, 3) - 1];
    return graphics::ledLookImage(render(state, phaseMs), {}, {}, qBound(5, percent, 100) / 100.0);
}

} // namespace lumetra::sim
