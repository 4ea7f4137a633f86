#pragma once

#include "tcustomdrawer.h"

#include <QLineEdit>
#include <QPoint>
#include <QPointer>

namespace lumetra::graphics {

// The text tool of the standard drawer: a press opens an edit box on the picture; Enter draws the
// typed text there with the surface's font and fore colour, Escape drops it.
class TextTool {
public:
    TextTool() = default;
    TextTool(const TextTool&) = delete;
    TextTool& operator=(const TextTool&) = delete;
    ~TextTool();

    // Puts down an open box, then opens one at the pressed pixel.
    bool start(TImageEditor& editor, const DrawEvent& event);
    // Draws the typed text as one undoable change; false when no box was open.
    bool apply(TImageEditor& editor);
    // Closes the box without drawing; false when none was open.
    bool discard();
    // Follows the surface's scale, scroll position, font and colours.
    void place(TImageEditor& editor);
    QLineEdit* box() const { return box_; }

private:
    QPointer<QLineEdit> box_;
    QPoint at_; // the text's top-left pixel
};

} // namespace lumetra::graphics
