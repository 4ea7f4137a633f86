#pragma once

#include <QList>
#include <QSize>

namespace lumetra::graphics {

// The drawing surface's zoom, in percent.
constexpr int MinScale = 1;
constexpr int MaxScale = 32000;

// The steps ZoomIn and ZoomOut move along.
const QList<int>& zoomTable();
int clampScale(int scale);
// The first step above `scale`; `scale` itself when there is none.
int zoomInScale(int scale);
// The last step below `scale`; `scale` itself when there is none.
int zoomOutScale(int scale);
// The scale that shows the whole picture in `client`: by height when the picture is no wider, in
// proportion, than the client area, else by width. 100 for an empty picture or client.
int scaleToFit(QSize image, QSize client);

} // namespace lumetra::graphics
