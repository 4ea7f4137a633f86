/*
 * Renders the SignState as console text. renderSign decodes the configuration and prints each
 * display in grid order with its cells. It then prints the timing result on the marked display,
 * the scrolling rows, the image memory's size and the running bank. Each cell goes through
 * shownText, which fills clock and sensor codes with live values and radar codes with their
 * preview, and otherwise converts from CP1252.
 */
#include "signview.h"

#include "cp1252.h"
#include "fieldformat.h"
#include "timingboard.h"

namespace lumetra::sim {

namespace {

QString cellText(const SignState& state, int line)
{
    // An unbound corner, such as one bound to -1, shows dashes. Any text is padded and cut to
    // exactly 8 characters, so the cells line up.
    if (line < 1 || line > 40)
        return QStringLiteral("   --   ");
    return shownText(state, state.lines.value(line)).leftJustified(8, QLatin1Char(' ')).left(8);
}

} // namespace

QString shownText(const SignState& state, const QByteArray& sent)
{
    // The fields the sign fills itself, from its own clock and sensors.
    if (sent.startsWith("\xA7O4"))
        return state.clock().toString(QStringLiteral("hh:mm:ss"));
    if (sent.startsWith("\xA7OB"))
        return state.clock().toString(QStringLiteral("dd/MM/yy"));
    // Only zero and above get a "+"; a negative number already carries its "-". So 21 gives "
    // +21°C" and -3 gives " -3°C".
    if (sent.startsWith("\xA7OE"))
        return QStringLiteral(" %1%2\u00B0C")
            .arg(state.temperature >= 0 ? QStringLiteral("+") : QString())
            .arg(state.temperature);
    if (sent.startsWith("\xA7OH"))
        return QStringLiteral(" RH%1%").arg(state.humidity);
    text::RadarSettings radar;
    if (text::DecodeRadarCode(sent, radar))
        return text::FormatRadarPreview(radar);
    return device::fromCp1252(sent);
}

QString renderSign(const SignState& state)
{
    const device::ConfigurationRecord layout = device::DecodeConfiguration(state.configuration);
    QString out = QStringLiteral("sign: %1 x %2 displays\n").arg(layout.Columns).arg(layout.Rows);
    // Capped at the record's entry count, so a layout claiming more cells than the record holds
    // never indexes past its slots.
    const int displays = qMin(layout.Columns * layout.Rows, device::ConfigurationRecord::Entries);
    for (int e = 0; e < displays; ++e) {
        // The guards only prevent a division by zero. Example: with 3 columns, entry 4 is row 2,
        // column 2.
        const int row = layout.Columns > 0 ? e / layout.Columns : 0;
        const int column = layout.Columns > 0 ? e % layout.Columns : 0;
        out += QStringLiteral("display %1 (row %2, column %3)%4\n")
                   .arg(e + 1)
                   .arg(row + 1)
                   .arg(column + 1)
                   .arg(layout.SlotDim[e] == 2 ? QStringLiteral(", double height") : QString());
        // A double-height display shows one cell, the line of its first corner.
        if (layout.SlotDim[e] == 2)
            out += QStringLiteral("  |%1|\n").arg(cellText(state, layout.SlotLine[0][e]));
        else
            out += QStringLiteral("  |%1|%2|\n  |%3|%4|\n")
                       .arg(cellText(state, layout.SlotLine[0][e]), cellText(state, layout.SlotLine[1][e]),
                            cellText(state, layout.SlotLine[2][e]), cellText(state, layout.SlotLine[3][e]));
    }
    // Printed only when the configuration marks a display for the timing device and a result is
    // held.
    if (const auto block = TimingBoard::markedBlock(layout); block && state.timingShown)
        out += QStringLiteral("timing on display %1: competitor %2 \"%3\", \"%4\"\n")
                   .arg(block->entry + 1)
                   .arg(state.timingShown->competitor)
                   .arg(device::fromCp1252(state.timingShown->name),
                        device::fromCp1252(state.timingShown->result));
    for (auto it = state.lines.cbegin(); it != state.lines.cend(); ++it) {
        // Keys from 128 up are the scrolling rows; a stored program puts row r at 128 + r.
        if (it.key() >= 128)
            out += QStringLiteral("row %1: \"%2\"\n").arg(it.key()).arg(device::fromCp1252(it.value()));
    }
    if (state.memoryAreas.contains(0))
        out += QStringLiteral("image memory: %1 bytes\n").arg(state.memoryAreas.value(0).size());
    out += state.runningBank > 0 ? QStringLiteral("running: bank %1\n").arg(state.runningBank)
                                 : QStringLiteral("running: no program\n");
    return out;
}

} // namespace lumetra::sim
