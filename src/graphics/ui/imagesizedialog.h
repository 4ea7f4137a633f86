#pragma once

#include "imageops.h"

#include <QDialog>
#include <QSize>

class QButtonGroup;
class QCheckBox;
class QSpinBox;

namespace lumetra::graphics {

// "Image size": the new width and height of the picture. For a resize it asks where the old
// picture stays ("Alignment"), for a resample whether to smooth it ("Smoothing"). With "Save
// proportions" ticked, typing one side recomputes the other.
class ImageSizeDialog : public QDialog {
    Q_OBJECT
public:
    enum Purpose { ForResize, ForResample };

    ImageSizeDialog(Purpose purpose, QSize current, QWidget* parent = nullptr);

    int imageWidth() const;
    int imageHeight() const;
    HorizontalAlign horizontalAlign() const;
    VerticalAlign verticalAlign() const;
    bool smoothing() const;

    static constexpr int MaxSide = 10000;

private:
    void sideChanged(bool width);

    QSize current_;
    QSpinBox* width_;
    QSpinBox* height_;
    QCheckBox* proportions_;
    QButtonGroup* anchors_ = nullptr;
    QCheckBox* smoothing_ = nullptr;
    bool updating_ = false;
};

} // namespace lumetra::graphics
