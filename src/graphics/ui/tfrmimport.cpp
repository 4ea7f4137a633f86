/*
 * Builds the picture-import dialog and keeps its preview in step with the PictureImport held in
 * import_. The sliders, the reverse box and the position and size buttons each either change
 * import_ or are read back by Redraw. Redraw pushes the thresholds and the reverse flag into
 * import_, recomposes the picture and shows it in viewer_, enlarged by scale_. setDisplaySize
 * picks scale_ and the viewer's fixed size from the display size, and the constructor runs it with
 * a 96 by 16 display. Opening a file goes through the prompter, and Import sets imported_ before
 * accepting, so the caller can tell an import from Cancel.
 */
#include "tfrmimport.h"

#include "editorpicture.h"
#include "prompter.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lumetra::graphics {

namespace {

// The viewer's largest size; a display is shown at the largest whole scale that fits in it.
constexpr int ViewWidth = 768;
constexpr int ViewHeight = 256;
constexpr int MaxScale = 8;

// Every picture type the reader knows, and videos, which are offered only to be refused.
QString pictureFilter()
{
    // Each format name the reader reports becomes a wildcard such as *.png, and repeated names are
    // kept once.
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    patterns.removeDuplicates();
    const QString pictures = patterns.join(QLatin1Char(' '));
    // arg fills every %1, so the same picture list appears in both the combined entry and the
    // pictures-only entry.
    return QStringLiteral("Pictures and videos (%1 *.avi);;Pictures (%1);;Videos (*.avi)").arg(pictures);
}

// The range is set before the value because QSlider clamps a value to its range; a value inside
// low..high is kept as given.
QSlider* trackBar(const QString& name, int low, int high, int value, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(low, high);
    slider->setValue(value);
    return slider;
}

// The fixed 32 by 28 size makes every arrow and size button the same size whatever its label.
QToolButton* speedButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setFixedSize(32, 28);
    return button;
}

} // namespace

// Every widget is parented to the dialog or to one of its group boxes, so Qt deletes them with the
// dialog; prompter_ is only a reference and must outlive the dialog.
TFrmImport::TFrmImport(device::Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter)
{
    setObjectName(QStringLiteral("FrmImport"));
    setWindowTitle(QStringLiteral("Importa"));

    title_ = new QLabel(QStringLiteral("Select the file to insert "), this);
    title_->setObjectName(QStringLiteral("Title"));
    viewer_ = new QLabel(this);
    viewer_->setObjectName(QStringLiteral("Viewer"));
    viewer_->setAlignment(Qt::AlignCenter);
    viewer_->setFrameShape(QFrame::Box);
    viewer_->setStyleSheet(QStringLiteral("QLabel#Viewer { background: white; }"));

    // Contrast.
    red_ = trackBar(QStringLiteral("TBRosso"), 0, 255, PictureImport::DefaultThreshold, this);
    // Both thresholds start at PictureImport::DefaultThreshold within 0..255; setColourMode
    // enables the green slider only in red-green mode.
    green_ = trackBar(QStringLiteral("TBVerde"), 0, 255, PictureImport::DefaultThreshold, this);
    reverse_ = new QCheckBox(QStringLiteral("Reverse"), this);
    reverse_->setObjectName(QStringLiteral("CHReverse"));
    auto* contrast = new QGroupBox(QStringLiteral("Contrast"), this);
    auto* contrastLayout = new QGridLayout(contrast);
    contrastLayout->addWidget(new QLabel(QStringLiteral("Red"), contrast), 0, 0);
    contrastLayout->addWidget(red_, 0, 1);
    contrastLayout->addWidget(new QLabel(QStringLiteral("Green"), contrast), 1, 0);
    contrastLayout->addWidget(green_, 1, 1);
    contrastLayout->addWidget(reverse_, 2, 0, 1, 2);

    // Position: the arrows round the centre button, and the step.
    auto* position = new QGroupBox(QStringLiteral("Position"), this);
    auto* arrows = new QGridLayout;
    // Each table row gives a position button's object name, label, direction and cell in the 3 by
    // 3 arrow grid, with Centre in the middle cell.
    const struct {
        const char* name;
        const char* text;
        PictureImport::Direction direction;
        int row, column;
    } buttons[] = {
        {"SBUp", "\u2191", PictureImport::Up, 0, 1},
        {"SBLeft", "\u2190", PictureImport::Left, 1, 0},
        {"SBCentro", "\u25CF", PictureImport::Centre, 1, 1},
        {"SBRight", "\u2192", PictureImport::Right, 1, 2},
        {"SBDown", "\u2193", PictureImport::Down, 2, 1},
    };
    for (const auto& b : buttons) {
        QToolButton* button = speedButton(QString::fromLatin1(b.name), QString::fromUtf8(b.text), position);
        arrows->addWidget(button, b.row, b.column);
        const PictureImport::Direction direction = b.direction;
        // direction is copied into each lambda, so every button moves by its own direction; the
        // step is read from step_ only when the click arrives.
        connect(button, &QToolButton::clicked, this, [this, direction] { SBLeftClick(direction); });
        if (direction == PictureImport::Centre)
            button->setToolTip(QStringLiteral("Centre the image in the box"));
    }
    // The step slider starts at its minimum.
    step_ = trackBar(QStringLiteral("TBSpostamento"), PictureImport::StepMinimum, PictureImport::StepMaximum,
                     PictureImport::StepMinimum, position);
    auto* stepRow = new QHBoxLayout;
    stepRow->addWidget(new QLabel(QStringLiteral("Step"), position));
    stepRow->addWidget(step_);
    auto* positionLayout = new QVBoxLayout(position);
    positionLayout->addLayout(arrows);
    positionLayout->addLayout(stepRow);

    // Size.
    auto* size = new QGroupBox(QStringLiteral("Size"), this);
    QToolButton* smaller = speedButton(QStringLiteral("SBDiminuisci"), QStringLiteral("\u2212"), size);
    QToolButton* larger = speedButton(QStringLiteral("SBAumenta"), QStringLiteral("+"), size);
    auto* sizeLayout = new QHBoxLayout(size);
    sizeLayout->addWidget(smaller);
    sizeLayout->addWidget(larger);
    // The size buttons change the size by one unit each way and redraw at once; step_ plays no
    // part in them.
    connect(smaller, &QToolButton::clicked, this, [this] {
        import_.changeSize(-1);
        Redraw();
    });
    connect(larger, &QToolButton::clicked, this, [this] {
        import_.changeSize(+1);
        Redraw();
    });

    show_ = new QCheckBox(QStringLiteral("Show Open Dialog on show"), this);
    show_->setObjectName(QStringLiteral("CHShow"));
    litOnly_ = new QCheckBox(QStringLiteral("Exports only the turned on leds"), this);
    litOnly_->setObjectName(QStringLiteral("CHImportaSoloAccesi"));

    auto* open = new QPushButton(QStringLiteral("Open"), this);
    open->setObjectName(QStringLiteral("SBApri"));
    // Only Import is the default button. Open and Cancel have autoDefault off, so Enter imports
    // even while one of them has focus.
    open->setAutoDefault(false);
    importButton_ = new QPushButton(QStringLiteral("Import"), this);
    importButton_->setObjectName(QStringLiteral("SBSalva"));
    importButton_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("GBEsc"));
    cancel->setAutoDefault(false);
    connect(open, &QPushButton::clicked, this, &TFrmImport::SBApriClick);
    connect(importButton_, &QPushButton::clicked, this, &TFrmImport::acceptImport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* controls = new QHBoxLayout;
    controls->addWidget(contrast, 2);
    controls->addWidget(position);
    controls->addWidget(size, 0, Qt::AlignTop);
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(show_);
    boxes->addWidget(litOnly_);
    auto* actions = new QHBoxLayout;
    actions->addLayout(boxes);
    actions->addStretch();
    actions->addWidget(open);
    actions->addWidget(importButton_);
    actions->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(viewer_, 0, Qt::AlignHCenter);
    layout->addLayout(controls);
    layout->addLayout(actions);

    // The thresholds and the reverse box redraw on every change; the position and size buttons
    // redraw from their own handlers.
    for (QSlider* slider : {red_, green_})
        connect(slider, &QSlider::valueChanged, this, &TFrmImport::Redraw);
    connect(reverse_, &QCheckBox::toggled, this, &TFrmImport::Redraw);

    // Monochrome mode leaves the green slider disabled, and the 96 by 16 display gives scale 8, as
    // traced in setDisplaySize.
    setColourMode(PictureImport::Monochrome);
    setDisplaySize({96, 16});
}

void TFrmImport::setColourMode(int mode)
{
    import_.setColourMode(mode);
    green_->setEnabled(mode == PictureImport::RedGreen);
    Redraw();
}

void TFrmImport::setDisplaySize(QSize display)
{
    // An empty size, meaning a side of zero or less, is ignored; this also keeps the divisions
    // below from dividing by zero.
    if (display.isEmpty())
        return;
    // changed is taken before setDisplay overwrites the old size.
    const bool changed = display != import_.display();
    import_.setDisplay(display);
    // This is the largest whole scale that fits both sides, kept within 1..MaxScale. A 96 by 16
    // display gives min(768/96, 256/16) = min(8, 16) = 8 and a 770 by 130 viewer. A 256 by 64
    // display gives min(3, 4) = 3. A 1024-wide display gives 0, which is raised to 1. The two
    // added pixels on each axis leave room for the viewer's box frame.
    scale_ = std::clamp(std::min(ViewWidth / display.width(), ViewHeight / display.height()), 1, MaxScale);
    viewer_->setFixedSize(display * scale_ + QSize(2, 2));
    // A picture opened for another display is fitted to this one.
    if (changed && import_.loaded()) {
        import_.fit();
        import_.Move(PictureImport::Centre);
    }
    Redraw();
}

bool TFrmImport::litOnly() const
{
    return litOnly_->isChecked();
}

void TFrmImport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // imported_ goes back to false on each show, so a Cancel after an earlier Import is not read
    // as an import.
    imported_ = false;
    // With CHShow ticked, the file prompt is queued to run after the show event returns instead of
    // opening from inside it.
    if (show_->isChecked())
        QTimer::singleShot(0, this, &TFrmImport::SBApriClick);
}

void TFrmImport::SBApriClick()
{
    const QString path = prompter_.openFileName(lastFile_, pictureFilter());
    // An empty path means the prompt was cancelled, and the current picture stays.
    if (path.isEmpty())
        return;
    // The title and lastFile_ change before Open runs, so they name the chosen file even when it
    // fails to open and the error message is shown.
    title_->setText(QFileInfo(path).fileName());
    lastFile_ = path;
    QString error;
    if (!import_.Open(path, error)) {
        prompter_.message(error);
        return;
    }
    Redraw();
}

void TFrmImport::SBLeftClick(PictureImport::Direction direction)
{
    // The step slider's value at the time of the click goes to Move together with the direction.
    import_.Move(direction, step_->value());
    Redraw();
}

void TFrmImport::acceptImport()
{
    // imported_ is set before accept, so imported() is already true when the caller sees the
    // dialog close.
    imported_ = true;
    accept();
}

void TFrmImport::Redraw()
{
    // The slider and checkbox values are pushed into import_ on every redraw, so composed() later
    // returns the same picture the preview shows.
    import_.setRedThreshold(red_->value());
    import_.setGreenThreshold(green_->value());
    import_.setReverse(reverse_->isChecked());
    // Nothing to import yet: importing would only blank the page's picture.
    importButton_->setEnabled(import_.loaded());
    const QImage composed = import_.Redraw();
    // A null composition leaves the viewer empty rather than showing an older picture. Otherwise
    // each display pixel becomes a scale_-sided square by nearest-pixel scaling: 96 by 16 at scale
    // 8 becomes 768 by 128.
    if (composed.isNull()) {
        viewer_->clear();
        return;
    }
    // A monochrome import is shown as the surface will show it: black becomes lit LEDs, white unlit.
    const QImage shown = import_.colourMode() == PictureImport::Monochrome
                             ? ToEditor(composed, {}, composed.size(), true, false)
                             : composed;
    // Whole pixels: each display pixel a sharp square.
    viewer_->setPixmap(QPixmap::fromImage(
        shown.scaled(shown.size() * scale_, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

} // namespace lumetra::graphics
