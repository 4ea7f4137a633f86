#include "zoom.h"

#include <algorithm>

namespace lumetra::graphics {

const QList<int>& ZoomTable()
{
    static const QList<int> table{10, 15, 25, 50, 100, 200, 300, 400, 600, 800, 1600};
    return table;
}

int ClampScale(int scale)
{
    return std::clamp(scale, MinScale, MaxScale);
}

int ZoomInScale(int scale)
{
    for (int step : ZoomTable())
        if (step > scale)
            return step;
    return scale;
}

int ZoomOutScale(int scale)
{
    const QList<int>& table = ZoomTable();
    for (auto step = table.crbegin(); step != table.crend(); ++step)
        if (*step < scale)
            return *step;
    return scale;
}

int FitScale(QSize image, QSize client)
{
    if (image.isEmpty() || client.isEmpty())
        return 100;
    // image w / h <= client w / h, kept in integers.
    const qint64 imageSide = qint64(image.width()) * client.height();
    const qint64 clientSide = qint64(client.width()) * image.height();
    const int scale = imageSide <= clientSide ? client.height() * 100 / image.height()
                                              : client.width() * 100 / image.width();
    return ClampScale(scale);
}

} // namespace lumetra::graphics
