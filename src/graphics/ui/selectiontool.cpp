/*
 * Runs the selection tool over a FloatingSelection stored on the editor as the drawer object of
 * owner_. Each method looks the selection up again through floatingSelection rather than holding a
 * pointer to it. A press (start) either grabs the existing area to move it, lifting its pixels
 * first, or puts down and forgets the old area and starts marking. Draw then reshapes or moves the
 * rectangle according to drag_, and stop ends with one last Draw. drop writes floating pixels onto
 * the canvas as one undo step, and discard removes the object; delete, copy, paste, save and crop
 * are built on these two.
 */
#include "selectiontool.h"

#include "floatingselection.h"
#include "imagefile.h"
#include "imageops.h"
#include "timageeditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

namespace lumetra::graphics {

FloatingSelection* SelectionTool::floatingSelection(const TImageEditor& editor) const
{
    // Null when the editor holds no object for this owner, or holds one of another type.
    return dynamic_cast<FloatingSelection*>(editor.drawerObject(&owner_));
}

FloatingSelection& SelectionTool::make(TImageEditor& editor) const
{
    auto selection = std::make_unique<FloatingSelection>();
    // The reference is taken before the move, because afterwards `selection` is empty and the
    // editor owns the object.
    FloatingSelection& made = *selection;
    editor.setDrawerObject(&owner_, std::move(selection));
    return made;
}

bool SelectionTool::start(TImageEditor& editor, const DrawEvent& event)
{
    FloatingSelection* selection = floatingSelection(editor);
    if (selection != nullptr && selection->Rect.contains(event.point)) {
        // Pixels are lifted only on the first grab; grabbing an area that already floats moves the
        // same pixels again.
        if (!selection->isFloating())
            selection->lift(editor.GetImage());
        drag_ = Drag::Moving;
        anchor_ = event.point;
        rectOrigin_ = selection->Rect.topLeft();
        return true;
    }
    // Floating pixels are put down before the area is forgotten; otherwise a moved or pasted
    // picture would be lost.
    drop(editor);
    discard(editor);
    drag_ = Drag::Marking;
    anchor_ = event.point;
    return true;
}

bool SelectionTool::Draw(TImageEditor& editor, const DrawEvent& event)
{
    switch (drag_) {
    case Drag::None:
        return false;
    case Drag::Moving:
        if (FloatingSelection* selection = floatingSelection(editor))
            selection->Rect.moveTopLeft(rectOrigin_ + event.point - anchor_);
        break;
    case Drag::Marking: {
        // The area holds both corners, and stays on the picture.
        const QRect area = cornersRect(anchor_, event.point).intersected(editor.GetImage().rect());
        FloatingSelection* selection = floatingSelection(editor);
        if (area.isEmpty()) {
            // discard also sets drag_ to None, so a drag that leaves the picture ends: later Draw
            // and stop calls return false until the next press.
            discard(editor);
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

bool SelectionTool::stop(TImageEditor& editor, const DrawEvent& event)
{
    if (drag_ == Drag::None)
        return false;
    // Applies the release point before the drag is ended.
    Draw(editor, event);
    // A click without a drag marks nothing.
    if (drag_ == Drag::Marking && event.point == anchor_)
        discard(editor);
    drag_ = Drag::None;
    return true;
}

bool SelectionTool::SetCursor(TImageEditor& editor, QPoint point) const
{
    const FloatingSelection* selection = floatingSelection(editor);
    const bool inside = selection != nullptr && selection->Rect.contains(point);
    editor.viewport()->setCursor(inside ? Qt::SizeAllCursor : Qt::CrossCursor);
    return true;
}

bool SelectionTool::drop(TImageEditor& editor)
{
    FloatingSelection* selection = floatingSelection(editor);
    if (selection == nullptr || !selection->isFloating())
        return false;
    // A floating picture that left no hole was not lifted from the canvas, so it came from a
    // paste; this picks the undo label.
    const bool pasted = selection->Hole.isEmpty();
    selection->putDown(editor.canvas(), editor.BackColor());
    // What is left marks the pixels just put down.
    selection->Picture = QImage();
    selection->Hole = QRect();
    // A move can push the area partly off the picture; the area is cut back to the pixels that
    // were actually put down.
    selection->Rect = selection->Rect.intersected(editor.GetImage().rect());
    editor.markImageModified();
    editor.SaveUndo(pasted ? QStringLiteral("Paste") : QStringLiteral("Move selection"));
    return true;
}

bool SelectionTool::discard(TImageEditor& editor)
{
    if (floatingSelection(editor) == nullptr)
        return false;
    editor.setDrawerObject(&owner_, nullptr);
    drag_ = Drag::None;
    editor.viewport()->update();
    return true;
}

bool SelectionTool::deleteSelection(TImageEditor& editor)
{
    FloatingSelection* selection = floatingSelection(editor);
    if (selection == nullptr)
        return false;
    // A pasted picture has an empty hole, so deleting it only forgets it: the canvas does not
    // change and no undo step is saved.
    if (selection->isFloating()) {
        // The lifted pixels go; the hole they left is filled as the move would have.
        const QRect hole = selection->Hole;
        discard(editor);
        if (hole.isEmpty())
            return true;
        QPainter(&editor.canvas()).fillRect(hole, editor.BackColor());
    } else {
        QPainter(&editor.canvas()).fillRect(selection->Rect, editor.BackColor());
    }
    editor.markImageModified();
    editor.SaveUndo(QStringLiteral("Delete"));
    return true;
}

bool SelectionTool::copy(TImageEditor& editor) const
{
    const FloatingSelection* selection = floatingSelection(editor);
    if (selection == nullptr)
        return false;
    const QImage clip = selection->clip(editor.GetImage());
    // A null clip is not copied, but the call still counts as handled because a selection exists.
    if (!clip.isNull())
        QGuiApplication::clipboard()->setImage(clip);
    return true;
}

bool SelectionTool::paste(TImageEditor& editor, const QImage& picture)
{
    if (picture.isNull() || editor.GetImage().isNull())
        return false;
    // Any floating picture is committed first, because make replaces the old object.
    drop(editor);
    FloatingSelection& selection = make(editor);
    selection.Picture = toRgb24(picture);
    const QPoint origin = editor.visibleOrigin();
    // Negative coordinates of the visible origin are raised to 0. For example, an origin of
    // (-20,30) places the picture at (0,30).
    selection.Rect =
        QRect(QPoint(std::max(origin.x(), 0), std::max(origin.y(), 0)), selection.Picture.size());
    editor.viewport()->update();
    return true;
}

bool SelectionTool::saveClip(TImageEditor& editor, const QString& fileName, bool& written) const
{
    const FloatingSelection* selection = floatingSelection(editor);
    if (selection == nullptr)
        return false;
    written = writeImageFile(selection->clip(editor.GetImage()), fileName);
    return true;
}

bool SelectionTool::crop(TImageEditor& editor)
{
    FloatingSelection* selection = floatingSelection(editor);
    if (selection == nullptr)
        return false;
    // drop leaves the object in place, with its rectangle cut to the picture, so the selection is
    // read again after it for the crop area.
    drop(editor);
    const QRect area = floatingSelection(editor)->Rect;
    discard(editor);
    return editor.CropByRect(area);
}

} // namespace lumetra::graphics
