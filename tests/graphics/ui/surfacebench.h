#pragma once

// A drawing surface shown offscreen at a known scale, with strokes given in picture pixels.

#include "timageeditor.h"

#include <QTest>

namespace lumetra::graphics::testing {

const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);

struct SurfaceBench {
    TImageEditor editor;

    // A white picture of width x height, fore colour red, back colour blue.
    explicit SurfaceBench(int width = 40, int height = 30, int scale = 100)
    {
        editor.resize(400, 300);
        editor.SetBackColor(Qt::white);
        editor.CreateImage(width, height);
        editor.SetForeColor(Qt::red);
        editor.SetBackColor(Qt::blue);
        editor.SetScale(scale);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            qFatal("the surface did not show");
    }

    // The middle of a picture pixel in the view. (QTest takes the view's point (0, 0) for its
    // centre: strokes keep off the top-left pixel at 100 %.)
    QPoint view(QPoint pixel) const
    {
        const QPointF corner = editor.viewPoint(pixel);
        const int half = std::max(editor.Scale() / 200, 0);
        return QPoint(int(corner.x()) + half, int(corner.y()) + half);
    }
    QWidget* viewport() const { return editor.viewport(); }
    void press(QPoint pixel, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(viewport(), button, {}, view(pixel));
    }
    void move(QPoint pixel) { QTest::mouseMove(viewport(), view(pixel)); }
    void release(QPoint pixel, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(viewport(), button, {}, view(pixel));
    }
    void click(QPoint pixel, Qt::MouseButton button = Qt::LeftButton)
    {
        press(pixel, button);
        release(pixel, button);
    }
    // Press at the first point, move through the others, release at the last.
    void stroke(const QList<QPoint>& pixels, Qt::MouseButton button = Qt::LeftButton)
    {
        press(pixels.first(), button);
        for (qsizetype k = 1; k < pixels.size(); ++k)
            move(pixels[k]);
        release(pixels.last(), button);
    }

    QRgb at(int x, int y) const { return editor.GetImage().pixel(x, y); }
    // The picture's pixels of `colour`.
    QRect boundsOf(QRgb colour) const
    {
        QRect bounds;
        const QImage& image = editor.GetImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour)
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }
    int count(QRgb colour) const
    {
        int n = 0;
        const QImage& image = editor.GetImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == colour ? 1 : 0;
        return n;
    }
};

} // namespace lumetra::graphics::testing
