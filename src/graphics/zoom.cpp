/*
 * Zoom levels for the drawing surface: fixed percentage steps for zooming in and out, a clamp to
 * the allowed range, and a scale that fits the picture to the window.
 */
#include "zoom.h"

#include <algorithm>

namespace lumetra::graphics {

const QList<int>& zoomTable()
{
    static const QList<int> table{10, 15, 25, 50, 100, 200, 300, 400, 600, 800, 1600};
    return table;
}

int clampScale(int scale)
{
    return std::clamp(scale, MinScale, MaxScale);
}

int zoomInScale(int scale)
{
    // The table is ascending, so the first larger entry is the next step up. For example, 120
    // gives 200, and 1600 stays 1600.
    for (int step : zoomTable())
        if (step > scale)
            return step;
    return scale;
}

int zoomOutScale(int scale)
{
    const QList<int>& table = zoomTable();
    for (auto step = table.crbegin(); step != table.crend(); ++step)
        if (*step < scale)
            return *step;
    return scale;
}

int scaleToFit(QSize image, QSize client)
{
    if (image.isEmpty() || client.isEmpty())
        return 100;
    // image w / h <= client w / h, kept in integers.
    const qint64 imageSide = qint64(image.width()) * client.height();
    const qint64 clientSide = qint64(client.width()) * image.height();
    // For a picture of 800 x 600 in a client area of 400 x 400, 320000 > 240000, so the scale
    // comes from the width: 400 * 100 / 800 = 50. Integer division rounds down, so the picture
    // still fits.
    const int scale = imageSide <= clientSide ? client.height() * 100 / image.height()
                                              : client.width() * 100 / image.width();
    return clampScale(scale);
}

} // namespace lumetra::graphics
