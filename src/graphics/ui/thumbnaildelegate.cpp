/*
 * Paints each list row through the current style, and puts the row's picture, fetched from the
 * thumbnail_ callback at paint time, in place of the model's icon whenever the callback returns
 * one.
 */
#include "thumbnaildelegate.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

#include <utility>

namespace lumetra::graphics {

ThumbnailDelegate::ThumbnailDelegate(Thumbnail thumbnail, QObject* parent)
    : QStyledItemDelegate(parent), thumbnail_(std::move(thumbnail))
{
}

void ThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    // As QStyledItemDelegate paints a row, with the picture as the row's icon.
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    // thumbnail_ runs on every paint of the row, with no caching here, and a null image leaves the
    // row as the model describes it. The decoration size takes the smaller value on each side: a
    // 64 by 48 picture in a 32 by 32 slot gets 32 by 32.
    if (const QImage thumbnail = thumbnail_(index.row()); !thumbnail.isNull()) {
        shown.features |= QStyleOptionViewItem::HasDecoration;
        shown.icon = QIcon(QPixmap::fromImage(thumbnail));
        shown.decorationSize = thumbnail.size().boundedTo(option.decorationSize);
    }
    const QWidget* widget = option.widget;
    // Without a widget in the option, the application style draws the row.
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, widget);
}

} // namespace lumetra::graphics
