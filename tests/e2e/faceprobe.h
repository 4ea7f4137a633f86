#pragma once

#include "ledlookimage.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QTest>

namespace lumetra::testing {

// The simulated sign's face picture (--face) as it stands once it differs from `before`; null
// when it did not change within `ms`.
inline QImage nextFace(const QString& path, const QImage& before, int ms = 5000)
{
    for (QDeadlineTimer deadline(ms); !deadline.hasExpired();) {
        QTest::qWait(50);
        const QImage shown(path);
        if (!shown.isNull() && shown != before)
            return shown;
    }
    return {};
}

// Whether the LED of display pixel (x, y) is lit on the face.
inline bool Lit(const QImage& face, int x, int y)
{
    return face.pixel(x * 4 + 2, y * 4 + 2) == graphics::LedLook{}.lit.rgb();
}

} // namespace lumetra::testing
