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

bool IsShape(int tool)
{
    return tool == stRectangle || tool == stRoundRect || tool == stEllipse;
}

Shape ShapeOf(int tool)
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

TStandardDrawer::TStandardDrawer() : selection_(*this) {}

TStandardDrawer::~TStandardDrawer() = default;

QString TStandardDrawer::ToolName(int tool)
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

PolylinePoints* TStandardDrawer::Polyline(const TImageEditor& editor) const
{
    return dynamic_cast<PolylinePoints*>(editor.DrawerObject(this));
}

bool TStandardDrawer::GetToolName(TImageEditor&, int tool, QString& name)
{
    name = ToolName(tool);
    return true;
}

// Keys and cursor ---------------------------------------------------------------------------------

bool TStandardDrawer::KeyDown(TImageEditor& editor, QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Escape:
        return CancelChanges(editor) || selection_.Discard(editor);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ApplyChanges(editor);
    case Qt::Key_Delete:
        return editor.Tool() == stSelection && selection_.Delete(editor);
    default:
        return false;
    }
}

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

bool TStandardDrawer::Move(TImageEditor& editor, const TDrawEvent& event)
{
    PolylinePoints* polyline = Polyline(editor);
    if (polyline == nullptr || polyline->Points.isEmpty())
        return false;
    polyline->Cursor = event.point;
    editor.viewport()->update();
    return true;
}

bool TStandardDrawer::MouseLeave(TImageEditor& editor)
{
    PolylinePoints* polyline = Polyline(editor);
    if (polyline == nullptr || !polyline->Cursor)
        return false;
    polyline->Cursor.reset();
    editor.viewport()->update();
    return true;
}

// Strokes -----------------------------------------------------------------------------------------

bool TStandardDrawer::StartDraw(TImageEditor& editor, const TDrawEvent& event)
{
    const int tool = editor.Tool();
    const QPoint p = event.point;
    QImage& image = editor.Canvas();
    if (tool == stNone || image.isNull())
        return false;
    switch (tool) {
    case stSelection:
        return selection_.Start(editor, event);
    case stText:
        return text_.Start(editor, event);
    case stColorPicker:
        if (image.rect().contains(p)) {
            const QColor picked = image.pixelColor(p);
            if (event.button == Qt::RightButton)
                editor.SetBackColor(picked);
            else
                editor.SetForeColor(picked);
        }
        return true;
    case stFill:
        if (FloodFill(image, p, editor.StrokeColor(event.button), editor.Mode())) {
            editor.ImageModified();
            editor.SaveUndo(ToolName(stFill));
        }
        return true;
    case stPolyline: {
        PolylinePoints* polyline = Polyline(editor);
        if (polyline == nullptr) {
            editor.SetDrawerObject(this, std::make_unique<PolylinePoints>());
            polyline = Polyline(editor);
        }
        // The first click of a double click placed the last point already.
        if (event.doubleClick)
            return finishPolyline(editor);
        if (polyline->Points.isEmpty())
            polyline->Colour = editor.StrokeColor(event.button);
        polyline->Points.append(p);
        polyline->Cursor = p;
        editor.viewport()->update();
        return true;
    }
    default:
        break;
    }
    stroke_ = Stroke();
    stroke_.active = true;
    stroke_.colour = tool == stEraser ? editor.BackColor() : editor.StrokeColor(event.button);
    stroke_.start = stroke_.last = p;
    if (IsShape(tool))
        stroke_.base = image;
    switch (tool) {
    case stPencil:
        DrawDot(image, p, stroke_.colour, editor.Value());
        break;
    case stEraser:
    case stBrush:
        StampSquares(image, p, p, editor.Value(), stroke_.colour);
        break;
    case stSpray:
        SprayStamp(image, editor.Mode(), p, stroke_.colour);
        break;
    default:
        DrawShape(image, ShapeOf(tool), p, p, stroke_.colour, editor.Value());
        break;
    }
    editor.ImageModified();
    return true;
}

bool TStandardDrawer::Draw(TImageEditor& editor, const TDrawEvent& event)
{
    if (editor.Tool() == stSelection)
        return selection_.Draw(editor, event);
    if (!stroke_.active)
        return false;
    paintTo(editor, event.point);
    return true;
}

bool TStandardDrawer::StopDraw(TImageEditor& editor, const TDrawEvent& event)
{
    if (editor.Tool() == stSelection)
        return selection_.Stop(editor, event);
    if (!stroke_.active)
        return false;
    finishStroke(editor, event.point);
    return true;
}

void TStandardDrawer::paintTo(TImageEditor& editor, QPoint point)
{
    QImage& image = editor.Canvas();
    const int tool = editor.Tool();
    switch (tool) {
    case stPencil:
        DrawLine(image, stroke_.last, point, stroke_.colour, editor.Value());
        break;
    case stEraser:
    case stBrush:
        StampSquares(image, stroke_.last, point, editor.Value(), stroke_.colour);
        break;
    case stSpray:
        SprayStamp(image, editor.Mode(), point, stroke_.colour);
        break;
    default:
        if (IsShape(tool)) {
            image = stroke_.base;
            DrawShape(image, ShapeOf(tool), stroke_.start, point, stroke_.colour, editor.Value());
        }
        break;
    }
    stroke_.last = point;
    editor.ImageModified();
}

void TStandardDrawer::finishStroke(TImageEditor& editor, QPoint point)
{
    if (point != stroke_.last)
        paintTo(editor, point);
    stroke_ = Stroke();
    editor.SaveUndo(ToolName(editor.Tool()));
}

bool TStandardDrawer::finishPolyline(TImageEditor& editor)
{
    PolylinePoints* polyline = Polyline(editor);
    if (polyline == nullptr || polyline->Points.isEmpty())
        return false;
    DrawPolyline(editor.Canvas(), polyline->Points, polyline->Colour, editor.Value());
    polyline->Points.clear();
    polyline->Cursor.reset();
    editor.ImageModified();
    editor.SaveUndo(ToolName(stPolyline));
    return true;
}

bool TStandardDrawer::dropPolyline(TImageEditor& editor)
{
    PolylinePoints* polyline = Polyline(editor);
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
            editor.Canvas() = stroke_.base;
            editor.ImageModified();
        } else {
            editor.SaveUndo(ToolName(editor.Tool()));
        }
        stroke_ = Stroke();
        cancelled = true;
    }
    cancelled |= dropPolyline(editor);
    if (FloatingSelection* selection = selection_.Selection(editor);
        selection != nullptr && selection->Floating())
        cancelled |= selection_.Discard(editor);
    cancelled |= text_.Discard();
    if (cancelled)
        editor.viewport()->update();
    return cancelled;
}

bool TStandardDrawer::ApplyChanges(TImageEditor& editor)
{
    bool applied = false;
    if (stroke_.active) {
        finishStroke(editor, stroke_.last);
        applied = true;
    }
    applied |= finishPolyline(editor);
    applied |= selection_.Drop(editor);
    applied |= text_.Apply(editor);
    return applied;
}

bool TStandardDrawer::UndoChange(TImageEditor& editor, UndoStep step)
{
    if (step == UndoStep::Save)
        return false;
    // An undo first takes back what is still unfinished; only a mere marked area lets it through.
    const bool pending = CancelChanges(editor);
    if (!pending && selection_.Discard(editor))
        return false;
    return pending;
}

// Tools -------------------------------------------------------------------------------------------

bool TStandardDrawer::ToolChanging(TImageEditor& editor, int)
{
    if (stroke_.active)
        finishStroke(editor, stroke_.last);
    switch (editor.Tool()) {
    case stSelection:
        selection_.Drop(editor);
        selection_.Discard(editor);
        break;
    case stPolyline:
        // An unfinished polyline is dropped, its points go with it.
        editor.SetDrawerObject(this, nullptr);
        editor.viewport()->update();
        break;
    case stText:
        text_.Apply(editor);
        break;
    default:
        break;
    }
    return false;
}

bool TStandardDrawer::ToolChange(TImageEditor& editor)
{
    switch (editor.Tool()) {
    case stSelection:
        selection_.Drop(editor);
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
        editor.SetDrawerObject(this, std::make_unique<PolylinePoints>());
        break;
    case stSpray:
        editor.SetMode(sprayPattern_);
        break;
    case stFill:
        editor.SetMode(fillStyle_);
        break;
    case stText:
        editor.SetMode(0);
        text_.Discard();
        break;
    default:
        break;
    }
    return false;
}

bool TStandardDrawer::SettingsChange(TImageEditor& editor)
{
    if (editor.Tool() == stSpray)
        sprayPattern_ = editor.Mode();
    else if (editor.Tool() == stFill)
        fillStyle_ = editor.Mode();
    else if (editor.Tool() == stPolyline)
        editor.viewport()->update();
    return false;
}

bool TStandardDrawer::ColorsChange(TImageEditor& editor)
{
    text_.Place(editor);
    return false;
}

bool TStandardDrawer::FontChange(TImageEditor& editor)
{
    text_.Place(editor);
    return false;
}

bool TStandardDrawer::Rescale(TImageEditor& editor)
{
    text_.Place(editor);
    return false;
}

bool TStandardDrawer::AfterPaintEditor(TImageEditor& editor, QPainter& painter)
{
    if (const FloatingSelection* selection = selection_.Selection(editor)) {
        selection->Paint(painter, editor.BackColor());
        return true;
    }
    const PolylinePoints* polyline = Polyline(editor);
    if (polyline == nullptr || polyline->Points.isEmpty())
        return false;
    // The line as it will be drawn, on a transparent layer over its own pixels only.
    QList<QPoint> points = polyline->Points;
    if (polyline->Cursor)
        points.append(*polyline->Cursor);
    const QRect bounds = PolylineBounds(points, editor.Value()).intersected(editor.GetImage().rect());
    if (bounds.isEmpty())
        return false;
    QImage layer(bounds.size(), QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    for (QPoint& p : points)
        p -= bounds.topLeft();
    DrawPolyline(layer, points, polyline->Colour, editor.Value());
    painter.drawImage(bounds.topLeft(), layer);
    return true;
}

// The selection -----------------------------------------------------------------------------------

bool TStandardDrawer::DeleteClip(TImageEditor& editor)
{
    return selection_.Delete(editor);
}

bool TStandardDrawer::CopyClipToClipboard(TImageEditor& editor)
{
    return selection_.Copy(editor);
}

bool TStandardDrawer::PasteClipFromClipboard(TImageEditor& editor)
{
    const QImage clip = QGuiApplication::clipboard()->image();
    if (clip.isNull() || editor.GetImage().isNull())
        return false;
    editor.SetTool(stSelection);
    return selection_.Paste(editor, clip);
}

bool TStandardDrawer::LoadClipFromFile(TImageEditor& editor, const QString& fileName)
{
    const QImage loaded = ReadImageFile(fileName);
    if (loaded.isNull() || editor.GetImage().isNull())
        return false;
    editor.SetTool(stSelection);
    return selection_.Paste(editor, loaded);
}

bool TStandardDrawer::SaveClipToFile(TImageEditor& editor, const QString& fileName, bool& written)
{
    return selection_.SaveClip(editor, fileName, written);
}

bool TStandardDrawer::CropBySelection(TImageEditor& editor)
{
    return selection_.Crop(editor);
}

bool TStandardDrawer::DestroyDrawerObject(TImageEditor& editor)
{
    text_.Discard();
    editor.SetDrawerObject(this, nullptr);
    return false;
}

} // namespace lumetra::graphics
