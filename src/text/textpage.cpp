/*
 * Holds the text page's grid of cells and the scroll row, and turns them into and out of a
 * line-based file. Each non-empty cell is one "§L c_r_k=" line carrying StoredForm: an optional
 * blink code, then plain text, a radar code or a field code with counter parameters. The scroll
 * row is one "§S" or "§T" line numbered 128..137. loadFileData first normalises the bytes to
 * cp1252, then fills a fresh page line by line. It replaces this page only when it recognised at
 * least one line or the data is blank.
 */
#include "textpage.h"

#include "cp1252.h"
#include "fieldformat.h"
#include "pagelines.h"
#include "systemlayout.h"

#include <QStringDecoder>
#include <QTime>

#include <algorithm>

namespace lumetra::text {

namespace {

constexpr int CellWidth = 8;

QByteArray sectionCode(const char* code)
{
    // One section character followed by the code.
    return QByteArray(1, Section) + code;
}

// The codes a page is read for, made once: a page of megabytes has one on every line.
const QByteArray BlinkCode = sectionCode("B");
const QByteArray FieldCode = sectionCode("O");
const QByteArray DoubleHeightCode = sectionCode("H2");
const QByteArray ScrollTextCode = sectionCode("T");

// Whether a line's key is the section character followed by `code`.
bool keyIs(QByteArrayView key, char code)
{
    // Only the first two bytes are compared, so "§L3_1_2" matches 'L'.
    return key.size() >= 2 && key[0] == Section && key[1] == code;
}

QByteArray timeText(qint64 ms)
{
    const qint64 s = qAbs(ms) / 1000;
    // Hours wrap at 100 and the sign is dropped. Example: 3723000 ms gives "01:02:03".
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600 % 100, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

qint64 timeMs(const QByteArray& text)
{
    const QList<QByteArray> parts = text.trimmed().split(':');
    // Anything but exactly three parts reads as zero.
    if (parts.size() != 3)
        return 0;
    qint64 ms = 0;
    for (const QByteArray& part : parts)
        ms = ms * 60 + qBound(0, part.toInt(), 99);
    return ms * 1000;
}

// Whether the box of a cell is shown: x2 displays show only their upper-left box.
bool boxShown(const config::SystemLayout& layout, const CellRef& at)
{
    // Cells outside the layout are never shown. A slot whose Dim is not 1 shows only cell 0.
    return at.column < layout.ColumnCount && at.row < layout.RowCount &&
           (layout.slot(at.column, at.row).Dim == 1 || at.cell == 0);
}

} // namespace

void TextPage::ToggleField(const CellRef& at, int kind)
{
    TextCell& c = cell(at);
    // Choosing the kind a cell already has turns it back into plain text and clears its text.
    // Another kind keeps the text.
    if (c.Type == kind) {
        c.Type = FieldKind::Plain;
        c.Text.clear();
    } else {
        c.Type = kind;
    }
}

void TextPage::SetBlinkAll(bool on)
{
    for (auto& column : cells_)
        for (auto& row : column)
            for (TextCell& c : row)
                c.Blink = on;
}

void TextPage::clearCells()
{
    for (auto& column : cells_)
        for (auto& row : column)
            for (TextCell& c : row)
                c.clear();
}

bool TextPage::AlignRow(const config::SystemLayout& layout, int textRow, int mode)
{
    // Each slot row has two text rows: an even textRow uses cells 0 and 1, an odd one cells 2 and
    // 3. Example: textRow 3 is row 1, cells 2 and 3.
    const int row = textRow / 2;
    const int first = (textRow % 2) * 2;
    QList<CellRef> boxes;
    for (int c = 0; c < layout.ColumnCount; ++c) {
        for (int k = first; k < first + 2; ++k) {
            if (boxShown(layout, {c, row, k}))
                boxes.append({c, row, k});
        }
    }
    QString text;
    for (const CellRef& at : std::as_const(boxes)) {
        // A field anywhere in the row refuses the alignment before any cell is changed.
        if (cell(at).isField())
            return false;
        // Each box adds exactly 8 characters, so the text keeps its positions across box borders.
        text += cell(at).Text.leftJustified(CellWidth, QLatin1Char(' '), true);
    }
    const int width = static_cast<int>(boxes.size()) * CellWidth;
    const QString content = text.trimmed().left(width);
    const int room = width - static_cast<int>(content.size());
    // Mode 1 centres, mode 2 aligns right, anything else aligns left. Example: two boxes are 16
    // wide, and "HELLO" leaves 11, so centring puts 5 spaces before it.
    const int before = mode == 1 ? room / 2 : mode == 2 ? room : 0;
    const QString placed =
        (QString(before, QLatin1Char(' ')) + content).leftJustified(width, QLatin1Char(' '));
    for (int i = 0; i < boxes.size(); ++i) {
        QString part = placed.mid(i * CellWidth, CellWidth);
        // Trailing spaces are dropped from each box, while leading ones stay to keep the
        // placement.
        while (part.endsWith(QLatin1Char(' ')))
            part.chop(1);
        cell(boxes[i]).Text = part;
    }
    return true;
}

QByteArray TextPage::StoredForm(const TextCell& c)
{
    // An empty plain cell has no stored form, and toFileData skips it.
    if (!c.isField() && c.Text.isEmpty())
        return {};
    QByteArray stored = c.Blink ? sectionCode("B") : QByteArray();
    if (!c.isField())
        return stored + device::toCp1252(c.Text);
    // A radar cell stores only its radar code, after the optional blink code.
    if (c.Type == FieldKind::Radar)
        return stored + BuildRadarCode({c.RadarDecimal != 0, c.RadarSpeedUnit, c.RadarAll, c.RadarText});
    // The kind goes as one base-36 character. Example: CountUp (20) is stored as "K".
    stored += sectionCode("O") + FieldKind::codeCharacter(c.Type).toLatin1();
    if (!FieldKind::isCounter(c.Type))
        return stored;
    // The format is right-justified and cut to 8 characters, and the alignment always takes two
    // digits.
    stored += sectionCode("F") + device::toCp1252(c.CountFormat).rightJustified(CellWidth, ' ', true);
    stored += sectionCode("A") + QByteArray::number(c.CountParam).rightJustified(2, '0');
    // A lap cell stores its lap number as a plain integer. Other counters store start and stop as
    // hh:mm:ss and the stop flag as E1 or E0.
    if (c.Type == FieldKind::Lap)
        return stored + sectionCode("S") + QByteArray::number(c.CountStart);
    return stored + sectionCode("S") + timeText(c.CountStart) + sectionCode("T") + timeText(c.CountStop) +
           sectionCode(c.StopEnabled ? "E1" : "E0");
}

TextCell TextPage::fromStoredForm(const QByteArray& stored)
{
    TextCell c;
    QByteArray rest = stored;
    if (rest.startsWith(BlinkCode)) {
        c.Blink = true;
        // The blink code is the section character and 'B', two bytes.
        rest = rest.mid(2);
    }
    RadarSettings radar;
    // A radar code is tried before the field code, because it does not start with the field code.
    if (DecodeRadarCode(rest, radar)) {
        c.Type = FieldKind::Radar;
        c.RadarDecimal = radar.decimal ? 1 : 0;
        c.RadarSpeedUnit = radar.unit;
        c.RadarAll = radar.alignment;
        c.RadarText = radar.text;
        return c;
    }
    if (!rest.startsWith(FieldCode) || rest.size() < 3) {
        // Anything that is not a field code is plain text, of which only the first 8 bytes are
        // kept.
        c.Text = device::fromCp1252(QByteArrayView(rest).first(qMin<qsizetype>(rest.size(), CellWidth)));
        return c;
    }
    c.Type = FieldKind::fromCode(QLatin1Char(rest[2]));
    // A non-base-36 character gives Plain, so it lands here too. Radar and above only reach the
    // cell through the radar code.
    if (c.Type < 0 || c.Type >= FieldKind::Radar) {
        c.clear(); // an unknown field code: the cell stays plain and empty
        c.Blink = stored.startsWith(BlinkCode);
        return c;
    }
    // The counter parameters: "§F" + 8 characters, "§A", "§S", "§T", "§E" each up to the next "§".
    const QList<QByteArray> parts = rest.mid(3).split(Section);
    for (const QByteArray& part : parts) {
        if (part.isEmpty())
            continue;
        const QByteArray value = part.mid(1);
        switch (part[0]) {
        case 'F':
            c.CountFormat = device::fromCp1252(value).trimmed();
            break;
        case 'A':
            c.CountParam = qBound(0, value.toInt(), 2);
            break;
        case 'S':
            c.CountStart = c.Type == FieldKind::Lap
                               ? qBound(qint64{0}, qint64{value.toLongLong()}, qint64{99999999})
                               : timeMs(value);
            break;
        case 'T':
            c.CountStop = timeMs(value);
            break;
        case 'E':
            c.StopEnabled = value.startsWith('1');
            break;
        default:
            break;
        }
    }
    // A loaded counter starts at its start value, because CountValue is not stored.
    c.CountValue = c.CountStart;
    if (FieldKind::isCounter(c.Type))
        c.Text = counterText(c);
    return c;
}

QString TextPage::counterText(const TextCell& c)
{
    // A lap field shows CountStart; other counters show the running CountValue.
    if (c.Type == FieldKind::Lap)
        return FormatLap(c.CountStart, c.CountParam);
    return FormatCounter(c.CountValue, c.CountFormat, c.CountParam, c.Type == FieldKind::CountUpTenths);
}

QByteArray TextPage::toFileData(const config::SystemLayout& layout) const
{
    QByteArray data;
    // Only cells inside the layout are written, row by row. Every line ends with "\r\n".
    for (int r = 0; r < layout.RowCount; ++r) {
        for (int c = 0; c < layout.ColumnCount; ++c) {
            for (int k = 0; k < 4; ++k) {
                const QByteArray stored = StoredForm(cell({c, r, k}));
                if (!stored.isEmpty())
                    data += sectionCode("L") + QByteArray::number(c) + '_' + QByteArray::number(r) + '_' +
                            QByteArray::number(k) + '=' + stored + "\r\n";
            }
        }
    }
    const QByteArray height = sectionCode(scroll_.Height == 2 ? "H2" : "H1");
    const QByteArray text = device::toCp1252(scroll_.Text);
    // An enabled scroll row is keyed "§S", a disabled one with text "§T", and a disabled empty one
    // is left out. The line has no line end.
    if (scroll_.Enabled)
        data +=
            sectionCode("S") + QByteArray::number(scroll_.line()) + '=' + height + sectionCode("T") + text;
    else if (!scroll_.Text.isEmpty())
        data +=
            sectionCode("T") + QByteArray::number(scroll_.line()) + '=' + height + sectionCode("T") + text;
    return data;
}

QByteArray TextPage::asCp1252(const QByteArray& data, bool* replacedOut)
{
    bool ignored = false;
    // A null replacedOut writes to a local flag, so callers may omit it.
    bool& replaced = replacedOut ? *replacedOut : ignored;
    replaced = false;
    const bool ascii =
        std::all_of(data.begin(), data.end(), [](char b) { return static_cast<quint8>(b) < 0x80; });
    // Pure ASCII reads the same in both encodings and is returned untouched.
    if (ascii)
        return data;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(data);
    // Bytes that are not valid UTF-8 are taken to be cp1252 already and returned as they are.
    if (utf8.hasError())
        return data;
    QByteArray bytes = device::toCp1252(text);
    // Characters cp1252 cannot hold make the round trip differ, and that sets the flag.
    replaced = device::fromCp1252(bytes) != text;
    return bytes;
}

bool TextPage::keyNumbers(QByteArrayView numbers, int count, int* values)
{
    // Read in place: a page of megabytes has a key on every line.
    if (numbers.count('_') != count - 1)
        return false;
    for (int i = 0; i < count; ++i) {
        const qsizetype end = i + 1 < count ? numbers.indexOf('_') : numbers.size();
        bool ok = false;
        // An empty piece or a non-number fails the whole key.
        values[i] = numbers.first(end).toInt(&ok);
        if (!ok)
            return false;
        numbers = numbers.sliced(qMin(end + 1, numbers.size()));
    }
    return true;
}

bool TextPage::loadFileData(const QByteArray& raw, bool* replaced)
{
    bool lossy = false;
    const QByteArray data = asCp1252(raw, &lossy);
    if (replaced != nullptr)
        *replaced = lossy;
    // Lines are read into a fresh page, so a rejected file leaves this page untouched.
    TextPage read;
    bool found = false;
    forEachLine(data, [&](QByteArrayView line) {
        const qsizetype equals = line.indexOf('=');
        // A line without '=' is skipped.
        if (equals < 0)
            return;
        const QByteArrayView key = line.first(equals);
        const QByteArrayView value = line.sliced(equals + 1);
        if (keyIs(key, 'L')) {
            int n[3];
            if (!keyNumbers(key.sliced(2), 3, n))
                return;
            const int c = n[0];
            const int r = n[1];
            const int k = n[2];
            // Positions are checked against the page's fixed Columns and Rows, not the layout. A
            // later line for the same cell replaces an earlier one.
            if (c >= 0 && c < Columns && r >= 0 && r < Rows && k >= 0 && k < 4) {
                read.cell({c, r, k}) = fromStoredForm(value.toByteArray());
                found = true;
            }
        } else if (keyIs(key, 'S') || keyIs(key, 'T')) {
            bool ok = false;
            const int number = key.sliced(2).toInt(&ok);
            // Only scroll numbers 128..137 are accepted, and they become RowIndex 0..9.
            if (!ok || number < 128 || number > 137)
                return;
            ScrollRow& scroll = read.scroll_;
            scroll.Enabled = keyIs(key, 'S');
            scroll.RowIndex = number - 128;
            scroll.Height = value.startsWith(DoubleHeightCode) ? 2 : 1;
            const qsizetype text = value.indexOf(ScrollTextCode);
            // The text starts after the first "§T" in the value and is cut to MaxScrollText
            // characters.
            if (text >= 0)
                scroll.Text = device::fromCp1252(value.sliced(text + 2)).left(MaxScrollText);
            found = true;
        }
    });
    // Non-blank data with no recognised line is rejected. Blank data yields an empty page and
    // true.
    if (!found && !data.trimmed().isEmpty())
        return false;
    *this = read;
    return true;
}

} // namespace lumetra::text
