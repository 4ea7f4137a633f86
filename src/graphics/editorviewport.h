#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace lumetra::graphics {

// Where the drawing surface shows its picture: the zoom in percent, the picture's size, the size of
// the view and how far the view is scrolled into the zoomed picture. It maps between the view and
// the picture, and gives the scroll ranges and the scroll position a new zoom keeps; the surface
// takes the scroll position from its scroll bars and sets them from these answers.
class EditorViewport {
public:
    EditorViewport() = default;
    EditorViewport(int scale, QSize picture, QSize view, QPoint scroll);

    int scale() const { return scale_; }
    // What one picture pixel measures in the view.
    double zoomFactor() const { return scale_ / 100.0; }
    QSize pictureSize() const { return picture_; }
    QSize viewSize() const { return view_; }
    QPoint scrollPosition() const { return scroll_; }

    // The zoomed picture in view pixels, a pixel in part counted whole.
    QSize contentSize() const;
    // The furthest the view scrolls each way: 0 where the zoomed picture fits.
    QPoint scrollMaximum() const;
    // A step of the scroll bars' arrows.
    int scrollStep() const;

    // The pixel under a point of the view: the one under the centre of that view pixel, as the
    // painting samples it.
    QPoint imagePoint(QPointF point) const;
    // Where a pixel's top-left corner lies in the view.
    QPointF viewPoint(QPoint pixel) const;
    QRectF viewRect(const QRect& pixels) const;
    // The first picture pixel shown at the view's top-left.
    QPoint visibleOrigin() const;

    // The scroll position at `newScale` that keeps the picture's point at the middle of the view where
    // it is now.
    QPoint scrollKeepingMiddle(int newScale) const;
    // The scale that shows the whole picture in `client` (scaleToFit).
    int fitScale(QSize client) const;

private:
    int scale_ = 100;
    QSize picture_{0, 0};
    QSize view_{0, 0};
    QPoint scroll_;
};

} // namespace lumetra::graphics
