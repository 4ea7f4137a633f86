#pragma once

#include "drawercollection.h"
#include "editorviewport.h"
#include "imageops.h"
#include "tcustomdrawer.h"
#include "undolist.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QList>

#include <memory>

namespace lumetra::graphics {

class TStandardDrawer;

// The drawing surface: a scrolling, zoomed view of one 24-bit picture that the operator draws on
// with the tools of its drawers, with a snapshot undo list. A stroke with the left button draws in
// the fore colour, one with the right button in the back colour. The surface knows nothing of
// displays or programs: a page puts a picture in and takes it back. The arithmetic of zoom and
// scrolling is EditorViewport's; the surface keeps the zoom, and the scroll position in its bars.
class TImageEditor : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TImageEditor(QWidget* parent = nullptr);
    ~TImageEditor() override;

    // The picture.
    // A new picture filled with the back colour; the undo list starts over and the tool is 0.
    void CreateImage(int width, int height);
    bool CreateImageFromClipboard();
    // A copy of the whole desktop.
    bool CreateImageFromScreenshot();
    bool LoadImageFromFile(const QString& fileName);
    // The format follows the file's extension; written whole or not at all.
    bool SaveImageToFile(const QString& fileName) const;
    bool SaveImageToJpeg(const QString& fileName, int quality) const;
    const QImage& GetImage() const { return image_; }
    // Replaces the picture (converted to 24 bits); the undo list starts over from it and the
    // surface is not modified.
    void SetImage(const QImage& image);
    // Replaces the picture as one change the operator can undo, named `name`.
    void changeImage(const QImage& image, const QString& name);
    int GetImageWidth() const { return image_.width(); }
    int GetImageHeight() const { return image_.height(); }
    // Drawn on since the picture was set, created or loaded, or since `setModified(false)`.
    bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // Geometry: each is one undoable change.
    void Resize(int width, int height, HorizontalAlign horz, VerticalAlign vert);
    void Resample(int width, int height, bool smoothing);
    // Ask for the sizes with the "Image size" dialog; false when it was cancelled.
    bool ResizeDialog();
    bool ResampleDialog();
    bool CropByRect(const QRect& rect);
    bool CropBySelection();

    // The selection, through the system clipboard.
    void DeleteClip();
    void CutClipToClipboard();
    void CopyClipToClipboard();
    // The pasted picture floats as a selection until it is put down.
    void PasteClipFromClipboard();
    bool SaveClipToFile(const QString& fileName);
    bool LoadClipFromFile(const QString& fileName);

    // Zoom, in percent.
    int Scale() const { return scale_; }
    void SetScale(int scale);
    void ZoomIn();
    void ZoomOut();
    void FitToClient();

    // Undo.
    bool SaveUndo(const QString& name);
    void Undo();
    void Redo();
    bool CanUndo() const { return undo_.CanUndo(); }
    bool CanRedo() const { return undo_.CanRedo(); }
    // Forgets every step: the current picture is the one to come back to.
    void ClearUndo();
    int GetUndoCount() const { return undo_.GetUndoCount(); }
    QString GetUndoName(int i) const { return undo_.GetUndoName(i); }
    int UndoLimit() const { return undo_.UndoLimit(); }
    void SetUndoLimit(int limit) { undo_.SetUndoLimit(limit); }
    const UndoList& undoList() const { return undo_; }

    // The tool and its three settings, whose meaning belongs to the tool.
    int Tool() const { return tool_; }
    void SetTool(int tool);
    int Mode() const { return mode_; }
    int Option() const { return option_; }
    int Value() const { return value_; }
    void SetMode(int mode);
    void SetOption(int option);
    void SetValue(int value);
    QColor ForeColor() const { return foreColor_; }
    QColor BackColor() const { return backColor_; }
    void SetForeColor(const QColor& colour);
    void SetBackColor(const QColor& colour);
    // The colour of a stroke made with `button`.
    QColor strokeColor(Qt::MouseButton button) const;
    // The name of a tool (empty for one without a name); the current tool's.
    QString GetToolName(int tool);
    QString toolName() { return GetToolName(tool_); }
    // Puts down, or drops, what the tool holds unfinished (a floating selection, a polyline, text).
    void ApplyChanges();
    void CancelChanges();

    // The drawers, asked in order; the standard one is there from the start.
    void insertDrawer(TCustomDrawer* drawer);
    void removeDrawer(TCustomDrawer* drawer);
    TStandardDrawer& standardDrawer() { return *standard_; }
    int drawerData(const TCustomDrawer* drawer) const { return drawers_.data(drawer); }
    void setDrawerData(const TCustomDrawer* drawer, int data) { drawers_.setData(drawer, data); }
    DrawerObject* drawerObject(const TCustomDrawer* drawer) const { return drawers_.object(drawer); }
    void setDrawerObject(const TCustomDrawer* drawer, std::unique_ptr<DrawerObject> object)
    {
        drawers_.setObject(drawer, std::move(object));
    }

    // For drawers: the picture to draw on, and the call after drawing on it.
    QImage& canvas() { return image_; }
    void markImageModified();
    // Between the view and the picture: the pixel under a point of the view, and where a pixel's
    // top-left corner lies in the view.
    QPoint imagePoint(QPointF viewPoint) const { return editorViewport().imagePoint(viewPoint); }
    QPointF viewPoint(QPoint imagePoint) const { return editorViewport().viewPoint(imagePoint); }
    QRectF viewRect(const QRect& imageRect) const { return editorViewport().viewRect(imageRect); }
    // The first picture pixel shown at the view's top-left.
    QPoint visibleOrigin() const { return editorViewport().visibleOrigin(); }

    QSize sizeHint() const override { return QSize(240, 180); }

signals:
    void ToolChanging(int oldTool, int newTool);
    void toolChanged(int tool);
    void settingsChanged();
    void colorsChanged();
    void imageChanged();
    void undoChanged();
    void scaleChanged(int scale);
    // Lets the page name a tool; `name` holds the drawer's name.
    void toolNameRequest(int tool, QString* name);
    // Painting in picture coordinates, before and after the picture.
    void beforePaint(QPainter* painter);
    void afterPaint(QPainter* painter);
    // The picture's pixel under the cursor.
    void cursorMoved(QPoint point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    template <class Call> bool ask(Call call) { return drawers_.ask(call); }
    DrawEvent drawEvent(const QMouseEvent* event, bool doubleClick) const;
    void press(QMouseEvent* event, bool doubleClick);
    // The picture was replaced: new size, drawers told, page told.
    void imageReplaced();
    // The picture as the view shows it now: zoom, sizes and scroll position.
    EditorViewport editorViewport() const;
    void updateScrollBars();
    void placePicture(const QImage& picture, QPoint at, const QString& name);

    QImage image_;
    UndoList undo_;
    int scale_ = 100;
    int tool_ = 0;
    int mode_ = 0;
    int option_ = 0;
    int value_ = 0;
    QColor foreColor_ = Qt::black;
    QColor backColor_ = Qt::white;
    bool modified_ = false;
    Qt::MouseButton stroke_ = Qt::NoButton;
    std::unique_ptr<TStandardDrawer> standard_;
    DrawerCollection drawers_;
};

} // namespace lumetra::graphics
