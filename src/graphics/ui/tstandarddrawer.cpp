/*
 * Implements the standard drawer, which the image editor calls for input, tool switches, pending
 * changes, clipboard actions and painting over the canvas. A press starts a tool: selection and
 * text go to their helper objects, the picker and fill act at once, the polyline collects points
 * in an object the editor stores for this drawer, and the freehand and shape tools open a Stroke
 * that Draw extends and StopDraw closes with one undo step. CancelChanges and ApplyChanges sweep
 * every kind of pending work (open stroke, polyline, floating selection, text) and report whether
 * any existed, which KeyDown and UndoChange build on.
 */
#include "tstandarddrawer.h"

#include "drawops.h"
#include "floatingselection.h"
#include "imagefile.h"
#include "polylinepoints.h"
#include "shapedrawing.h"
#include "timageeditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>

namespace lumetra::graphics {

namespace {

// The three tools that restore a saved base picture and redraw on every move instead of adding
// pixels.
bool isShape(int tool)
{
    return tool == stRectangle || tool == stRoundRect || tool == stEllipse;
}

// Anything other than the rounded rectangle or the ellipse yields Rectangle.
Shape shapeOf(int tool)
{
    switch (tool) {
    case stRoundRect:
        return Shape::RoundedRectangle;
    case stEllipse:
        return Shape::Ellipse;
    default:
        return Shape::Rectangle;
    }
}

} // namespace

// The selection helper is given a reference to this drawer.
TStandardDrawer::TStandardDrawer() : selection_(*this) {}

TStandardDrawer::~TStandardDrawer() = default;

// These strings also name undo steps, so a change here renames the entries saved afterwards; the
// colour picker, stNone and unknown numbers get an empty string.
QString TStandardDrawer::toolName(int tool)
{
    switch (tool) {
    case stSelection:
        return QStringLiteral("Selection operation");
    case stEraser:
        return QStringLiteral("Eraser");
    case stPencil:
        return QStringLiteral("Pencil");
    case stPolyline:
        return QStringLiteral("Polyline");
    case stBrush:
        return QStringLiteral("Brush");
    case stSpray:
        return QStringLiteral("Spray");
    case stFill:
        return QStringLiteral("Fill");
    case stRectangle:
        return QStringLiteral("Rectangle");
    case stRoundRect:
        return QStringLiteral("Rounded rectangle");
    case stEllipse:
        return QStringLiteral("Ellipse");
    case stText:
        return QStringLiteral("Text");
    default:
        return {};
    }
}

// The polyline state is stored in the editor, keyed by this drawer; the cast yields null when
// nothing is stored or the stored object is of another type.
PolylinePoints* TStandardDrawer::polylinePoints(const TImageEditor& editor) const
{
    return dynamic_cast<PolylinePoints*>(editor.drawerObject(this));
}

// Reports true for every number, including those whose name is empty.
bool TStandardDrawer::GetToolName(TImageEditor&, int tool, QString& name)
{
    name = toolName(tool);
    return true;
}

// Keys and cursor ---------------------------------------------------------------------------------

bool TStandardDrawer::KeyDown(TImageEditor& editor, QKeyEvent& event)
{
    // Escape first cancels pending work and only when nothing was pending discards the selection.
    // Delete acts only while the selection tool is active.
    switch (event.key()) {
    case Qt::Key_Escape:
        return CancelChanges(editor) || selection_.discard(editor);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ApplyChanges(editor);
    case Qt::Key_Delete:
        return editor.Tool() == stSelection && selection_.deleteSelection(editor);
    default:
        return false;
    }
}

// Only the selection, text and picker tools set a cursor here; the others return false.
bool TStandardDrawer::SetCursor(TImageEditor& editor, QPoint point)
{
    switch (editor.Tool()) {
    case stSelection:
        return selection_.SetCursor(editor, point);
    case stText:
        editor.viewport()->setCursor(Qt::IBeamCursor);
        return true;
    case stColorPicker:
        editor.viewport()->setCursor(Qt::PointingHandCursor);
        return true;
    default:
        return false;
    }
}

bool TStandardDrawer::Move(TImageEditor& editor, const DrawEvent& event)
{
    // Only a polyline with at least one point tracks the pointer, so AfterPaintEditor can draw the
    // trailing segment to it.
    PolylinePoints* polyline = polylinePoints(editor);
    if (polyline == nullptr || polyline->Points.isEmpty())
        return false;
    polyline->Cursor = event.point;
    editor.viewport()->update();
    return true;
}

bool TStandardDrawer::MouseLeave(TImageEditor& editor)
{
    PolylinePoints* polyline = polylinePoints(editor);
    // Dropping the pointer position removes the trailing segment from the preview; a repeated
    // leave does nothing and returns false.
    if (polyline == nullptr || !polyline->Cursor)
        return false;
    polyline->Cursor.reset();
    editor.viewport()->update();
    return true;
}

// Strokes -----------------------------------------------------------------------------------------

bool TStandardDrawer::StartDraw(TImageEditor& editor, const DrawEvent& event)
{
    const int tool = editor.Tool();
    const QPoint p = event.point;
    QImage& image = editor.canvas();
    // With no tool or no picture the press is ignored and no stroke opens.
    if (tool == stNone || image.isNull())
        return false;
    switch (tool) {
    case stSelection:
        return selection_.start(editor, event);
    case stText:
        return text_.start(editor, event);
    case stColorPicker:
        // A press outside the picture picks nothing but still counts as handled. The right button
        // sets the background colour, any other button the foreground.
        if (image.rect().contains(p)) {
            const QColor picked = image.pixelColor(p);
            if (event.button == Qt::RightButton)
                editor.SetBackColor(picked);
            else
                editor.SetForeColor(picked);
        }
        return true;
    case stFill:
        // An undo step is saved only when floodFill returns true.
        if (floodFill(image, p, editor.strokeColor(event.button), editor.Mode())) {
            editor.markImageModified();
            editor.SaveUndo(toolName(stFill));
        }
        return true;
    case stPolyline: {
        PolylinePoints* polyline = polylinePoints(editor);
        // The object is created on demand, since ToolChanging removes it when the polyline tool is
        // left.
        if (polyline == nullptr) {
            editor.setDrawerObject(this, std::make_unique<PolylinePoints>());
            polyline = polylinePoints(editor);
        }
        // The first click of a double click placed the last point already.
        if (event.doubleClick)
            return finishPolyline(editor);
        // The colour comes from the first point's button; later clicks with the other button add
        // points in the same colour.
        if (polyline->Points.isEmpty())
            polyline->Colour = editor.strokeColor(event.button);
        polyline->Points.append(p);
        polyline->Cursor = p;
        editor.viewport()->update();
        return true;
    }
    default:
        break;
    }
    // Remaining tools (pencil, eraser, brush, spray, shapes and unlisted numbers) open a stroke.
    // The eraser paints in the background colour whatever the button.
    stroke_ = Stroke();
    stroke_.active = true;
    stroke_.colour = tool == stEraser ? editor.BackColor() : editor.strokeColor(event.button);
    stroke_.start = stroke_.last = p;
    // Shapes keep a copy of the picture so each move can restore it and draw the shape anew from
    // the start point to the pointer.
    if (isShape(tool))
        stroke_.base = image;
    switch (tool) {
    case stPencil:
        // The press alone marks the picture, so a click without movement still leaves a dot,
        // squares, a spray or a zero-size shape.
        drawDot(image, p, stroke_.colour, editor.Value());
        break;
    case stEraser:
    case stBrush:
        stampSquares(image, p, p, editor.Value(), stroke_.colour);
        break;
    case stSpray:
        sprayStamp(image, editor.Mode(), p, stroke_.colour);
        break;
    default:
        drawShape(image, shapeOf(tool), p, p, stroke_.colour, editor.Value());
        break;
    }
    editor.markImageModified();
    return true;
}

bool TStandardDrawer::Draw(TImageEditor& editor, const DrawEvent& event)
{
    // Presses that open no stroke (picker, fill, polyline, text) make later moves draw nothing.
    if (editor.Tool() == stSelection)
        return selection_.Draw(editor, event);
    if (!stroke_.active)
        return false;
    paintTo(editor, event.point);
    return true;
}

bool TStandardDrawer::StopDraw(TImageEditor& editor, const DrawEvent& event)
{
    if (editor.Tool() == stSelection)
        return selection_.stop(editor, event);
    if (!stroke_.active)
        return false;
    finishStroke(editor, event.point);
    return true;
}

// Each segment runs from the last point to the new one, so fast moves leave no gaps; spray stamps
// only at the new point. Shapes restore the base first: dragging from (10,10) to (50,40) and back
// to (30,20) leaves only the shape from (10,10) to (30,20).
void TStandardDrawer::paintTo(TImageEditor& editor, QPoint point)
{
    QImage& image = editor.canvas();
    const int tool = editor.Tool();
    switch (tool) {
    case stPencil:
        drawLine(image, stroke_.last, point, stroke_.colour, editor.Value());
        break;
    case stEraser:
    case stBrush:
        stampSquares(image, stroke_.last, point, editor.Value(), stroke_.colour);
        break;
    case stSpray:
        sprayStamp(image, editor.Mode(), point, stroke_.colour);
        break;
    default:
        if (isShape(tool)) {
            image = stroke_.base;
            drawShape(image, shapeOf(tool), stroke_.start, point, stroke_.colour, editor.Value());
        }
        break;
    }
    stroke_.last = point;
    editor.markImageModified();
}

void TStandardDrawer::finishStroke(TImageEditor& editor, QPoint point)
{
    // A release where the last move already painted adds nothing; without the check a spray would
    // stamp again at that point.
    if (point != stroke_.last)
        paintTo(editor, point);
    // One undo step per stroke, named after the current tool, saved after all its painting.
    stroke_ = Stroke();
    editor.SaveUndo(toolName(editor.Tool()));
}

bool TStandardDrawer::finishPolyline(TImageEditor& editor)
{
    PolylinePoints* polyline = polylinePoints(editor);
    if (polyline == nullptr || polyline->Points.isEmpty())
        return false;
    // Drawn with the current Value, not the one set at the first point; SettingsChange repaints
    // the preview so it matches.
    drawPolyline(editor.canvas(), polyline->Points, polyline->Colour, editor.Value());
    polyline->Points.clear();
    polyline->Cursor.reset();
    editor.markImageModified();
    editor.SaveUndo(toolName(stPolyline));
    return true;
}

bool TStandardDrawer::dropPolyline(TImageEditor& editor)
{
    PolylinePoints* polyline = polylinePoints(editor);
    if (polyline == nullptr || polyline->Points.isEmpty())
        return false;
    polyline->Points.clear();
    polyline->Cursor.reset();
    editor.viewport()->update();
    return true;
}

// Pending changes ---------------------------------------------------------------------------------

bool TStandardDrawer::CancelChanges(TImageEditor& editor)
{
    bool cancelled = false;
    if (stroke_.active) {
        // A shape goes back to the picture before it; the stroke ends here.
        if (!stroke_.base.isNull()) {
            editor.canvas() = stroke_.base;
            editor.markImageModified();
        } else {
            // A freehand stroke has already changed the picture, so cancelling keeps its pixels
            // and closes it with an undo step, as finishing would.
            editor.SaveUndo(toolName(editor.Tool()));
        }
        stroke_ = Stroke();
        cancelled = true;
    }
    // The |= form calls every cleanup even when an earlier one already reported work; switching to
    // || would skip them.
    cancelled |= dropPolyline(editor);
    // Only a floating selection counts as pending here; a plain marked area is left for the
    // caller.
    if (FloatingSelection* selection = selection_.floatingSelection(editor);
        selection != nullptr && selection->isFloating())
        cancelled |= selection_.discard(editor);
    cancelled |= text_.discard();
    if (cancelled)
        editor.viewport()->update();
    return cancelled;
}

bool TStandardDrawer::ApplyChanges(TImageEditor& editor)
{
    bool applied = false;
    // Each kind of pending work is applied whatever the others returned, because |= evaluates
    // every call.
    if (stroke_.active) {
        finishStroke(editor, stroke_.last);
        applied = true;
    }
    applied |= finishPolyline(editor);
    applied |= selection_.drop(editor);
    applied |= text_.apply(editor);
    return applied;
}

bool TStandardDrawer::UndoChange(TImageEditor& editor, UndoStep step)
{
    // Saving is never intercepted.
    if (step == UndoStep::Save)
        return false;
    // An undo first takes back what is still unfinished; only a mere marked area lets it through.
    const bool pending = CancelChanges(editor);
    // With nothing pending, a marked area is removed and the result is still false, the same as
    // when there was none.
    if (!pending && selection_.discard(editor))
        return false;
    return pending;
}

// Tools -------------------------------------------------------------------------------------------

bool TStandardDrawer::ToolChanging(TImageEditor& editor, int)
{
    // editor.Tool() is switched on as the tool being left. An open stroke is finished with an undo
    // step rather than lost.
    if (stroke_.active)
        finishStroke(editor, stroke_.last);
    switch (editor.Tool()) {
    case stSelection:
        selection_.drop(editor);
        selection_.discard(editor);
        break;
    case stPolyline:
        // An unfinished polyline is dropped, its points go with it.
        editor.setDrawerObject(this, nullptr);
        editor.viewport()->update();
        break;
    case stText:
        text_.apply(editor);
        break;
    default:
        break;
    }
    return false;
}

bool TStandardDrawer::ToolChange(TImageEditor& editor)
{
    // Sets the defaults of the newly chosen tool; spray and fill get back the Mode remembered by
    // SettingsChange, so choosing spray pattern 2, moving to the pencil and back restores 2.
    switch (editor.Tool()) {
    case stSelection:
        selection_.drop(editor);
        break;
    case stEraser:
    case stBrush:
        editor.SetMode(0);
        editor.SetValue(4);
        break;
    case stPencil:
    case stRectangle:
    case stRoundRect:
    case stEllipse:
        editor.SetValue(1);
        break;
    case stPolyline:
        editor.SetValue(1);
        // A fresh, empty polyline object replaces any stored one.
        editor.setDrawerObject(this, std::make_unique<PolylinePoints>());
        break;
    case stSpray:
        editor.SetMode(sprayPattern_);
        break;
    case stFill:
        editor.SetMode(fillStyle_);
        break;
    case stText:
        editor.SetMode(0);
        text_.discard();
        break;
    default:
        break;
    }
    return false;
}

bool TStandardDrawer::SettingsChange(TImageEditor& editor)
{
    // Remembers the spray and fill Mode for ToolChange; for the polyline, a new Value changes the
    // preview's width, so the view is repainted.
    if (editor.Tool() == stSpray)
        sprayPattern_ = editor.Mode();
    else if (editor.Tool() == stFill)
        fillStyle_ = editor.Mode();
    else if (editor.Tool() == stPolyline)
        editor.viewport()->update();
    return false;
}

// Runs for every tool, so text_.place is called even while the text tool is not active; the same
// holds for FontChange and Rescale.
bool TStandardDrawer::ColorsChange(TImageEditor& editor)
{
    text_.place(editor);
    return false;
}

bool TStandardDrawer::FontChange(TImageEditor& editor)
{
    text_.place(editor);
    return false;
}

bool TStandardDrawer::Rescale(TImageEditor& editor)
{
    text_.place(editor);
    return false;
}

bool TStandardDrawer::AfterPaintEditor(TImageEditor& editor, QPainter& painter)
{
    // A floating selection takes precedence over the polyline preview; its paint receives the
    // background colour.
    if (const FloatingSelection* selection = selection_.floatingSelection(editor)) {
        selection->paint(painter, editor.BackColor());
        return true;
    }
    const PolylinePoints* polyline = polylinePoints(editor);
    if (polyline == nullptr || polyline->Points.isEmpty())
        return false;
    // The line as it will be drawn, on a transparent layer over its own pixels only.
    QList<QPoint> points = polyline->Points;
    if (polyline->Cursor)
        points.append(*polyline->Cursor);
    const QRect bounds = polylineBounds(points, editor.Value()).intersected(editor.GetImage().rect());
    // All points lying outside the picture give an empty intersection and nothing is drawn.
    if (bounds.isEmpty())
        return false;
    // The preview layer covers only the polyline's bounds for the current width, not the whole
    // picture.
    QImage layer(bounds.size(), QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    // Points are shifted into layer coordinates; drawing the layer at bounds.topLeft() moves them
    // back into place.
    for (QPoint& p : points)
        p -= bounds.topLeft();
    drawPolyline(layer, points, polyline->Colour, editor.Value());
    painter.drawImage(bounds.topLeft(), layer);
    return true;
}

// The selection -----------------------------------------------------------------------------------

bool TStandardDrawer::DeleteClip(TImageEditor& editor)
{
    return selection_.deleteSelection(editor);
}

bool TStandardDrawer::CopyClipToClipboard(TImageEditor& editor)
{
    return selection_.copy(editor);
}

bool TStandardDrawer::PasteClipFromClipboard(TImageEditor& editor)
{
    const QImage clip = QGuiApplication::clipboard()->image();
    // A null clipboard image or no picture returns false without switching tools; otherwise the
    // tool becomes selection before the paste.
    if (clip.isNull() || editor.GetImage().isNull())
        return false;
    editor.SetTool(stSelection);
    return selection_.paste(editor, clip);
}

bool TStandardDrawer::LoadClipFromFile(TImageEditor& editor, const QString& fileName)
{
    const QImage loaded = readImageFile(fileName);
    // A null result from readImageFile returns false, as for an empty clipboard.
    if (loaded.isNull() || editor.GetImage().isNull())
        return false;
    editor.SetTool(stSelection);
    return selection_.paste(editor, loaded);
}

bool TStandardDrawer::SaveClipToFile(TImageEditor& editor, const QString& fileName, bool& written)
{
    return selection_.saveClip(editor, fileName, written);
}

bool TStandardDrawer::CropBySelection(TImageEditor& editor)
{
    return selection_.crop(editor);
}

bool TStandardDrawer::DestroyDrawerObject(TImageEditor& editor)
{
    // Drops the text box and the stored polyline object; returns false like the other
    // notifications.
    text_.discard();
    editor.setDrawerObject(this, nullptr);
    return false;
}

} // namespace lumetra::graphics
