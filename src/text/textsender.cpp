#include "textsender.h"

#include "clock.h"
#include "cp1252.h"
#include "linkbracket.h"
#include "prompter.h"
#include "systemlayout.h"
#include "windowstate.h"

namespace lumetra::text {

namespace {

constexpr int TextTimeOut = 2000;
constexpr int CellAddress = 17;
constexpr int ScrollAddress = -1;
constexpr int PauseMs = 10;
constexpr int ScrollStopLine = 144;
constexpr int ScrollSpeedLine = 96;

QByteArray Trimmed(QByteArray bytes)
{
    while (bytes.endsWith(' '))
        bytes.chop(1);
    return bytes;
}

} // namespace

TextSender::TextSender(device::TSA& sa, device::Clock& clock, const config::SystemLayout& layout, TextPage& page,
                       config::WindowState& state, config::Prompter& prompter)
    : sa_(sa), clock_(clock), layout_(layout), page_(page), state_(state), prompter_(prompter)
{
}

QByteArray TextSender::CellPayload(const CellRef& at) const
{
    const TextCell& c = page_.cell(at);
    switch (c.Type) {
    case FieldKind::Time:
    case FieldKind::Date:
    case FieldKind::Temperature:
    case FieldKind::Humidity: return QByteArray(1, Section) + 'O' + FieldKind::CodeCharacter(c.Type).toLatin1();
    case FieldKind::Radar: return TextPage::StoredForm(c);
    default: return device::ToCp1252(c.Text);
    }
}

template <class Work>
bool TextSender::inBracket(int address, Work work)
{
    // Busy from before the link opens: timers run while the link waits, and must leave it alone.
    state_.Busy = true;
    device::LinkBracket<device::TSA> link(sa_, {address, TextTimeOut, 2}, state_.ClockReading);
    const bool opened = link.opened();
    if (opened)
        work();
    else
        prompter_.message(link.failureMessage());
    state_.Busy = false;
    return opened;
}

void TextSender::sendCell(const CellRef& at, bool trimmed)
{
    const QByteArray payload = trimmed ? Trimmed(CellPayload(at)) : CellPayload(at);
    sa_.SendTextLine(payload, layout_.slot(at.column, at.row).CellLine[at.cell], page_.cell(at).Blink,
                     settings.brightness, page_.scroll().Height);
}

bool TextSender::SendSelected(std::optional<CellRef> focused)
{
    if (state_.Busy)
        return false;
    if (!focused) {
        prompter_.message(QStringLiteral("Select the text to send"));
        return false;
    }
    if (layout_.slot(focused->column, focused->row).CellLine[focused->cell] == -1) {
        prompter_.message(QStringLiteral("There is no line. Set the number line in the page 'Line conf.'."));
        return false;
    }
    return inBracket(CellAddress, [&] { sendCell(*focused, false); });
}

bool TextSender::SendLine(const CellRef& at)
{
    return inBracket(CellAddress, [&] { sendCell(at, true); });
}

bool TextSender::SendCells(bool nonEmptyOnly)
{
    return inBracket(CellAddress, [&] {
        for (int r = 0; r < layout_.RowCount; ++r) {
            for (int c = 0; c < layout_.ColumnCount; ++c) {
                for (int k = 0; k < layout_.slot(c, r).usedCells(); ++k) {
                    const CellRef at{c, r, k};
                    if (nonEmptyOnly && Trimmed(CellPayload(at)).isEmpty())
                        continue;
                    sendCell(at, true);
                    clock_.sleep(PauseMs);
                }
            }
        }
    });
}

bool TextSender::SendScrollRow(bool start)
{
    const ScrollRow& scroll = page_.scroll();
    return inBracket(ScrollAddress, [&] {
        if (start)
            sa_.SendTextLine(Trimmed(device::ToCp1252(scroll.Text)), scroll.line(), false, settings.brightness, scroll.Height);
        else
            sa_.SendTextLine("12345678", ScrollStopLine, false, settings.brightness, scroll.Height);
        clock_.sleep(PauseMs);
        sa_.SendTextLine(QByteArray::number(settings.scrollSpeed), ScrollSpeedLine, false, settings.brightness, scroll.Height);
    });
}

} // namespace lumetra::text
