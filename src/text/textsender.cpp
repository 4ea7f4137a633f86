/*
 * Builds the bytes of each text cell and sends them, or the scrolling row, as text lines through
 * the TSA engine of the operation guard. Each public send except sendCounter wraps its work in
 * inOperation, which opens a DisplayOperation and runs the work only once operationStarted accepts
 * it, then reports the number of lines sent through the prompter. The line of a cell comes from
 * its layout slot, the blink flag from the cell, brightness and scroll speed from settings, and
 * the height from the page's scrolling row. sendCounter reuses an open link instead, checks the
 * online flag and reports nothing.
 */
#include "textsender.h"

#include "clock.h"
#include "cp1252.h"
#include "operationguard.h"
#include "operationstart.h"
#include "prompter.h"
#include "systemlayout.h"
#include "windowstate.h"

namespace lumetra::text {

namespace {

constexpr int TextTimeOut = 2000;
constexpr int CellAddress = 17;
constexpr int ScrollAddress = -1;
// Pause handed to clock_.sleep after each cell line and between the two scrolling-row lines.
constexpr int PauseMs = 10;
constexpr int ScrollStopLine = 144;
constexpr int ScrollSpeedLine = 96;

// Drops trailing spaces only, so left padding survives: "  12 " becomes "  12", and an all-space
// cell becomes empty, which sendCells uses to skip it.
QByteArray trimmedPayload(QByteArray bytes)
{
    while (bytes.endsWith(' '))
        bytes.chop(1);
    return bytes;
}

// What the status bar says once texts went.
QString linesSent(int lines)
{
    // One line reads in the singular; zero, as when sendCells skips every cell, reads "0 text
    // lines sent".
    return lines == 1 ? QStringLiteral("1 text line sent") : QStringLiteral("%1 text lines sent").arg(lines);
}

} // namespace

TextSender::TextSender(device::OperationGuard& guard, device::Clock& clock,
                       const config::SystemLayout& layout, TextPage& page, device::WindowState& state,
                       device::Prompter& prompter)
    : guard_(guard), clock_(clock), layout_(layout), page_(page), state_(state), prompter_(prompter)
{
}

QByteArray TextSender::CellPayload(const CellRef& at) const
{
    const TextCell& c = page_.cell(at);
    switch (c.Type) {
    case FieldKind::Time:
    case FieldKind::Date:
    case FieldKind::Temperature:
    case FieldKind::Humidity:
        // Fields are not sent as their sample text: a section character, 'O' and the kind's code
        // character, taken as Latin-1, go instead.
        return QByteArray(1, Section) + 'O' + FieldKind::codeCharacter(c.Type).toLatin1();
    case FieldKind::Radar:
        return TextPage::StoredForm(c);
    default:
        // Every other kind, counters and laps included, sends its Text as Windows-1252 bytes.
        return device::toCp1252(c.Text);
    }
}

template <class Work> bool TextSender::inOperation(int address, Work work)
{
    // The operation lives until the function returns, so every line the work sends falls inside
    // it; when operationStarted refuses it, the work never runs and false goes back.
    device::DisplayOperation op(guard_, {address, TextTimeOut, 2});
    if (!device::operationStarted(op, prompter_))
        return false;
    work();
    return true;
}

void TextSender::sendCell(const CellRef& at, bool trimmed)
{
    // Untrimmed for SendSelected and sendCounter, without trailing spaces for SendLine and
    // sendCells.
    const QByteArray payload = trimmed ? trimmedPayload(CellPayload(at)) : CellPayload(at);
    guard_.engine<device::TSA>().SendTextLine(payload, layout_.slot(at.column, at.row).CellLine[at.cell],
                                              page_.cell(at).Blink, settings.brightness,
                                              page_.scroll().Height);
}

bool TextSender::SendSelected(std::optional<CellRef> focused)
{
    // Checked first, so a busy guard gives neither a message nor an operation.
    if (guard_.Busy())
        return false;
    if (!focused) {
        prompter_.message(QStringLiteral("Select the text to send"));
        return false;
    }
    // A CellLine of -1 marks a cell with no configured line; the send is refused with a hint.
    if (layout_.slot(focused->column, focused->row).CellLine[focused->cell] == -1) {
        prompter_.message(QStringLiteral("There is no line. Set the number line in the page 'Line conf.'."));
        return false;
    }
    if (!inOperation(CellAddress, [&] { sendCell(*focused, false); }))
        return false;
    prompter_.notice(linesSent(1));
    return true;
}

bool TextSender::SendLine(const CellRef& at)
{
    // No busy or line check here: only inOperation can refuse.
    if (!inOperation(CellAddress, [&] { sendCell(at, true); }))
        return false;
    prompter_.notice(linesSent(1));
    return true;
}

bool TextSender::sendCells(bool nonEmptyOnly)
{
    int sent = 0;
    const bool went = inOperation(CellAddress, [&] {
        // Rows outer, columns inner, then the first usedCells() of the slot. Example: two columns,
        // one row, two cells each, sends (0,0,0), (0,0,1), (1,0,0), (1,0,1).
        for (int r = 0; r < layout_.RowCount; ++r) {
            for (int c = 0; c < layout_.ColumnCount; ++c) {
                for (int k = 0; k < layout_.slot(c, r).usedCells(); ++k) {
                    const CellRef at{c, r, k};
                    // Emptiness is judged after trimming, so an all-space cell is skipped too.
                    if (nonEmptyOnly && trimmedPayload(CellPayload(at)).isEmpty())
                        continue;
                    sendCell(at, true);
                    ++sent;
                    // The pause follows each sent line only; skipped cells cost no time.
                    clock_.sleep(PauseMs);
                }
            }
        }
    });
    // The count is shown only when the operation ran, and may be 0.
    if (went)
        prompter_.notice(linesSent(sent));
    return went;
}

bool TextSender::SendScrollRow(bool start)
{
    const ScrollRow& scroll = page_.scroll();
    device::TSA& sa = guard_.engine<device::TSA>();
    const bool went = inOperation(ScrollAddress, [&] {
        if (start)
            sa.SendTextLine(trimmedPayload(device::toCp1252(scroll.Text)), scroll.line(), false,
                            settings.brightness, scroll.Height);
        else
            sa.SendTextLine("12345678", ScrollStopLine, false, settings.brightness, scroll.Height);
        // Either way the speed follows after the pause as decimal digits on ScrollSpeedLine, so
        // stopping also resends it.
        clock_.sleep(PauseMs);
        sa.SendTextLine(QByteArray::number(settings.scrollSpeed), ScrollSpeedLine, false, settings.brightness,
                        scroll.Height);
    });
    if (went)
        prompter_.notice(start ? QStringLiteral("The scrolling row was sent")
                               : QStringLiteral("The scrolling row was stopped"));
    return went;
}

bool TextSender::sendCounter(const CellRef& at)
{
    // Offline, nothing is opened and false returns without a message.
    if (!state_.Online)
        return false;
    // LinkUse::Reuse with opened() replaces inOperation: operationStarted is not called, so a
    // counter tick prompts nothing.
    device::DisplayOperation op(guard_, {CellAddress, TextTimeOut, 2}, device::LinkUse::Reuse);
    if (!op.opened())
        return false;
    sendCell(at, false);
    return true;
}

} // namespace lumetra::text
