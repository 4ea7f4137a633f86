/*
 * Holds one picture in image_ and shows it zoomed and scrolled. It hands every edit, mouse, key
 * and paint step to the drawers through ask, and falls back to its own handling where no drawer
 * takes a call. Whole-picture changes follow one order: ApplyChanges puts down pending tool work,
 * image_ is replaced, modified_ is set, imageReplaced updates the scroll bars, repaints and tells
 * the drawers and the page, and SaveUndo records a snapshot. Setting or loading a picture instead
 * cancels pending work and resets the undo list. scale_ holds the zoom, the scroll bars hold the
 * scroll position, and EditorViewport turns both into coordinates.
 */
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
    // Antialiasing is off, so text drawn with the surface's font has only hard-edged pixels.
    QFont drawing(QStringLiteral("Tahoma"));
    drawing.setPointSize(12);
    drawing.setStyleStrategy(QFont::NoAntialias);
    setFont(drawing);
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking delivers moves without a button held, which feed the drawers' Move, the
    // cursor choice and cursorMoved.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::CrossCursor);
    // paintEvent fills every exposed rectangle itself, so Qt's background fill would only be
    // painted over.
    viewport()->setAutoFillBackground(false);
    // The surface treats a true result from ask as a drawer having taken the call, so an undo or
    // redo step goes ahead only when no drawer claims UndoChange.
    undo_.consent = [this](UndoStep step) {
        return !ask([&](TCustomDrawer& d) { return d.UndoChange(*this, step); });
    };
    undo_.changed = [this] { emit undoChanged(); };
    insertDrawer(standard_.get());
}

TImageEditor::~TImageEditor()
{
    // The hooks are cleared first, so nothing that happens while drawers are removed calls back
    // into the surface through the undo list.
    undo_.consent = nullptr;
    undo_.changed = nullptr;
    // Each drawer goes through removeDrawer, so every one gets DestroyDrawerObject before the
    // collection empties.
    while (!drawers_.isEmpty())
        removeDrawer(drawers_.first());
}

// The picture -------------------------------------------------------------------------------------

void TImageEditor::CreateImage(int width, int height)
{
    // Tool 0 is selected and unfinished work is dropped before the new picture exists, so nothing
    // pending lands on it.
    SetTool(0);
    CancelChanges();
    // Sides of zero or less become 1, so 0 by 5 gives a 1 by 5 picture.
    QImage blank(std::max(width, 1), std::max(height, 1), QImage::Format_RGB888);
    blank.fill(backColor_);
    image_ = blank;
    undo_.reset(image_);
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
    const QImage loaded = readImageFile(fileName);
    if (loaded.isNull())
        return false;
    SetImage(loaded);
    return true;
}

bool TImageEditor::SaveImageToFile(const QString& fileName) const
{
    return writeImageFile(image_, fileName);
}

bool TImageEditor::SaveImageToJpeg(const QString& fileName, int quality) const
{
    // Quality is kept within 0..100: 150 is written as 100, and -5 as 0.
    return writeImageFile(image_, fileName, "jpg", std::clamp(quality, 0, 100));
}

void TImageEditor::SetImage(const QImage& image)
{
    // Unlike changeImage, pending tool work is dropped rather than put down, and the undo list
    // restarts from the new picture.
    CancelChanges();
    image_ = toRgb24(image);
    undo_.reset(image_);
    modified_ = false;
    imageReplaced();
}

void TImageEditor::changeImage(const QImage& image, const QString& name)
{
    // Pending work is put down on the old picture first, so it belongs to the previous undo step,
    // and the snapshot is taken only after the drawers have seen the new picture.
    ApplyChanges();
    image_ = toRgb24(image);
    modified_ = true;
    imageReplaced();
    SaveUndo(name);
}

void TImageEditor::markImageModified()
{
    modified_ = true;
    viewport()->update();
    emit imageChanged();
}

void TImageEditor::imageReplaced()
{
    // The scroll ranges follow the new size before the repaint; drawers hear of the change before
    // the page's imageChanged signal.
    updateScrollBars();
    viewport()->update();
    ask([&](TCustomDrawer& d) { return d.ImageChange(*this); });
    emit imageChanged();
}

// Geometry ----------------------------------------------------------------------------------------

void TImageEditor::Resize(int width, int height, HorizontalAlign horz, VerticalAlign vert)
{
    // A floating selection or other unfinished work is put down before the resize, so it is part
    // of the resized picture.
    ApplyChanges();
    image_ = resizeImage(image_, width, height, horz, vert, backColor_);
    modified_ = true;
    imageReplaced();
    SaveUndo(QStringLiteral("Resize"));
}

void TImageEditor::Resample(int width, int height, bool smoothing)
{
    if (image_.isNull())
        return;
    ApplyChanges();
    image_ = resampleImage(image_, width, height, smoothing);
    modified_ = true;
    imageReplaced();
    SaveUndo(QStringLiteral("Resample"));
}

bool TImageEditor::ResizeDialog()
{
    ImageSizeDialog dialog(ImageSizeDialog::ForResize, image_.size(), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Resize(dialog.imageWidth(), dialog.imageHeight(), dialog.horizontalAlign(), dialog.verticalAlign());
    return true;
}

bool TImageEditor::ResampleDialog()
{
    ImageSizeDialog dialog(ImageSizeDialog::ForResample, image_.size(), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Resample(dialog.imageWidth(), dialog.imageHeight(), dialog.smoothing());
    return true;
}

bool TImageEditor::CropByRect(const QRect& rect)
{
    // Pending work is put down even when the crop then fails and false is returned; in that case
    // the picture, modified_ and the undo list stay as they were.
    ApplyChanges();
    const QImage cropped = cropImage(image_, rect);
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
    return ask([&](TCustomDrawer& d) { return d.CropBySelection(*this); });
}

// The selection -----------------------------------------------------------------------------------

void TImageEditor::DeleteClip()
{
    ask([&](TCustomDrawer& d) { return d.DeleteClip(*this); });
}

void TImageEditor::CutClipToClipboard()
{
    // The copy comes first, because DeleteClip removes the selection it reads from.
    CopyClipToClipboard();
    DeleteClip();
}

void TImageEditor::CopyClipToClipboard()
{
    // Without a selection the whole picture is copied.
    if (!ask([&](TCustomDrawer& d) { return d.CopyClipToClipboard(*this); }) && !image_.isNull())
        QGuiApplication::clipboard()->setImage(image_);
}

void TImageEditor::PasteClipFromClipboard()
{
    if (ask([&](TCustomDrawer& d) { return d.PasteClipFromClipboard(*this); }))
        return;
    // When no drawer takes the paste, the clipboard picture is drawn straight onto the picture at
    // the first visible pixel as one undo step; an empty clipboard changes nothing.
    placePicture(QGuiApplication::clipboard()->image(), visibleOrigin(), QStringLiteral("Paste"));
}

bool TImageEditor::SaveClipToFile(const QString& fileName)
{
    // A drawer that takes the call reports through written whether the file was written; otherwise
    // the whole picture is saved.
    bool written = false;
    if (ask([&](TCustomDrawer& d) { return d.SaveClipToFile(*this, fileName, written); }))
        return written;
    return SaveImageToFile(fileName);
}

bool TImageEditor::LoadClipFromFile(const QString& fileName)
{
    if (ask([&](TCustomDrawer& d) { return d.LoadClipFromFile(*this, fileName); }))
        return true;
    const QImage loaded = readImageFile(fileName);
    if (loaded.isNull())
        return false;
    placePicture(loaded, visibleOrigin(), QStringLiteral("Paste"));
    return true;
}

void TImageEditor::placePicture(const QImage& picture, QPoint at, const QString& name)
{
    if (picture.isNull() || image_.isNull())
        return;
    {
        // The painter is destroyed at the closing brace, so painting ends before the picture is
        // marked modified and snapshotted.
        QPainter painter(&image_);
        painter.drawImage(at, toRgb24(picture));
    }
    markImageModified();
    SaveUndo(name);
}

// Zoom --------------------------------------------------------------------------------------------

void TImageEditor::SetScale(int scale)
{
    // A request that clamps to the current scale does nothing and emits no signal.
    scale = clampScale(scale);
    if (scale == scale_)
        return;
    // Keep the picture's point at the middle of the view where it is.
    const EditorViewport before = editorViewport();
    scale_ = scale;
    // The ranges are updated before the values are set, because a scroll bar clamps its value to
    // its range.
    updateScrollBars();
    const QPoint scroll = before.scrollKeepingMiddle(scale_);
    horizontalScrollBar()->setValue(scroll.x());
    verticalScrollBar()->setValue(scroll.y());
    ask([&](TCustomDrawer& d) { return d.Rescale(*this); });
    viewport()->update();
    emit scaleChanged(scale_);
}

void TImageEditor::ZoomIn()
{
    SetScale(zoomInScale(scale_));
}

void TImageEditor::ZoomOut()
{
    SetScale(zoomOutScale(scale_));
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
    // Each bar runs from 0 to the furthest scroll, pages by one view and steps by EditorViewport's
    // scroll step.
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
    // When there is nothing to undo, nothing changes; after a step the picture counts as modified,
    // even when it matches the first snapshot.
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
    undo_.reset(image_);
}

// Tools -------------------------------------------------------------------------------------------

void TImageEditor::SetTool(int tool)
{
    // Choosing the current tool again does nothing, and its settings are kept.
    if (tool == tool_)
        return;
    // The page and the drawers are told while tool_ still holds the old tool, so they can finish
    // its work. Mode, option and value then restart at 0 for every new tool, before ToolChange
    // runs.
    emit ToolChanging(tool_, tool);
    ask([&](TCustomDrawer& d) { return d.ToolChanging(*this, tool); });
    tool_ = tool;
    mode_ = option_ = value_ = 0;
    ask([&](TCustomDrawer& d) { return d.ToolChange(*this); });
    viewport()->update();
    emit toolChanged(tool_);
    emit settingsChanged();
}

void TImageEditor::SetMode(int mode)
{
    // An unchanged value sends no notification; this holds for the mode, option, value and both
    // colours.
    if (mode == mode_)
        return;
    mode_ = mode;
    ask([&](TCustomDrawer& d) { return d.SettingsChange(*this); });
    emit settingsChanged();
}

void TImageEditor::SetOption(int option)
{
    if (option == option_)
        return;
    option_ = option;
    ask([&](TCustomDrawer& d) { return d.SettingsChange(*this); });
    emit settingsChanged();
}

void TImageEditor::SetValue(int value)
{
    if (value == value_)
        return;
    value_ = value;
    ask([&](TCustomDrawer& d) { return d.SettingsChange(*this); });
    emit settingsChanged();
}

void TImageEditor::SetForeColor(const QColor& colour)
{
    if (colour == foreColor_)
        return;
    foreColor_ = colour;
    ask([&](TCustomDrawer& d) { return d.ColorsChange(*this); });
    emit colorsChanged();
}

void TImageEditor::SetBackColor(const QColor& colour)
{
    if (colour == backColor_)
        return;
    backColor_ = colour;
    ask([&](TCustomDrawer& d) { return d.ColorsChange(*this); });
    emit colorsChanged();
}

QColor TImageEditor::strokeColor(Qt::MouseButton button) const
{
    // Only the right button paints in the back colour; the left button and any other button paint
    // in the fore colour.
    return button == Qt::RightButton ? backColor_ : foreColor_;
}

QString TImageEditor::GetToolName(int tool)
{
    QString name;
    // The drawers fill name first, and the signal then lets the page keep or replace it. The
    // result is empty when neither names the tool.
    ask([&](TCustomDrawer& d) { return d.GetToolName(*this, tool, name); });
    emit toolNameRequest(tool, &name);
    return name;
}

void TImageEditor::ApplyChanges()
{
    ask([&](TCustomDrawer& d) { return d.ApplyChanges(*this); });
}

void TImageEditor::CancelChanges()
{
    ask([&](TCustomDrawer& d) { return d.CancelChanges(*this); });
}

// Drawers -----------------------------------------------------------------------------------------

void TImageEditor::insertDrawer(TCustomDrawer* drawer)
{
    // CreateDrawerObject runs only when insert reports the drawer as added.
    if (drawers_.insert(drawer))
        drawer->CreateDrawerObject(*this);
}

void TImageEditor::removeDrawer(TCustomDrawer* drawer)
{
    if (!drawers_.contains(drawer))
        return;
    // The drawer is told while it is still in the collection, so it can still reach its data and
    // object through the surface.
    drawer->DestroyDrawerObject(*this);
    drawers_.remove(drawer);
}

// Events ------------------------------------------------------------------------------------------

void TImageEditor::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    // The exposed area is first filled with the palette's dark colour, which is what stays visible
    // outside the picture.
    painter.fillRect(exposed, palette().color(QPalette::Dark));
    const EditorViewport view = editorViewport();
    // A picture pixel p lands at p × zoom − scroll. SmoothPixmapTransform is off, so zoomed pixels
    // stay sharp squares.
    painter.translate(-view.scrollPosition().x(), -view.scrollPosition().y());
    painter.scale(view.zoomFactor(), view.zoomFactor());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    emit beforePaint(&painter);
    ask([&](TCustomDrawer& d) { return d.BeforePaintEditor(*this, painter); });
    // Only the picture's pixels that show.
    const QRect shown =
        painter.transform().inverted().mapRect(QRectF(exposed)).toAlignedRect().intersected(image_.rect());
    if (!shown.isEmpty())
        painter.drawImage(QRectF(shown), image_, QRectF(shown));
    ask([&](TCustomDrawer& d) { return d.AfterPaintEditor(*this, painter); });
    emit afterPaint(&painter);
}

void TImageEditor::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The scroll ranges depend on the viewport size, so they are recomputed after every resize.
    updateScrollBars();
}

void TImageEditor::scrollContentsBy(int, int)
{
    // The viewport is not shifted pixel by pixel: drawers are told to follow the new position, and
    // the whole view is repainted.
    ask([&](TCustomDrawer& d) { return d.Rescale(*this); });
    viewport()->update();
}

DrawEvent TImageEditor::drawEvent(const QMouseEvent* event, bool doubleClick) const
{
    DrawEvent draw;
    // button is the one that changed in this event, buttons those held down; point is the picture
    // pixel under the cursor.
    draw.button = event->button();
    draw.buttons = event->buttons();
    draw.modifiers = event->modifiers();
    draw.viewPoint = event->position();
    draw.point = imagePoint(event->position());
    draw.doubleClick = doubleClick;
    return draw;
}

void TImageEditor::press(QMouseEvent* event, bool doubleClick)
{
    // Focus is taken even when the press is then ignored, so keys still reach the surface.
    setFocus(Qt::MouseFocusReason);
    // One stroke at a time, with the left or the right button.
    if (stroke_ != Qt::NoButton || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    stroke_ = event->button();
    const DrawEvent draw = drawEvent(event, doubleClick);
    ask([&](TCustomDrawer& d) { return d.StartDraw(*this, draw); });
}

void TImageEditor::mousePressEvent(QMouseEvent* event)
{
    press(event, false);
}

void TImageEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a press, a release and then the double click, so the double click starts a fresh
    // stroke with doubleClick set.
    press(event, true);
}

void TImageEditor::mouseMoveEvent(QMouseEvent* event)
{
    const DrawEvent draw = drawEvent(event, false);
    // Drawers get Draw while a stroke is held and Move otherwise.
    if (stroke_ != Qt::NoButton)
        ask([&](TCustomDrawer& d) { return d.Draw(*this, draw); });
    else
        ask([&](TCustomDrawer& d) { return d.Move(*this, draw); });
    // The cross cursor comes back whenever no drawer sets one.
    if (!ask([&](TCustomDrawer& d) { return d.SetCursor(*this, draw.point); }))
        viewport()->setCursor(Qt::CrossCursor);
    emit cursorMoved(draw.point);
}

void TImageEditor::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the release of the button that started the stroke ends it.
    if (event->button() != stroke_)
        return;
    const DrawEvent draw = drawEvent(event, false);
    // stroke_ is cleared before StopDraw runs, so the surface is ready for the next press whatever
    // StopDraw does.
    stroke_ = Qt::NoButton;
    ask([&](TCustomDrawer& d) { return d.StopDraw(*this, draw); });
}

void TImageEditor::wheelEvent(QWheelEvent* event)
{
    // Ctrl with the wheel zooms one step per event, whatever the delta's size. A purely horizontal
    // delta does nothing, but the event is still accepted and never scrolls.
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
    // KeyDown is offered first. Then KeyPress is offered, only for keys that produce text, and the
    // scroll area's own key handling runs only when neither was taken.
    if (ask([&](TCustomDrawer& d) { return d.KeyDown(*this, *event); }))
        return;
    if (!event->text().isEmpty() && ask([&](TCustomDrawer& d) { return d.KeyPress(*this, event->text()); }))
        return;
    QAbstractScrollArea::keyPressEvent(event);
}

void TImageEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (!ask([&](TCustomDrawer& d) { return d.KeyUp(*this, *event); }))
        QAbstractScrollArea::keyReleaseEvent(event);
}

bool TImageEditor::viewportEvent(QEvent* event)
{
    // Enter and Leave are reported to the drawers and then passed on unchanged.
    if (event->type() == QEvent::Enter)
        ask([&](TCustomDrawer& d) { return d.MouseEnter(*this); });
    else if (event->type() == QEvent::Leave)
        ask([&](TCustomDrawer& d) { return d.MouseLeave(*this); });
    return QAbstractScrollArea::viewportEvent(event);
}

void TImageEditor::changeEvent(QEvent* event)
{
    // Drawers hear of a new font, such as one that follows the surface's font, before the base
    // class handles the change.
    if (event->type() == QEvent::FontChange)
        ask([&](TCustomDrawer& d) { return d.FontChange(*this); });
    QAbstractScrollArea::changeEvent(event);
}

} // namespace lumetra::graphics
