/*
 * Builds each tool button's icon at run time. toolIcon makes a transparent 24-pixel square pixmap,
 * turns on antialiasing and hands the painter to drawTool, which draws a small picture chosen by
 * the standard drawer's tool number. Every picture starts with a dark 1.6-wide round pen and no
 * brush; each case then changes pen and brush as it goes, so later shapes in a case inherit what
 * earlier lines set. A number with no case, such as stNone, gives a fully transparent icon.
 */
#include "toolicons.h"

#include "tstandarddrawer.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace lumetra::graphics {

namespace {

// Edge of the square icon in pixels; the hand-placed coordinates in drawTool fit this 24 by 24
// grid, and the text case centres its letter in it.
constexpr int Side = 24;

void drawTool(QPainter& p, int tool)
{
    const QColor ink(0x20, 0x20, 0x20);
    const QColor red(0xE0, 0x20, 0x20);
    // Shared starting pen and brush for every case; cases that switch to NoPen draw their outlined
    // parts before doing so.
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (tool) {
    case stSelection:
        p.setPen(QPen(ink, 1.4, Qt::DashLine));
        p.drawRect(QRectF(4, 5, 16, 13));
        break;
    case stColorPicker: {
        // A dropper: a bulb and a slanted tube with a drop below.
        p.setBrush(ink);
        p.drawEllipse(QRectF(14, 3, 7, 7));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(16, 8), QPointF(6, 18));
        // The red drop is filled only, with no ink outline around it.
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawEllipse(QRectF(3, 18, 4, 4));
        break;
    }
    case stEraser: {
        QPainterPath block;
        block.moveTo(4, 16);
        block.lineTo(12, 6);
        block.lineTo(20, 12);
        block.lineTo(12, 20);
        block.closeSubpath();
        p.setBrush(QColor(0xF4, 0xB0, 0xC0));
        p.drawPath(block);
        // A base line under the block, drawn with the ink pen still set; the pink brush has no
        // effect on a line.
        p.drawLine(QPointF(4, 21), QPointF(20, 21));
        break;
    }
    case stPencil:
        // FlatCap stops the thick shaft from reaching past (7,16) into the red tip, which starts
        // one pixel beyond at (6,17).
        p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(19, 4), QPointF(7, 16));
        p.setPen(QPen(red, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 17), QPointF(4, 20));
        break;
    case stPolyline: {
        const QPointF points[] = {{3, 19}, {8, 6}, {14, 16}, {21, 4}};
        p.drawPolyline(points, 4);
        break;
    }
    case stBrush:
        p.setPen(QPen(QColor(0x90, 0x60, 0x30), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 3), QPointF(11, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawEllipse(QRectF(4, 12, 9, 9));
        break;
    case stSpray:
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(12, 8, 8, 13), 2, 2);
        p.drawRect(QRectF(14, 5, 4, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        // Six small red dots left of the can, filled without an outline.
        for (const QPointF dot :
             {QPointF(4, 4), QPointF(8, 6), QPointF(5, 9), QPointF(9, 10), QPointF(3, 13), QPointF(7, 14)})
            p.drawEllipse(dot, 1.1, 1.1);
        break;
    case stFill: {
        // A tipped bucket pouring.
        QPainterPath bucket;
        bucket.moveTo(6, 9);
        bucket.lineTo(14, 3);
        bucket.lineTo(21, 12);
        bucket.lineTo(13, 18);
        bucket.closeSubpath();
        p.setBrush(QColor(0xD0, 0xD0, 0xD0));
        p.drawPath(bucket);
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawEllipse(QRectF(3, 12, 5, 9));
        break;
    }
    case stRectangle:
        p.drawRect(QRectF(3, 6, 18, 12));
        break;
    case stRoundRect:
        p.drawRoundedRect(QRectF(3, 6, 18, 12), 4, 4);
        break;
    case stEllipse:
        p.drawEllipse(QRectF(3, 6, 18, 12));
        break;
    case stText: {
        // Starts from the painter's current font so only size and weight change; 18 pixels fits
        // the letter inside the 24-pixel square.
        QFont font = p.font();
        font.setPixelSize(18);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, Side, Side), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    // stNone and any unknown number leave the pixmap blank.
    default:
        break;
    }
}

} // namespace

QIcon toolIcon(int tool)
{
    QPixmap picture(Side, Side);
    // A new QPixmap's contents are undefined, so it is cleared first to keep the parts no shape
    // covers transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawTool(painter, tool);
    // The painter is ended before the pixmap is wrapped in the icon, so the icon gets the finished
    // picture.
    painter.end();
    return QIcon(picture);
}

} // namespace lumetra::graphics
