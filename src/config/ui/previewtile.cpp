/*
 * A tile that knows its column and row and, on any mouse press, emits them with the press point in
 * tile coordinates and whether the left button was used.
 */
#include "previewtile.h"

#include <QMouseEvent>

namespace lumetra::config {

PreviewTile::PreviewTile(int column, int row, const ledfont::LedFont& font, QWidget* parent)
    : LedMatrixWidget(font, parent), column_(column), row_(row)
{
    setObjectName(QStringLiteral("V%1").arg(row * 10 + column));
    setCursor(Qt::PointingHandCursor);
}

void PreviewTile::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit pressed(column_, row_, at.x(), at.y(), event->button() == Qt::LeftButton);
}

} // namespace lumetra::config
