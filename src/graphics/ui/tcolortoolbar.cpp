/*
 * Draws a palette widget: colors_ is laid out as square cells that follow direction_ and wrap by
 * the room the widget actually has. perLine, cellRect and cellAt turn indexes into rectangles and
 * points back into indexes; the size hints use lines_ only to ask for room. Presses go through
 * pick, which sets the editor's fore or back colour when an editor is set and always emits
 * colorPicked. Every setter calls updateGeometry and update so layout and painting follow.
 * Palettes are saved and loaded as "#rrggbb" lines, through QIODevice streams or the user file
 * helpers.
 */
#include "tcolortoolbar.h"

#include "timageeditor.h"
#include "userfile.h"

#include <QBuffer>
#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QTextStream>

#include <algorithm>

namespace lumetra::graphics {

namespace {

bool Vertical(ColorDirection direction)
{
    return direction == cdUpToDown || direction == cdDownToUp;
}

QList<QColor> greyScale(int steps)
{
    QList<QColor> greys;
    for (int k = 0; k < steps; ++k) {
        // Spreads the greys evenly from 0 to 255 and needs at least two steps. For example, 8
        // steps give 0, 36, 72, 109, 145, 182, 218, 255.
        const int level = k * 255 / (steps - 1);
        greys.append(QColor(level, level, level));
    }
    return greys;
}

} // namespace

TColorToolbar::TColorToolbar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ColorToolbar"));
    // A new bar starts with the VGA preset.
    colors_ = defaultColors(dcVGAColors);
    setToolTip(
        QStringLiteral("Left click: fore colour. Right click: back colour. Double click beside the colours: "
                       "another colour."));
}

QList<QColor> TColorToolbar::defaultColors(ColorPreset preset)
{
    switch (preset) {
    case dcGrayScaleSmall:
        return greyScale(8);
    case dcGrayScaleLarge:
        return greyScale(32);
    case dcVGAColors:
        return {QColor(0x00, 0x00, 0x00), QColor(0x80, 0x00, 0x00), QColor(0x00, 0x80, 0x00),
                QColor(0x80, 0x80, 0x00), QColor(0x00, 0x00, 0x80), QColor(0x80, 0x00, 0x80),
                QColor(0x00, 0x80, 0x80), QColor(0xC0, 0xC0, 0xC0), QColor(0x80, 0x80, 0x80),
                QColor(0xFF, 0x00, 0x00), QColor(0x00, 0xFF, 0x00), QColor(0xFF, 0xFF, 0x00),
                QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0x00, 0xFF), QColor(0x00, 0xFF, 0xFF),
                QColor(0xFF, 0xFF, 0xFF)};
    case dcAdvanced: {
        // Twelve hues in three strengths, then twelve greys from black to white.
        QList<QColor> colours;
        // Twelve hues at full saturation with value 255 and then 160, then twelve at saturation
        // 96: with the greys, 48 colours in all.
        for (int value : {255, 160}) {
            for (int hue = 0; hue < 360; hue += 30)
                colours.append(QColor::fromHsv(hue, 255, value));
        }
        for (int hue = 0; hue < 360; hue += 30)
            colours.append(QColor::fromHsv(hue, 96, 255));
        colours.append(greyScale(12));
        return colours;
    }
    }
    // Reached only for a value outside the enum, which yields an empty palette.
    return {};
}

void TColorToolbar::setDirection(ColorDirection direction)
{
    direction_ = direction;
    updateGeometry();
    update();
}

void TColorToolbar::setCellSize(int size)
{
    // Cells are kept at least 4 pixels wide.
    cellSize_ = std::max(size, 4);
    updateGeometry();
    update();
}

void TColorToolbar::setLines(int lines)
{
    lines_ = std::max(lines, 1);
    updateGeometry();
    update();
}

void TColorToolbar::setColors(const QList<QColor>& colors)
{
    colors_ = colors;
    updateGeometry();
    update();
    // colorsChanged is emitted only here and in addColor.
    emit colorsChanged();
}

void TColorToolbar::setDefaultColors(ColorPreset preset)
{
    setColors(defaultColors(preset));
}

void TColorToolbar::addColor(const QColor& colour)
{
    colors_.append(colour);
    updateGeometry();
    update();
    emit colorsChanged();
}

QSize TColorToolbar::sizeHint() const
{
    // Rounds up. For example, 20 colours on 2 lines at 16 pixels give 10 cells, or 160 pixels
    // along. An empty bar still asks for one cell.
    const int along = std::max(1, int((colors_.size() + lines_ - 1) / lines_)) * cellSize_;
    const int across = lines_ * cellSize_;
    return Vertical(direction_) ? QSize(across, along) : QSize(along, across);
}

QSize TColorToolbar::minimumSizeHint() const
{
    return Vertical(direction_) ? QSize(lines_ * cellSize_, cellSize_) : QSize(cellSize_, lines_ * cellSize_);
}

int TColorToolbar::perLine() const
{
    // Wrapping uses the real size rather than lines_. For example, a width of 100 with 16-pixel
    // cells gives 6 per row, so index 13 lands at along 1, across 2.
    const int room = Vertical(direction_) ? height() : width();
    return std::max(1, room / cellSize_);
}

QRect TColorToolbar::cellRect(int index) const
{
    if (index < 0 || index >= colors_.size())
        return {};
    const int n = perLine();
    const int along = index % n;
    const int across = index / n;
    switch (direction_) {
    case cdUpToDown:
        return QRect(across * cellSize_, along * cellSize_, cellSize_, cellSize_);
    case cdDownToUp:
        // The reversed directions count from the far edge. For example, with a height of 100,
        // along 0 gives y = 84.
        return QRect(across * cellSize_, height() - (along + 1) * cellSize_, cellSize_, cellSize_);
    case cdLeftToRight:
        return QRect(along * cellSize_, across * cellSize_, cellSize_, cellSize_);
    case cdRightToLeft:
        return QRect(width() - (along + 1) * cellSize_, across * cellSize_, cellSize_, cellSize_);
    }
    return {};
}

int TColorToolbar::cellAt(QPoint point) const
{
    // A linear scan; the first cell that holds the point wins.
    for (int k = 0; k < colors_.size(); ++k)
        if (cellRect(k).contains(point))
            return k;
    return -1;
}

void TColorToolbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int k = 0; k < colors_.size(); ++k) {
        const QRect cell = cellRect(k);
        // The fill is inset by one pixel. The border is drawn on a rectangle one pixel smaller
        // because drawRect with a one-pixel pen reaches one pixel past the right and bottom edges.
        painter.fillRect(cell.adjusted(1, 1, -1, -1), colors_[k]);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

void TColorToolbar::mousePressEvent(QMouseEvent* event)
{
    const int cell = cellAt(event->position().toPoint());
    if (cell < 0)
        return;
    // Only the left and right buttons pick; other buttons are ignored.
    if (event->button() == Qt::LeftButton)
        pick(colors_[cell], true);
    else if (event->button() == Qt::RightButton)
        pick(colors_[cell], false);
}

void TColorToolbar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on a cell acts as another press on it.
    if (cellAt(event->position().toPoint()) >= 0) {
        mousePressEvent(event);
        return;
    }
    const QColor initial = editor_ != nullptr ? editor_->ForeColor() : QColor(Qt::black);
    // QColorDialog::getColor returns an invalid colour when cancelled, and that adds nothing.
    const QColor chosen = askColor ? askColor(initial) : QColorDialog::getColor(initial, this);
    if (!chosen.isValid())
        return;
    // The new colour is appended at the end of the bar and becomes the fore colour.
    addColor(chosen);
    pick(chosen, true);
}

void TColorToolbar::pick(const QColor& colour, bool fore)
{
    if (editor_ != nullptr) {
        if (fore)
            editor_->SetForeColor(colour);
        else
            editor_->SetBackColor(colour);
    }
    emit colorPicked(colour, fore);
}

bool TColorToolbar::saveToStream(QIODevice& stream) const
{
    QByteArray text;
    for (const QColor& colour : colors_)
        text += colour.name(QColor::HexRgb).toLatin1() + '\n';
    // True only when every byte was written.
    return stream.write(text) == text.size();
}

bool TColorToolbar::loadFromStream(QIODevice& stream)
{
    QList<QColor> loaded;
    while (!stream.atEnd()) {
        // trimmed() also removes a trailing "\r", and blank lines are skipped.
        const QByteArray line = stream.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const QColor colour = QColor::fromString(QLatin1StringView(line));
        // Length and '#' are checked because fromString also accepts colour names and other hex
        // lengths. Refusing returns before setColors, so the bar is unchanged. An input with no
        // colour lines clears the bar.
        if (line.size() != 7 || line[0] != '#' || !colour.isValid())
            return false;
        loaded.append(colour);
    }
    setColors(loaded);
    return true;
}

bool TColorToolbar::saveToFile(const QString& fileName) const
{
    QByteArray text;
    QBuffer buffer(&text);
    QString error;
    // The text is built in memory first, so nothing is written when serialising fails. The error
    // text is dropped.
    return buffer.open(QIODevice::WriteOnly) && saveToStream(buffer) &&
           files::writeUserFile(fileName, text, error);
}

bool TColorToolbar::loadFromFile(const QString& fileName)
{
    // A palette is a line a colour: a few kilobytes at the most.
    constexpr qint64 PaletteFileLimit = 64 * 1024;
    QByteArray text;
    QString error;
    // The error text is dropped; the caller only gets success or failure.
    if (!files::readUserFile(fileName, text, error, PaletteFileLimit))
        return false;
    QBuffer buffer(&text);
    return buffer.open(QIODevice::ReadOnly) && loadFromStream(buffer);
}

} // namespace lumetra::graphics
