/*
 * Builds a dialog that asks for a new picture width and height, each limited to 1..MaxSide, with a
 * "Save proportions" check box, plus either a 3×3 grid of anchor buttons (resize) or a "Smoothing"
 * check box (resample). The starting size is kept in current_, and only its ratio is used:
 * sideChanged rewrites the other side from it when proportions are on, and updating_ stops the
 * change it causes from coming back. After the dialog closes, the caller reads the chosen values
 * through the getters. The alignment getters split the checked anchor's id into a column (id % 3)
 * and a row (id / 3).
 */
#include "imagesizedialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace lumetra::graphics {

namespace {

// The anchors, row by row: top-left, top, top-right, left, centre ...
constexpr const char* AnchorArrows[9] = {"\u2196", "\u2191", "\u2197", "\u2190", "\u25CF",
                                         "\u2192", "\u2199", "\u2193", "\u2198"};

} // namespace

// An empty size is replaced by 1×1, so the divisions by current_'s sides in sideChanged never
// divide by zero.
ImageSizeDialog::ImageSizeDialog(Purpose purpose, QSize current, QWidget* parent)
    : QDialog(parent), current_(current.isEmpty() ? QSize(1, 1) : current)
{
    setObjectName(QStringLiteral("ImageSizeDialog"));
    setWindowTitle(QStringLiteral("Image size"));

    width_ = new QSpinBox(this);
    width_->setObjectName(QStringLiteral("Width"));
    width_->setRange(1, MaxSide);
    // Both values are set before the valueChanged connections below exist, so they do not run
    // sideChanged. QSpinBox clamps to the range, so a 20000-pixel side shows as 10000.
    width_->setValue(current_.width());
    height_ = new QSpinBox(this);
    height_->setObjectName(QStringLiteral("Height"));
    height_->setRange(1, MaxSide);
    height_->setValue(current_.height());
    proportions_ = new QCheckBox(QStringLiteral("Save proportions"), this);
    proportions_->setObjectName(QStringLiteral("SaveProportions"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Width"), width_);
    form->addRow(QStringLiteral("Height"), height_);
    form->addRow(proportions_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);

    if (purpose == ForResize) {
        auto* alignment = new QGroupBox(QStringLiteral("Alignment"), this);
        alignment->setObjectName(QStringLiteral("Alignment"));
        auto* grid = new QGridLayout(alignment);
        anchors_ = new QButtonGroup(this);
        // The button id is row * 3 + column, and the grid position is taken from it. For example,
        // k = 5 goes to row 1, column 2.
        for (int k = 0; k < 9; ++k) {
            auto* anchor = new QToolButton(alignment);
            anchor->setObjectName(QStringLiteral("Anchor%1").arg(k));
            anchor->setText(QString::fromUtf8(AnchorArrows[k]));
            anchor->setCheckable(true);
            anchor->setFixedSize(28, 28);
            anchors_->addButton(anchor, k);
            grid->addWidget(anchor, k / 3, k % 3);
        }
        // QButtonGroup is exclusive by default, so once this first button is checked one anchor
        // always stays checked.
        anchors_->button(0)->setChecked(true);
        layout->addWidget(alignment);
    } else {
        // Only one of anchors_ and smoothing_ is created; the other stays null, and the getters
        // check for that.
        smoothing_ = new QCheckBox(QStringLiteral("Smoothing"), this);
        smoothing_->setObjectName(QStringLiteral("Smoothing"));
        smoothing_->setChecked(true);
        layout->addWidget(smoothing_);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(width_, &QSpinBox::valueChanged, this, [this] { sideChanged(true); });
    connect(height_, &QSpinBox::valueChanged, this, [this] { sideChanged(false); });
    // Ticking the box fits the height to the current width at once; unticking it leaves both
    // values as they are.
    connect(proportions_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            sideChanged(true);
    });
}

// For example, with current_ 400×300 and the width typed as 200, the height becomes
// lround(200*300/400) = 150. Setting the other box emits valueChanged, which re-enters here;
// updating_ makes that call return, so rounding never rewrites the box the user typed in. The
// clamp raises tiny results: for 1000×1, width 1 gives lround(0.001) = 0, which becomes 1.
void ImageSizeDialog::sideChanged(bool width)
{
    if (updating_ || !proportions_->isChecked())
        return;
    updating_ = true;
    if (width)
        height_->setValue(std::clamp(
            int(std::lround(double(width_->value()) * current_.height() / current_.width())), 1, MaxSide));
    else
        width_->setValue(std::clamp(
            int(std::lround(double(height_->value()) * current_.width() / current_.height())), 1, MaxSide));
    updating_ = false;
}

int ImageSizeDialog::imageWidth() const
{
    return width_->value();
}

int ImageSizeDialog::imageHeight() const
{
    return height_->value();
}

HorizontalAlign ImageSizeDialog::horizontalAlign() const
{
    // A resample dialog has no anchors, and checkedId is -1 when none is checked; both cases are
    // read as anchor 0.
    const int anchor = anchors_ != nullptr ? anchors_->checkedId() : 0;
    // For example, anchor 5 gives column 5 % 3 = 2 here and row 5 / 3 = 1 in verticalAlign.
    return HorizontalAlign(std::max(anchor, 0) % 3);
}

VerticalAlign ImageSizeDialog::verticalAlign() const
{
    const int anchor = anchors_ != nullptr ? anchors_->checkedId() : 0;
    return VerticalAlign(std::max(anchor, 0) / 3);
}

bool ImageSizeDialog::smoothing() const
{
    // Always false for a resize dialog, which has no smoothing box.
    return smoothing_ != nullptr && smoothing_->isChecked();
}

} // namespace lumetra::graphics
