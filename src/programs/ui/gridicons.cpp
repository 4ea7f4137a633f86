/*
 * Draws the grids' small 16-pixel icons on transparent pixmaps: white play and stop marks for the
 * bank grid, and, for the step grid, a lit block or a lit arrow that arrow() turns toward the
 * effect's direction.
 */
#include "gridicons.h"

#include "programeffects.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <array>

namespace lumetra::programs {

namespace {

constexpr int Side = 16;
const QColor Lit(0xFF, 0x38, 0x1C);

// An arrow along the icon's middle pointing right, turned to its direction.
QPixmap blank()
{
    QPixmap pixmap(Side, Side);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap arrow(qreal degrees)
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawing around the centre lets one rotation serve every direction. At 0 degrees the shaft
    // runs from x -6 to 2 and the head from 1 to 7, pointing right; with y pointing down, 90 turns
    // it down and 270 turns it up.
    painter.translate(Side / 2.0, Side / 2.0);
    painter.rotate(degrees);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Lit);
    painter.drawRect(QRectF(-6, -1.5, 8, 3));
    painter.drawPolygon(QPolygonF({QPointF(1, -5.5), QPointF(7, 0), QPointF(1, 5.5)}));
    return pixmap;
}

QPixmap block()
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.fillRect(QRect(3, 3, Side - 6, Side - 6), Lit);
    return pixmap;
}

} // namespace

QIcon playIcon()
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(14, 8), QPointF(4, 14)}));
    return QIcon(pixmap);
}

QIcon stopIcon()
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.fillRect(QRect(3, 3, Side - 6, Side - 6), Qt::white);
    return QIcon(pixmap);
}

QIcon effectIcon(int effect)
{
    // Right to left, left to right, bottom to top, top to bottom.
    static const std::array<qreal, 4> directions{180, 0, 270, 90};
    if (effect < 0 || effect >= int(ProgramEffects.size()))
        return {};
    // Effect 0 is the block, and the other effects index directions from 0. Example: effect 2
    // takes directions[1] = 0, an arrow pointing right.
    return QIcon(effect == 0 ? block() : arrow(directions[effect - 1]));
}

} // namespace lumetra::programs
