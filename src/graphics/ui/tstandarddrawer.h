#pragma once

#include "selectiontool.h"
#include "tcustomdrawer.h"
#include "texttool.h"

#include <QColor>
#include <QImage>
#include <QPoint>

namespace lumetra::graphics {

class PolylinePoints;

// The standard drawer's tools, by the number the surface's `Tool` holds.
enum StandardTool {
    stNone,
    stSelection,
    stColorPicker,
    stEraser,
    stPencil,
    stPolyline,
    stBrush,
    stSpray,
    stFill,
    stRectangle,
    stRoundRect,
    stEllipse,
    stText,
};
constexpr int StandardToolCount = stText;

// The drawing tools every surface has: selection, colour picker, eraser, pencil, polyline, brush,
// spray, fill, rectangle, rounded rectangle, ellipse and text. Every stroke or operation that
// changes the picture ends with one undo step named after it.
class TStandardDrawer : public TCustomDrawer {
public:
    TStandardDrawer();
    ~TStandardDrawer() override;

    // The name the status bar shows; the colour picker has none.
    static QString toolName(int tool);
    // The polyline's points while it is being drawn; the open text box.
    PolylinePoints* polylinePoints(const TImageEditor& editor) const;
    QLineEdit* textBox() const { return text_.box(); }

    bool KeyDown(TImageEditor& editor, QKeyEvent& event) override;
    bool SetCursor(TImageEditor& editor, QPoint point) override;
    bool MouseLeave(TImageEditor& editor) override;
    bool Move(TImageEditor& editor, const DrawEvent& event) override;
    bool StartDraw(TImageEditor& editor, const DrawEvent& event) override;
    bool Draw(TImageEditor& editor, const DrawEvent& event) override;
    bool StopDraw(TImageEditor& editor, const DrawEvent& event) override;
    bool CancelChanges(TImageEditor& editor) override;
    bool ApplyChanges(TImageEditor& editor) override;
    bool ToolChanging(TImageEditor& editor, int newTool) override;
    bool ToolChange(TImageEditor& editor) override;
    bool SettingsChange(TImageEditor& editor) override;
    bool ColorsChange(TImageEditor& editor) override;
    bool FontChange(TImageEditor& editor) override;
    bool Rescale(TImageEditor& editor) override;
    bool AfterPaintEditor(TImageEditor& editor, QPainter& painter) override;
    bool GetToolName(TImageEditor& editor, int tool, QString& name) override;
    bool UndoChange(TImageEditor& editor, UndoStep step) override;
    bool DeleteClip(TImageEditor& editor) override;
    bool CopyClipToClipboard(TImageEditor& editor) override;
    bool PasteClipFromClipboard(TImageEditor& editor) override;
    bool LoadClipFromFile(TImageEditor& editor, const QString& fileName) override;
    bool SaveClipToFile(TImageEditor& editor, const QString& fileName, bool& written) override;
    bool CropBySelection(TImageEditor& editor) override;
    bool DestroyDrawerObject(TImageEditor& editor) override;

private:
    // A stroke from press to release.
    struct Stroke {
        bool active = false;
        QColor colour;
        QPoint start;
        QPoint last;
        QImage base; // the picture before a shape, drawn again on every move
    };
    void paintTo(TImageEditor& editor, QPoint point);
    void finishStroke(TImageEditor& editor, QPoint point);
    bool finishPolyline(TImageEditor& editor);
    bool dropPolyline(TImageEditor& editor);

    Stroke stroke_;
    SelectionTool selection_;
    TextTool text_;
    int sprayPattern_ = 0; // the spray's and the fill's Mode, kept while other tools are used
    int fillStyle_ = 0;
};

} // namespace lumetra::graphics
