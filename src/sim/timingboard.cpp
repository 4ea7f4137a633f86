/*
 * Works out where the timing device's result shows on the sign and keeps it in the sign state.
 * markedBlock takes the first display entry the configuration marks for timing and turns it into
 * the entries and pixel rectangle it covers, cut to the sign's size. take looks up the
 * competitor's name in the names area and stores name and result in timingShown. reaches uses the
 * same block to decide whether a later text line clears that result.
 */
#include "timingboard.h"

#include "cp1252.h"

namespace lumetra::sim {

namespace {

// Scrolling rows are line numbers 128 to 137, each 8 pixels high; reaches turns a row into its
// pixel top with these.
constexpr int FirstScrollLine = 128;
constexpr int ScrollRows = 10;
constexpr int TextRowHeight = 8;

QString displaysText(const TimingBlock& block)
{
    if (block.size == 1)
        return QStringLiteral("display %1").arg(block.entry + 1);
    return QStringLiteral("the 2 x 2 displays from display %1").arg(block.entry + 1);
}

} // namespace

std::optional<TimingBlock> TimingBoard::markedBlock(const device::ConfigurationRecord& layout)
{
    // The sign's size as its face draws it.
    const int columns = qBound(1, layout.Columns, 3);
    const int rows = qBound(1, layout.Rows, 5);
    // The cap keeps e below Entries while the slot arrays are indexed.
    const int displays = qMin(columns * rows, device::ConfigurationRecord::Entries);
    for (int e = 0; e < displays; ++e) {
        if (!layout.SlotCrono[e])
            continue;
        TimingBlock block;
        block.entry = e;
        block.size = layout.SlotHeight[e] == 2 ? 2 : 1;
        const int column = e % columns;
        const int row = e / columns;
        // Example: 3 columns, 2 rows, entry 2 at size 2 gives row 0, column 2, so entries 2 and 5.
        // Its pixels (192,0,192,32), cut to (0,0,288,32), become (192,0,96,32).
        for (int r = row; r < qMin(row + block.size, rows); ++r)
            for (int c = column; c < qMin(column + block.size, columns); ++c)
                block.entries.append(r * columns + c);
        block.pixels = QRect(column * ModuleWidth, row * ModuleHeight, block.size * ModuleWidth,
                             block.size * ModuleHeight) &
                       QRect(0, 0, columns * ModuleWidth, rows * ModuleHeight);
        return block;
    }
    return std::nullopt;
}

QByteArray TimingBoard::nameOf(const QByteArray& names, int competitor)
{
    if (competitor < 1)
        return {};
    // The product is computed in 64 bits; with 16-byte records, competitor 3 starts at byte 32.
    const qint64 start = qint64(competitor - 1) * SignState::NameRecordSize;
    if (start >= names.size())
        return {};
    QByteArray record = names.mid(start, SignState::NameRecordSize);
    if (const qsizetype zero = record.indexOf('\0'); zero >= 0)
        record.truncate(zero);
    return record.trimmed();
}

bool TimingBoard::take(const TimingLine& line, SignState& state, QString& note)
{
    const QString result = device::fromCp1252(line.result);
    const auto block = markedBlock(device::DecodeConfiguration(state.configuration));
    if (!block) {
        note = QStringLiteral(
                   "timing: competitor %1, result \"%2\": no display carries the timing mark, nothing shown")
                   .arg(line.competitor)
                   .arg(result);
        return false;
    }
    const QByteArray name = nameOf(state.memoryAreas.value(SignState::NamesArea), line.competitor);
    // The result is stored even when no name is found.
    state.timingShown = TimingShown{line.competitor, name, line.result};
    const QString who =
        name.isEmpty()
            ? QStringLiteral("competitor %1 (no name in memory area %2)")
                  .arg(line.competitor)
                  .arg(SignState::NamesArea)
            : QStringLiteral("competitor %1 \"%2\"").arg(line.competitor).arg(device::fromCp1252(name));
    note = QStringLiteral("timing: %1, result \"%2\" on %3").arg(who, result, displaysText(*block));
    return true;
}

bool TimingBoard::reaches(const SignState& state, int line, int height)
{
    if (!state.timingShown)
        return false;
    const device::ConfigurationRecord layout = device::DecodeConfiguration(state.configuration);
    const auto block = markedBlock(layout);
    if (!block)
        return false;
    if (line >= FirstScrollLine && line < FirstScrollLine + ScrollRows) {
        const int top = (line - FirstScrollLine) * TextRowHeight;
        return top <= block->pixels.bottom() &&
               top + qBound(1, height, 2) * TextRowHeight > block->pixels.top();
    }
    // Other lines match when any covered entry names them in its line cells. Only the first cell
    // is checked where SlotDim is 2, otherwise every corner.
    for (int e : block->entries)
        for (int cell = 0; cell < (layout.SlotDim[e] == 2 ? 1 : device::ConfigurationRecord::Corners); ++cell)
            if (layout.SlotLine[cell][e] == line)
                return true;
    return false;
}

} // namespace lumetra::sim
