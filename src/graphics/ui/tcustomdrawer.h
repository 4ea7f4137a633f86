#pragma once

#include "undolist.h"

#include <QPoint>
#include <QPointF>
#include <QString>

class QKeyEvent;
class QPainter;

namespace lumetra::graphics {

class TImageEditor;

// Something a drawer keeps on the surface between mouse events: the polyline's points, the
// floating selection.
class DrawerObject {
public:
    virtual ~DrawerObject() = default;
};

// A mouse event as a drawer sees it.
struct DrawEvent {
    Qt::MouseButton button = Qt::NoButton; // the button pressed or released
    Qt::MouseButtons buttons;              // the buttons held
    Qt::KeyboardModifiers modifiers;
    QPoint point;      // the picture's pixel under the cursor
    QPointF viewPoint; // the cursor in the surface's view
    bool doubleClick = false;
};

// The drawing tools of a surface. The surface hands every event to its drawers in turn, each
// answering whether it handled it; when none did, the surface does what it does on its own (which,
// for most events, is nothing). Every operation defaults to "not handled".
class TCustomDrawer {
public:
    virtual ~TCustomDrawer() = default;

    virtual bool KeyDown(TImageEditor&, QKeyEvent&) { return false; }
    virtual bool KeyUp(TImageEditor&, QKeyEvent&) { return false; }
    virtual bool KeyPress(TImageEditor&, const QString& /*text*/) { return false; }
    // The cursor moved to `point`: the drawer may set the view's cursor.
    virtual bool SetCursor(TImageEditor&, QPoint /*point*/) { return false; }
    virtual bool MouseEnter(TImageEditor&) { return false; }
    virtual bool MouseLeave(TImageEditor&) { return false; }
    // The cursor moved with no stroke going on.
    virtual bool Move(TImageEditor&, const DrawEvent&) { return false; }
    // A button went down, the cursor moved with it held, it came up.
    virtual bool StartDraw(TImageEditor&, const DrawEvent&) { return false; }
    virtual bool Draw(TImageEditor&, const DrawEvent&) { return false; }
    virtual bool StopDraw(TImageEditor&, const DrawEvent&) { return false; }
    // Drop or put down what the current tool holds unfinished.
    virtual bool CancelChanges(TImageEditor&) { return false; }
    virtual bool ApplyChanges(TImageEditor&) { return false; }
    // Before the surface leaves its tool for `newTool`; after it took the new tool, with `Mode`,
    // `Option` and `Value` reset to 0.
    virtual bool ToolChanging(TImageEditor&, int /*newTool*/) { return false; }
    virtual bool ToolChange(TImageEditor&) { return false; }
    virtual bool SettingsChange(TImageEditor&) { return false; }
    virtual bool ColorsChange(TImageEditor&) { return false; }
    virtual bool FontChange(TImageEditor&) { return false; }
    // The scale or the scroll position changed.
    virtual bool Rescale(TImageEditor&) { return false; }
    // Painting in picture coordinates, before and after the picture is drawn.
    virtual bool BeforePaintEditor(TImageEditor&, QPainter&) { return false; }
    virtual bool AfterPaintEditor(TImageEditor&, QPainter&) { return false; }
    virtual bool GetToolName(TImageEditor&, int /*tool*/, QString& /*name*/) { return false; }
    // The picture was replaced or changed from outside the drawer.
    virtual bool ImageChange(TImageEditor&) { return false; }
    // The undo list is about to save, undo or redo; handling it takes the step instead (a save
    // is then not made, an undo only drops the drawer's pending change).
    virtual bool UndoChange(TImageEditor&, UndoStep) { return false; }
    virtual bool DeleteClip(TImageEditor&) { return false; }
    virtual bool CopyClipToClipboard(TImageEditor&) { return false; }
    virtual bool PasteClipFromClipboard(TImageEditor&) { return false; }
    virtual bool LoadClipFromFile(TImageEditor&, const QString& /*fileName*/) { return false; }
    // Handled: `written` tells whether the file was written.
    virtual bool SaveClipToFile(TImageEditor&, const QString& /*fileName*/, bool& /*written*/)
    {
        return false;
    }
    virtual bool CropBySelection(TImageEditor&) { return false; }
    // The drawer joins or leaves the surface.
    virtual bool CreateDrawerObject(TImageEditor&) { return false; }
    virtual bool DestroyDrawerObject(TImageEditor&) { return false; }
};

} // namespace lumetra::graphics
