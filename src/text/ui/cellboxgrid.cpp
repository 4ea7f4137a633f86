/*
 * Builds a 10 by 6 grid of line edits on one canvas, two text rows and two box columns per display
 * slot, and maps each box to a page cell through cellOf. Typing writes into the cell after a
 * Windows-1252 round-trip check, and the event filter moves the focus between shown boxes and
 * clears field cells on printable keys, Delete or Backspace. layoutBoxes places, sizes and hides
 * the boxes from the layout's counts and each slot's Dim; refresh then writes cell texts, field
 * samples and styles into the visible ones. Sends, edits and field dialogs leave through signals,
 * and lastFocused_ remembers the last focused box.
 */
#include "cellboxgrid.h"

#include "clock.h"
#include "cp1252.h"
#include "fieldformat.h"
#include "operationguard.h"
#include "systemlayout.h"
#include "whilebusy.h"

#include <QAction>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolTip>
#include <QVBoxLayout>

namespace lumetra::text {

namespace {

// Pixel sizes: Gap separates the two boxes of one display, DisplayGap separates displays.
constexpr int BoxWidth = 104;
constexpr int BoxHeight = 30;
constexpr int Gap = 4;
constexpr int DisplayGap = 14;

QFont boxFont(int pointSize)
{
    QFont font(QStringLiteral("Monospace"));
    // The typewriter hint lets Qt fall back to a fixed-pitch font when no family of that name
    // exists.
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(pointSize);
    return font;
}

// Text the sign can show: every character must have a Windows-1252 byte.
bool showable(const QString& text)
{
    // A character without a Windows-1252 byte comes back changed from the round trip, so the
    // comparison fails.
    return device::fromCp1252(device::toCp1252(text)) == text;
}

} // namespace

CellBoxGrid::CellBoxGrid(TextPage& page, const config::SystemLayout& layout,
                         const device::OperationGuard& guard, const device::Clock& clock, QWidget* parent)
    : QGroupBox(QStringLiteral("Text"), parent), page_(page), layout_(layout), guard_(guard), clock_(clock)
{
    setObjectName(QStringLiteral("GBTesto"));
    canvas_ = new QWidget(this);
    // Three displays across, each two boxes and a gap wide, plus two DisplayGaps and 8:
    // 3*(2*104+4)+2*14+8 = 672; ten box heights and five DisplayGaps down: 10*30+5*14 = 370.
    canvas_->setMinimumSize(3 * (2 * BoxWidth + Gap) + 2 * DisplayGap + 8, 10 * BoxHeight + 5 * DisplayGap);
    for (int tr = 0; tr < TextRows; ++tr) {
        for (int col = 0; col < BoxColumns; ++col) {
            auto* box = new QLineEdit(canvas_);
            // Named ED plus tr*10+col: text row 3, box column 4 gives ED34.
            box->setObjectName(QStringLiteral("ED%1").arg(tr * 10 + col));
            // Eight characters per box; reaching eight in textEdited hands the focus on.
            box->setMaxLength(8);
            box->installEventFilter(this);
            box->setContextMenuPolicy(Qt::CustomContextMenu);
            // The action is disabled while the guard is busy; choosing it only emits
            // sendLineRequested for this box's cell.
            connect(box, &QLineEdit::customContextMenuRequested, this, [this, tr, col](const QPoint& at) {
                QMenu menu(boxes_[tr][col]);
                QAction* sendLine = menu.addAction(QStringLiteral("Send selected line"));
                sendLine->setObjectName(QStringLiteral("InviaLinea"));
                sendLine->setEnabled(!guard_.Busy());
                if (menu.exec(boxes_[tr][col]->mapToGlobal(at)) == sendLine)
                    emit sendLineRequested(cellOf(tr, col));
            });
            connect(box, &QLineEdit::textEdited, this, [this, tr, col](const QString& text) {
                TextCell& c = page_.cell(cellOf(tr, col));
                // Unshowable text puts the cell's stored text back into the box and shows a
                // tooltip under it; the cell stays unchanged.
                if (!showable(text)) {
                    boxes_[tr][col]->setText(c.Text);
                    QToolTip::showText(boxes_[tr][col]->mapToGlobal(QPoint(0, BoxHeight)),
                                       QStringLiteral("The sign cannot show that character."),
                                       boxes_[tr][col]);
                    return;
                }
                c.Text = text;
                // A full box moves the focus to the next shown box on the right, wrapping into the
                // next text row.
                if (text.size() == 8)
                    moveFocus(tr, col, 0, 1);
            });
            boxes_[tr][col] = box;
        }
    }
    (new QVBoxLayout(this))->addWidget(canvas_);
    // Typing goes on while an operation runs; a send it asks for waits for the operation's end.
    for (auto& row : boxes_)
        for (QLineEdit* box : row)
            widgets::declareWhileBusy(box, widgets::WhileBusy::Queued);
}

// The sample a field shows in its box.
QString CellBoxGrid::fieldSample(const TextCell& c) const
{
    // Time and date show the clock's current value, temperature and humidity fixed samples, a
    // radar its preview; the sample is never written into the cell.
    const QDateTime now = clock_.currentDateTime();
    switch (c.Type) {
    case FieldKind::Time:
        return now.toString(QStringLiteral("hh:mm:ss"));
    case FieldKind::Date:
        return now.toString(QStringLiteral("dd/MM/yy"));
    case FieldKind::Temperature:
        return QStringLiteral(" +24\u00B0C");
    case FieldKind::Humidity:
        return QStringLiteral(" RH99%");
    case FieldKind::Radar:
        return FormatRadarPreview({c.RadarDecimal != 0, c.RadarSpeedUnit, c.RadarAll, c.RadarText});
    default:
        return c.Text;
    }
}

CellRef CellBoxGrid::cellOf(int textRow, int column)
{
    // Two box columns per display column and two text rows per display row; the cell counts the
    // 2x2 block row by row. Example: text row 3, box column 4 gives column 2, row 1, cell 1*2+0 =
    // 2.
    return {column / 2, textRow / 2, (textRow % 2) * 2 + column % 2};
}

bool CellBoxGrid::boxShown(int textRow, int column) const
{
    const CellRef at = cellOf(textRow, column);
    // The display must lie within the layout's counts; a slot whose Dim is not 1 shows only cell
    // 0, which layoutBoxes may stretch over the block.
    return at.column < layout_.ColumnCount && at.row < layout_.RowCount &&
           (layout_.slot(at.column, at.row).Dim == 1 || at.cell == 0);
}

QLineEdit* CellBoxGrid::box(const CellRef& at) const
{
    // Inverse of cellOf: cell 3 of column 1, row 2 is text row 2*2+1 = 5, box column 2*1+1 = 3.
    return boxes_[2 * at.row + at.cell / 2][2 * at.column + at.cell % 2];
}

void CellBoxGrid::layoutBoxes()
{
    for (int tr = 0; tr < TextRows; ++tr) {
        for (int col = 0; col < BoxColumns; ++col) {
            QLineEdit* b = boxes_[tr][col];
            const CellRef at = cellOf(tr, col);
            const bool shown = boxShown(tr, col);
            b->setVisible(shown);
            if (!shown)
                continue;
            // Each display column moves x by 2*104+4+14 = 226 and the right box of a pair by 108;
            // each display row moves y by 2*30+4+14 = 78 and the lower text row by 34.
            const int x = at.column * (2 * BoxWidth + Gap + DisplayGap) + (col % 2) * (BoxWidth + Gap);
            const int y = at.row * (2 * BoxHeight + Gap + DisplayGap) + (tr % 2) * (BoxHeight + Gap);
            // A Dim of 2 gives one box spanning the whole 2x2 block in a 20-point font.
            const bool doubleHeight = layout_.slot(at.column, at.row).Dim == 2;
            b->setFont(boxFont(doubleHeight ? 20 : 11));
            if (doubleHeight)
                b->setGeometry(x, y, 2 * BoxWidth + Gap, 2 * BoxHeight + Gap);
            else
                b->setGeometry(x, y, BoxWidth, BoxHeight);
        }
    }
}

std::optional<CellRef> CellBoxGrid::focusedCell() const
{
    for (int tr = 0; tr < TextRows; ++tr)
        for (int col = 0; col < BoxColumns; ++col)
            if (boxes_[tr][col]->hasFocus())
                return cellOf(tr, col);
    return std::nullopt;
}

CellRef CellBoxGrid::currentCell() const
{
    // With no box focused, lastFocused_ answers, which is cell {0,0,0} until a box first takes the
    // focus.
    return focusedCell().value_or(lastFocused_);
}

// Steps until it reaches a shown box, skipping hidden ones; a column step wraps at the row ends
// into the neighbouring text row, a row step keeps the column. Example: Down from a double-height
// box at text row 0 skips hidden row 1 and lands on row 2.
void CellBoxGrid::moveFocus(int textRow, int column, int rowStep, int columnStep)
{
    int tr = textRow;
    int col = column;
    for (;;) {
        if (columnStep != 0) {
            col += columnStep;
            if (col >= BoxColumns) {
                col = 0;
                ++tr;
            }
            if (col < 0) {
                col = BoxColumns - 1;
                --tr;
            }
        }
        tr += rowStep;
        if (tr < 0 || tr >= TextRows)
            return; // the move stops at the first or last box
        if (boxShown(tr, col)) {
            boxes_[tr][col]->setFocus();
            return;
        }
        // With no step at all the position never changes, so one test is all it gets.
        if (rowStep == 0 && columnStep == 0)
            return;
    }
}

bool CellBoxGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Every box's focus is recorded, so currentCell still knows the box after the focus leaves the
    // grid.
    if (event->type() == QEvent::FocusIn) {
        for (int tr = 0; tr < TextRows; ++tr)
            for (int col = 0; col < BoxColumns; ++col)
                if (boxes_[tr][col] == watched)
                    lastFocused_ = cellOf(tr, col);
    }
    // Acts on currentCell rather than the watched object; returning true keeps the box from
    // handling the double click.
    if (event->type() == QEvent::MouseButtonDblClick && !guard_.Busy()) {
        // A double click on a counter, lap or radar cell opens its dialog again.
        const int kind = page_.cell(currentCell()).Type;
        if (kind == FieldKind::CountUp || kind == FieldKind::CountDown || kind == FieldKind::Lap ||
            kind == FieldKind::Radar) {
            emit fieldDialogRequested(kind);
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QGroupBox::eventFilter(watched, event);
    int tr = -1;
    int col = -1;
    // The outer loop ends once the watched box is found.
    for (int r = 0; r < TextRows && tr < 0; ++r)
        for (int c = 0; c < BoxColumns; ++c)
            if (boxes_[r][c] == watched) {
                tr = r;
                col = c;
            }
    if (tr < 0)
        return QGroupBox::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QLineEdit* b = boxes_[tr][col];
    TextCell& cell = page_.cell(cellOf(tr, col));
    // Releases only report edits: a key with text, Delete or Backspace emits edited, arrow keys do
    // not, and the release always passes on.
    if (event->type() == QEvent::KeyRelease) {
        const bool editing =
            !key->text().isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
        if (editing)
            emit edited();
        return false;
    }
    const bool removing = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
    // A field cell cannot be edited in place: a printable key, Delete or Backspace turns it into a
    // plain empty cell.
    if (cell.isField() && (removing || (!key->text().isEmpty() && key->text().at(0).isPrint()))) {
        cell.clear();
        b->clear();
        return true; // the key itself is discarded
    }
    switch (key->key()) {
    case Qt::Key_Down:
        moveFocus(tr, col, 1, 0);
        return true;
    case Qt::Key_Up:
        moveFocus(tr, col, -1, 0);
        return true;
    case Qt::Key_Right:
        // Right leaves the box only at the end of the text and Left only at its start; elsewhere
        // the line edit moves its cursor.
        if (b->cursorPosition() == b->text().size()) {
            moveFocus(tr, col, 0, 1);
            return true;
        }
        break;
    case Qt::Key_Left:
        if (b->cursorPosition() == 0) {
            moveFocus(tr, col, 0, -1);
            return true;
        }
        break;
    case Qt::Key_Backspace:
        // Backspace at the start with nothing selected moves back a box instead of deleting.
        if (b->cursorPosition() == 0 && !b->hasSelectedText()) {
            moveFocus(tr, col, 0, -1);
            return true;
        }
        break;
    default:
        break;
    }
    return QGroupBox::eventFilter(watched, event);
}

void CellBoxGrid::refresh(int blinkPhase)
{
    for (int tr = 0; tr < TextRows; ++tr) {
        for (int col = 0; col < BoxColumns; ++col) {
            QLineEdit* b = boxes_[tr][col];
            // isVisible is also false while the grid itself is hidden, so nothing is refreshed
            // then.
            if (!b->isVisible())
                continue;
            const CellRef at = cellOf(tr, col);
            const TextCell& c = page_.cell(at);
            // A CronoMark above 0 for the cell shows a fixed marker text and colours, whatever the
            // cell holds.
            const bool crono = layout_.slot(at.column, at.row).CronoMark[at.cell] > 0;
            const QString shown = crono ? QStringLiteral("DO540") : c.isField() ? fieldSample(c) : c.Text;
            // A focused plain box keeps what is being typed; field boxes are rewritten even when
            // focused, so time and date samples tick.
            if (b->text() != shown && !(b->hasFocus() && !c.isField()))
                b->setText(shown);
            QString style;
            if (crono)
                style = QStringLiteral("background: #000080; color: white;");
            else if (FieldKind::isCounter(c.Type))
                style = QStringLiteral("color: #008000; font-weight: bold;");
            else if (c.isField())
                style = QStringLiteral("color: #FF0000; font-weight: bold;");
            // Blink adds italic and underline while the phase is below 5 and drops them from 5 up,
            // so the box flickers with the phase.
            if (c.Blink)
                style += blinkPhase < 5 ? QStringLiteral("font-style: italic; text-decoration: underline;")
                                        : QString();
            // Set only on change, so an unchanged box is not restyled on every refresh.
            if (b->styleSheet() != style)
                b->setStyleSheet(style);
        }
    }
}

} // namespace lumetra::text
