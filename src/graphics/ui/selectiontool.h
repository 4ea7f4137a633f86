#pragma once

#include "tcustomdrawer.h"

#include <QImage>
#include <QPoint>

namespace lumetra::graphics {

class FloatingSelection;

// The selection tool of the standard drawer: dragging marks an area, dragging inside it moves its
// pixels, a press outside puts a floating area down. The area itself is the drawer's object on
// the surface.
class SelectionTool {
public:
    explicit SelectionTool(const TCustomDrawer& owner) : owner_(owner) {}

    bool start(TImageEditor& editor, const DrawEvent& event);
    bool Draw(TImageEditor& editor, const DrawEvent& event);
    bool stop(TImageEditor& editor, const DrawEvent& event);
    bool SetCursor(TImageEditor& editor, QPoint point) const;
    // The area on the surface, if any.
    FloatingSelection* floatingSelection(const TImageEditor& editor) const;
    // Puts floating pixels down as one undoable change; false when nothing floated.
    bool drop(TImageEditor& editor);
    // Forgets the area, floating pixels and all; false when there was none.
    bool discard(TImageEditor& editor);
    // Fills the area with the back colour (floating pixels are thrown away).
    bool deleteSelection(TImageEditor& editor);
    bool copy(TImageEditor& editor) const;
    // `picture` floats at the view's top-left corner.
    bool paste(TImageEditor& editor, const QImage& picture);
    // False when there is no selection; `written` tells whether the file was written.
    bool saveClip(TImageEditor& editor, const QString& fileName, bool& written) const;
    bool crop(TImageEditor& editor);

private:
    enum class Drag { None, Marking, Moving };
    FloatingSelection& make(TImageEditor& editor) const;

    const TCustomDrawer& owner_;
    Drag drag_ = Drag::None;
    QPoint anchor_;     // where marking started, or where the moving area was grabbed
    QPoint rectOrigin_; // the moving area's top-left when grabbed
};

} // namespace lumetra::graphics
