#pragma once

#include "tcustomdrawer.h"

#include <QColor>
#include <QList>
#include <QPoint>

#include <optional>

namespace lumetra::graphics {

// The polyline tool's unfinished line, kept on the surface between clicks.
class PolylinePoints : public DrawerObject {
public:
    QList<QPoint> Points;
    QColor Colour;                // of the button that placed the first point
    std::optional<QPoint> Cursor; // where the next segment would end
};

} // namespace lumetra::graphics
