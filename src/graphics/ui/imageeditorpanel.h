#pragma once

#include <QWidget>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QSpinBox;

namespace lumetra::graphics {

class TColorToolbar;
class TImageEditor;

// The drawing surface with what the operator draws with: the twelve tools, the size of the pen or
// brush, the spray pattern or fill style, zoom, undo and redo, the selection's clipboard
// operations, the current tool's name and colours, and the palette bar.
class ImageEditorPanel : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorPanel(QWidget* parent = nullptr);

    TImageEditor* imageEditor() const { return editor_; }
    TColorToolbar* colorToolbar() const { return palette_; }
    // The button of a tool (1..12).
    QAction* toolAction(int tool) const;

    // Button names of the tools, by number (1 "Selection" .. 12 "Text").
    static QString toolButtonName(int tool);

private:
    void showTool();
    void showSettings();
    void showUndo();
    void showScale();
    void showColors();

    TImageEditor* editor_;
    TColorToolbar* palette_;
    QActionGroup* tools_;
    QSpinBox* value_;
    QComboBox* mode_;
    QAction* modeAction_;
    QAction* undo_;
    QAction* redo_;
    QLabel* toolName_;
    QLabel* scale_;
    QLabel* colors_;
    QLabel* position_;
    bool updating_ = false;
};

} // namespace lumetra::graphics
