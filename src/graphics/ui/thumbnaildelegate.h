#pragma once

#include <QImage>
#include <QStyledItemDelegate>

#include <functional>

namespace lumetra::graphics {

// Draws each row of a file list with its file's small picture, asked for only when the row is
// painted: a list of hundreds of files reads the pictures of the rows that show, not all of them.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    // The picture of a row's file; null for none.
    using Thumbnail = std::function<QImage(int row)>;

    ThumbnailDelegate(Thumbnail thumbnail, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    Thumbnail thumbnail_;
};

} // namespace lumetra::graphics
