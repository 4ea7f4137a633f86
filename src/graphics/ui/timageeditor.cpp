#include "timageeditor.h"

#include "imagefile.h"
#include "imagesizedialog.h"
#include "tstandarddrawer.h"
#include "zoom.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace lumetra::graphics {

TImageEditor::TImageEditor(QWidget* parent)
    : QAbstractScrollArea(parent), standard_(std::make_unique<TStandardDrawer>())
{
    setObjectName(QStringLiteral("ImageEditor"));
    resize(240, 180);
    QFont drawing(QStringLiteral("Tahoma"));
    drawing.setPointSize(12);
    drawing.setStyleStrategy(QFont::NoAntialias);
    setFont(drawing);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::CrossCursor);
    viewport()->setAutoFillBackground(false);
    undo_.consent = [this](UndoStep step) {
        return !Ask([&](TCustomDrawer& d) { return d.UndoChange(*this, step); });
    };
    undo_.changed = [this] { emit UndoChanged(); };
    InsertDrawer(standard_.get());
}

TImageEditor::~TImageEditor()
{
    undo_.consent = nullptr;
    undo_.changed = nullptr;
    while (!drawers_.IsEmpty())
        RemoveDrawer(drawers_.First());
}

// The picture -------------------------------------------------------------------------------------

void TImageEditor::CreateImage(int width, int height)
{
    SetTool(0);
    CancelChanges();
    QImage blank(std::max(width, 1), std::max(height, 1), QImage::Format_RGB888);
    blank.fill(backColor_);
    image_ = blank;
    undo_.Reset(image_);
    modified_ = false;
    imageReplaced();
}

bool TImageEditor::CreateImageFromClipboard()
{
    const QImage clip = QGuiApplication::clipboard()->image();
    if (clip.isNull())
        return false;
    SetImage(clip);
    return true;
}

bool TImageEditor::CreateImageFromScreenshot()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return false;
    const QImage desktop = screen->grabWindow(0).toImage();
    if (desktop.isNull())
        return false;
    SetImage(desktop);
    return true;
}

bool TImageEditor::LoadImageFromFile(const QString& fileName)
{
    const QImage loaded = ReadImageFile(fileName);
    if (loaded.isNull())
        return false;
    SetImage(loaded);
    return true;
}

bool TImageEditor::SaveImageToFile(const QString& fileName) const
{
    return WriteImageFile(image_, fileName);
}

bool TImageEditor::SaveImageToJpeg(const QString& fileName, int quality) const
{
    return WriteImageFile(image_, fileName, "jpg", std::clamp(quality, 0, 100));
}

void TImageEditor::SetImage(const QImage& image)
{
    CancelChanges();
    image_ = ToRgb24(image);
    undo_.Reset(image_);
    modified_ = false;
    imageReplaced();
}

void TImageEditor::ChangeImage(const QImage& image, const QString& name)
{
    ApplyChanges();
    image_ = ToRgb24(image);
    modified_ = true;
    imageReplaced();
    SaveUndo(name);
}

void TImageEditor::ImageModified()
{
    modified_ = true;
    viewport()->update();
    emit ImageChanged();
}

void TImageEditor::imageReplaced()
{
    updateScrollBars();
    viewport()->update();
    Ask([&](TCustomDrawer& d) { return d.ImageChange(*this); });
    emit ImageChanged();
}

// Geometry ----------------------------------------------------------------------------------------

void TImageEditor::Resize(int width, int height, THorzAlign horz, TVertAlign vert)
{
    ApplyChanges();
    image_ = ResizeImage(image_, width, height, horz, vert, backColor_);
    modified_ = true;
    imageReplaced();
    SaveUndo(QStringLiteral("Resize"));
}

void TImageEditor::Resample(int width, int height, bool smoothing)
{
    if (image_.isNull())
        return;
    ApplyChanges();
    image_ = ResampleImage(image_, width, height, smoothing);
    modified_ = true;
    imageReplaced();
    SaveUndo(QStringLiteral("Resample"));
}

bool TImageEditor::ResizeDialog()
{
    ImageSizeDialog dialog(ImageSizeDialog::ForResize, image_.size(), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Resize(dialog.ImageWidth(), dialog.ImageHeight(), dialog.HorzAlign(), dialog.VertAlign());
    return true;
}

bool TImageEditor::ResampleDialog()
{
    ImageSizeDialog dialog(ImageSizeDialog::ForResample, image_.size(), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Resample(dialog.ImageWidth(), dialog.ImageHeight(), dialog.Smoothing());
    return true;
}

bool TImageEditor::CropByRect(const QRect& rect)
{
    ApplyChanges();
    const QImage cropped = CropImage(image_, rect);
    if (cropped.isNull())
        return false;
    image_ = cropped;
    modified_ = true;
    imageReplaced();
    SaveUndo(QStringLiteral("Crop"));
    return true;
}

bool TImageEditor::CropBySelection()
{
    return Ask([&](TCustomDrawer& d) { return d.CropBySelection(*this); });
}

// The selection -----------------------------------------------------------------------------------

void TImageEditor::DeleteClip()
{
    Ask([&](TCustomDrawer& d) { return d.DeleteClip(*this); });
}

void TImageEditor::CutClipToClipboard()
{
    CopyClipToClipboard();
    DeleteClip();
}

void TImageEditor::CopyClipToClipboard()
{
    // Without a selection the whole picture is copied.
    if (!Ask([&](TCustomDrawer& d) { return d.CopyClipToClipboard(*this); }) && !image_.isNull())
        QGuiApplication::clipboard()->setImage(image_);
}

void TImageEditor::PasteClipFromClipboard()
{
    if (Ask([&](TCustomDrawer& d) { return d.PasteClipFromClipboard(*this); }))
        return;
    placePicture(QGuiApplication::clipboard()->image(), VisibleOrigin(), QStringLiteral("Paste"));
}

bool TImageEditor::SaveClipToFile(const QString& fileName)
{
    bool written = false;
    if (Ask([&](TCustomDrawer& d) { return d.SaveClipToFile(*this, fileName, written); }))
        return written;
    return SaveImageToFile(fileName);
}

bool TImageEditor::LoadClipFromFile(const QString& fileName)
{
    if (Ask([&](TCustomDrawer& d) { return d.LoadClipFromFile(*this, fileName); }))
        return true;
    const QImage loaded = ReadImageFile(fileName);
    if (loaded.isNull())
        return false;
    placePicture(loaded, VisibleOrigin(), QStringLiteral("Paste"));
    return true;
}

void TImageEditor::placePicture(const QImage& picture, QPoint at, const QString& name)
{
    if (picture.isNull() || image_.isNull())
        return;
    {
        QPainter painter(&image_);
        painter.drawImage(at, ToRgb24(picture));
    }
    ImageModified();
    SaveUndo(name);
}

// Zoom --------------------------------------------------------------------------------------------

void TImageEditor::SetScale(int scale)
{
    scale = ClampScale(scale);
    if (scale == scale_)
        return;
    // Keep the picture's point at the middle of the view where it is.
    const EditorViewport before = editorViewport();
    scale_ = scale;
    updateScrollBars();
    const QPoint scroll = before.scrollKeepingMiddle(scale_);
    horizontalScrollBar()->setValue(scroll.x());
    verticalScrollBar()->setValue(scroll.y());
    Ask([&](TCustomDrawer& d) { return d.Rescale(*this); });
    viewport()->update();
    emit ScaleChanged(scale_);
}

void TImageEditor::ZoomIn()
{
    SetScale(ZoomInScale(scale_));
}

void TImageEditor::ZoomOut()
{
    SetScale(ZoomOutScale(scale_));
}

void TImageEditor::FitToClient()
{
    // The client area without scroll bars: at the fitting scale none is needed.
    SetScale(editorViewport().fitScale(maximumViewportSize()));
}

EditorViewport TImageEditor::editorViewport() const
{
    return EditorViewport(scale_, image_.size(), viewport()->size(),
                          QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

void TImageEditor::updateScrollBars()
{
    const EditorViewport shown = editorViewport();
    const QPoint furthest = shown.scrollMaximum();
    const QSize view = shown.viewSize();
    horizontalScrollBar()->setRange(0, furthest.x());
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(shown.scrollStep());
    verticalScrollBar()->setRange(0, furthest.y());
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(shown.scrollStep());
}

// Undo --------------------------------------------------------------------------------------------

bool TImageEditor::SaveUndo(const QString& name)
{
    return undo_.SaveUndo(image_, name);
}

void TImageEditor::Undo()
{
    if (!undo_.Undo(image_))
        return;
    modified_ = true;
    imageReplaced();
}

void TImageEditor::Redo()
{
    if (!undo_.Redo(image_))
        return;
    modified_ = true;
    imageReplaced();
}

void TImageEditor::ClearUndo()
{
    undo_.Reset(image_);
}

// Tools -------------------------------------------------------------------------------------------

void TImageEditor::SetTool(int tool)
{
    if (tool == tool_)
        return;
    emit ToolChanging(tool_, tool);
    Ask([&](TCustomDrawer& d) { return d.ToolChanging(*this, tool); });
    tool_ = tool;
    mode_ = option_ = value_ = 0;
    Ask([&](TCustomDrawer& d) { return d.ToolChange(*this); });
    viewport()->update();
    emit ToolChanged(tool_);
    emit SettingsChanged();
}

void TImageEditor::SetMode(int mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    Ask([&](TCustomDrawer& d) { return d.SettingsChange(*this); });
    emit SettingsChanged();
}

void TImageEditor::SetOption(int option)
{
    if (option == option_)
        return;
    option_ = option;
    Ask([&](TCustomDrawer& d) { return d.SettingsChange(*this); });
    emit SettingsChanged();
}

void TImageEditor::SetValue(int value)
{
    if (value == value_)
        return;
    value_ = value;
    Ask([&](TCustomDrawer& d) { return d.SettingsChange(*this); });
    emit SettingsChanged();
}

void TImageEditor::SetForeColor(const QColor& colour)
{
    if (colour == foreColor_)
        return;
    foreColor_ = colour;
    Ask([&](TCustomDrawer& d) { return d.ColorsChange(*this); });
    emit ColorsChanged();
}

void TImageEditor::SetBackColor(const QColor& colour)
{
    if (colour == backColor_)
        return;
    backColor_ = colour;
    Ask([&](TCustomDrawer& d) { return d.ColorsChange(*this); });
    emit ColorsChanged();
}

QColor TImageEditor::StrokeColor(Qt::MouseButton button) const
{
    return button == Qt::RightButton ? backColor_ : foreColor_;
}

QString TImageEditor::GetToolName(int tool)
{
    QString name;
    Ask([&](TCustomDrawer& d) { return d.GetToolName(*this, tool, name); });
    emit ToolNameRequest(tool, &name);
    return name;
}

void TImageEditor::ApplyChanges()
{
    Ask([&](TCustomDrawer& d) { return d.ApplyChanges(*this); });
}

void TImageEditor::CancelChanges()
{
    Ask([&](TCustomDrawer& d) { return d.CancelChanges(*this); });
}

// Drawers -----------------------------------------------------------------------------------------

void TImageEditor::InsertDrawer(TCustomDrawer* drawer)
{
    if (drawers_.Insert(drawer))
        drawer->CreateDrawerObject(*this);
}

void TImageEditor::RemoveDrawer(TCustomDrawer* drawer)
{
    if (!drawers_.Contains(drawer))
        return;
    drawer->DestroyDrawerObject(*this);
    drawers_.Remove(drawer);
}

// Events ------------------------------------------------------------------------------------------

void TImageEditor::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().color(QPalette::Dark));
    const EditorViewport view = editorViewport();
    painter.translate(-view.scrollPosition().x(), -view.scrollPosition().y());
    painter.scale(view.zoomFactor(), view.zoomFactor());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    emit BeforePaint(&painter);
    Ask([&](TCustomDrawer& d) { return d.BeforePaintEditor(*this, painter); });
    // Only the picture's pixels that show.
    const QRect shown =
        painter.transform().inverted().mapRect(QRectF(exposed)).toAlignedRect().intersected(image_.rect());
    if (!shown.isEmpty())
        painter.drawImage(QRectF(shown), image_, QRectF(shown));
    Ask([&](TCustomDrawer& d) { return d.AfterPaintEditor(*this, painter); });
    emit AfterPaint(&painter);
}

void TImageEditor::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TImageEditor::scrollContentsBy(int, int)
{
    Ask([&](TCustomDrawer& d) { return d.Rescale(*this); });
    viewport()->update();
}

TDrawEvent TImageEditor::drawEvent(const QMouseEvent* event, bool doubleClick) const
{
    TDrawEvent draw;
    draw.button = event->button();
    draw.buttons = event->buttons();
    draw.modifiers = event->modifiers();
    draw.viewPoint = event->position();
    draw.point = ImagePoint(event->position());
    draw.doubleClick = doubleClick;
    return draw;
}

void TImageEditor::press(QMouseEvent* event, bool doubleClick)
{
    setFocus(Qt::MouseFocusReason);
    // One stroke at a time, with the left or the right button.
    if (stroke_ != Qt::NoButton || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    stroke_ = event->button();
    const TDrawEvent draw = drawEvent(event, doubleClick);
    Ask([&](TCustomDrawer& d) { return d.StartDraw(*this, draw); });
}

void TImageEditor::mousePressEvent(QMouseEvent* event)
{
    press(event, false);
}

void TImageEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    press(event, true);
}

void TImageEditor::mouseMoveEvent(QMouseEvent* event)
{
    const TDrawEvent draw = drawEvent(event, false);
    if (stroke_ != Qt::NoButton)
        Ask([&](TCustomDrawer& d) { return d.Draw(*this, draw); });
    else
        Ask([&](TCustomDrawer& d) { return d.Move(*this, draw); });
    if (!Ask([&](TCustomDrawer& d) { return d.SetCursor(*this, draw.point); }))
        viewport()->setCursor(Qt::CrossCursor);
    emit CursorMoved(draw.point);
}

void TImageEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != stroke_)
        return;
    const TDrawEvent draw = drawEvent(event, false);
    stroke_ = Qt::NoButton;
    Ask([&](TCustomDrawer& d) { return d.StopDraw(*this, draw); });
}

void TImageEditor::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0)
            ZoomIn();
        else if (event->angleDelta().y() < 0)
            ZoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TImageEditor::keyPressEvent(QKeyEvent* event)
{
    if (Ask([&](TCustomDrawer& d) { return d.KeyDown(*this, *event); }))
        return;
    if (!event->text().isEmpty() && Ask([&](TCustomDrawer& d) { return d.KeyPress(*this, event->text()); }))
        return;
    QAbstractScrollArea::keyPressEvent(event);
}

void TImageEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (!Ask([&](TCustomDrawer& d) { return d.KeyUp(*this, *event); }))
        QAbstractScrollArea::keyReleaseEvent(event);
}

bool TImageEditor::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Enter)
        Ask([&](TCustomDrawer& d) { return d.MouseEnter(*this); });
    else if (event->type() == QEvent::Leave)
        Ask([&](TCustomDrawer& d) { return d.MouseLeave(*this); });
    return QAbstractScrollArea::viewportEvent(event);
}

void TImageEditor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        Ask([&](TCustomDrawer& d) { return d.FontChange(*this); });
    QAbstractScrollArea::changeEvent(event);
}

} // namespace lumetra::graphics
