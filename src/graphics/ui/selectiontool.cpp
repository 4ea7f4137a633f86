#include "selectiontool.h"

#include "floatingselection.h"
#include "imagefile.h"
#include "imageops.h"
#include "timageeditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

namespace lumetra::graphics {

FloatingSelection* SelectionTool::Selection(const TImageEditor& editor) const
{
    return dynamic_cast<FloatingSelection*>(editor.DrawerObject(&owner_));
}

FloatingSelection& SelectionTool::make(TImageEditor& editor) const
{
    auto selection = std::make_unique<FloatingSelection>();
    FloatingSelection& made = *selection;
    editor.SetDrawerObject(&owner_, std::move(selection));
    return made;
}

bool SelectionTool::Start(TImageEditor& editor, const TDrawEvent& event)
{
    FloatingSelection* selection = Selection(editor);
    if (selection != nullptr && selection->Rect.contains(event.point)) {
        if (!selection->Floating())
            selection->Lift(editor.GetImage());
        drag_ = Drag::Moving;
        anchor_ = event.point;
        rectOrigin_ = selection->Rect.topLeft();
        return true;
    }
    Drop(editor);
    Discard(editor);
    drag_ = Drag::Marking;
    anchor_ = event.point;
    return true;
}

bool SelectionTool::Draw(TImageEditor& editor, const TDrawEvent& event)
{
    switch (drag_) {
    case Drag::None:
        return false;
    case Drag::Moving:
        if (FloatingSelection* selection = Selection(editor))
            selection->Rect.moveTopLeft(rectOrigin_ + event.point - anchor_);
        break;
    case Drag::Marking: {
        // The area holds both corners, and stays on the picture.
        const QRect area = CornersRect(anchor_, event.point).intersected(editor.GetImage().rect());
        FloatingSelection* selection = Selection(editor);
        if (area.isEmpty()) {
            Discard(editor);
        } else {
            if (selection == nullptr)
                selection = &make(editor);
            selection->Rect = area;
        }
        break;
    }
    }
    editor.viewport()->update();
    return true;
}

bool SelectionTool::Stop(TImageEditor& editor, const TDrawEvent& event)
{
    if (drag_ == Drag::None)
        return false;
    Draw(editor, event);
    // A click without a drag marks nothing.
    if (drag_ == Drag::Marking && event.point == anchor_)
        Discard(editor);
    drag_ = Drag::None;
    return true;
}

bool SelectionTool::SetCursor(TImageEditor& editor, QPoint point) const
{
    const FloatingSelection* selection = Selection(editor);
    const bool inside = selection != nullptr && selection->Rect.contains(point);
    editor.viewport()->setCursor(inside ? Qt::SizeAllCursor : Qt::CrossCursor);
    return true;
}

bool SelectionTool::Drop(TImageEditor& editor)
{
    FloatingSelection* selection = Selection(editor);
    if (selection == nullptr || !selection->Floating())
        return false;
    const bool pasted = selection->Hole.isEmpty();
    selection->PutDown(editor.Canvas(), editor.BackColor());
    // What is left marks the pixels just put down.
    selection->Picture = QImage();
    selection->Hole = QRect();
    selection->Rect = selection->Rect.intersected(editor.GetImage().rect());
    editor.ImageModified();
    editor.SaveUndo(pasted ? QStringLiteral("Paste") : QStringLiteral("Move selection"));
    return true;
}

bool SelectionTool::Discard(TImageEditor& editor)
{
    if (Selection(editor) == nullptr)
        return false;
    editor.SetDrawerObject(&owner_, nullptr);
    drag_ = Drag::None;
    editor.viewport()->update();
    return true;
}

bool SelectionTool::Delete(TImageEditor& editor)
{
    FloatingSelection* selection = Selection(editor);
    if (selection == nullptr)
        return false;
    if (selection->Floating()) {
        // The lifted pixels go; the hole they left is filled as the move would have.
        const QRect hole = selection->Hole;
        Discard(editor);
        if (hole.isEmpty())
            return true;
        QPainter(&editor.Canvas()).fillRect(hole, editor.BackColor());
    } else {
        QPainter(&editor.Canvas()).fillRect(selection->Rect, editor.BackColor());
    }
    editor.ImageModified();
    editor.SaveUndo(QStringLiteral("Delete"));
    return true;
}

bool SelectionTool::Copy(TImageEditor& editor) const
{
    const FloatingSelection* selection = Selection(editor);
    if (selection == nullptr)
        return false;
    const QImage clip = selection->Clip(editor.GetImage());
    if (!clip.isNull())
        QGuiApplication::clipboard()->setImage(clip);
    return true;
}

bool SelectionTool::Paste(TImageEditor& editor, const QImage& picture)
{
    if (picture.isNull() || editor.GetImage().isNull())
        return false;
    Drop(editor);
    FloatingSelection& selection = make(editor);
    selection.Picture = ToRgb24(picture);
    const QPoint origin = editor.VisibleOrigin();
    selection.Rect =
        QRect(QPoint(std::max(origin.x(), 0), std::max(origin.y(), 0)), selection.Picture.size());
    editor.viewport()->update();
    return true;
}

bool SelectionTool::SaveClip(TImageEditor& editor, const QString& fileName, bool& written) const
{
    const FloatingSelection* selection = Selection(editor);
    if (selection == nullptr)
        return false;
    written = WriteImageFile(selection->Clip(editor.GetImage()), fileName);
    return true;
}

bool SelectionTool::Crop(TImageEditor& editor)
{
    FloatingSelection* selection = Selection(editor);
    if (selection == nullptr)
        return false;
    Drop(editor);
    const QRect area = Selection(editor)->Rect;
    Discard(editor);
    return editor.CropByRect(area);
}

} // namespace lumetra::graphics
