#pragma once

#include "configfwd.h"
#include "graphicsfwd.h"

#include <QImage>
#include <QWidget>

class QLabel;

namespace lumetra::programs {

// One step of a program as the display would show it: the text page drawn with the sign's font
// (double-height modules enlarged) or the image page's bitmap, as lit LEDs, with the file's name
// above. A step whose file is missing hides the picture.
class StepPreview : public QWidget {
    Q_OBJECT
public:
    StepPreview(const config::SystemLayout& layout, graphics::TGrafici& grafici, QWidget* parent = nullptr);

    // Shows the page file at `path`; `caption` replaces the file's name above it when given.
    void showStep(const QString& path, const QString& caption = {});
    // The display's pixels last shown (black lit on white); null while hidden.
    const QImage& bitmap() const { return bitmap_; }
    bool pictureShown() const;
    QString caption() const;

private:
    const config::SystemLayout& layout_;
    graphics::TGrafici& grafici_;
    QLabel* fileLabel_;
    QLabel* picture_;
    QImage bitmap_;
};

} // namespace lumetra::programs
