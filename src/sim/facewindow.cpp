/*
 * Shows the latest face picture in a raster window: setPicture stores it and schedules a repaint,
 * and paintEvent centres it, scaled, on a near-black background.
 */
#include "facewindow.h"

#include <QPainter>

namespace lumetra::sim {

FaceWindow::FaceWindow()
{
    setTitle(QStringLiteral("Lumetra simulated sign"));
    resize(800, 240);
}

void FaceWindow::setPicture(const QImage& picture)
{
    // Only a new picture size resizes the window, so a size the user chose survives ordinary
    // updates; the new size fits within 1000×600 and is at least 200×60.
    const bool firstOrResized = picture_.size() != picture.size();
    picture_ = picture;
    if (firstOrResized && !picture_.isNull())
        resize(picture_.size().scaled(QSize(1000, 600), Qt::KeepAspectRatio).expandedTo(QSize(200, 60)));
    update();
}

void FaceWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), size()), QColor(0x08, 0x08, 0x08));
    if (picture_.isNull())
        return;
    const QSize fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}

} // namespace lumetra::sim
