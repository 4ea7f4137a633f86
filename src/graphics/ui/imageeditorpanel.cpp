/*
 * Builds the image editor's panel: two tool bars, the drawing surface and a colour row, all wired
 * to one TImageEditor. Buttons and controls call the editor directly. The editor's signals for
 * tool, settings, undo, scale, colours and cursor come back to the show methods, which redraw the
 * controls from the editor's state. While those methods write into the spin box and combo box,
 * updating_ is raised so their change signals are not sent back to the editor. showTool rebuilds
 * the mode list for the current tool and then calls showSettings, so a tool change also refreshes
 * size and mode.
 */
#include "imageeditorpanel.h"

#include "drawops.h"
#include "quietupdate.h"
#include "tcolortoolbar.h"
#include "timageeditor.h"
#include "toolicons.h"
#include "tstandarddrawer.h"
#include "whilebusy.h"

#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumetra::graphics {

namespace {

// Makes a text button on the bar; the object name is set from `name` so the action can be found by
// name later.
QAction* createButton(QToolBar* bar, const QString& text, const char* name, const QString& tip)
{
    QAction* action = bar->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(tip);
    return action;
}

// Whether a tool draws with a pen or square of size `Value`.
bool usesValue(int tool)
{
    // Only these seven tools enable the size spin box. Every other tool, such as spray or fill,
    // leaves it disabled, and its stored value is not shown.
    switch (tool) {
    case stEraser:
    case stPencil:
    case stPolyline:
    case stBrush:
    case stRectangle:
    case stRoundRect:
    case stEllipse:
        return true;
    default:
        return false;
    }
}

// The entries of the mode combo for a tool; an entry's index is the mode passed to SetMode. Spray
// gets one "Pattern n" per spray pattern, numbered from 1. Fill gets its eight fill styles. Any
// other tool gets an empty list, which hides the combo in showTool.
QStringList modeNames(int tool)
{
    if (tool == stSpray) {
        QStringList patterns;
        for (int k = 0; k < sprayPatternCount(); ++k)
            patterns.append(QStringLiteral("Pattern %1").arg(k + 1));
        return patterns;
    }
    if (tool == stFill)
        return {QStringLiteral("Solid"),    QStringLiteral("Clear"),         QStringLiteral("Horizontal"),
                QStringLiteral("Vertical"), QStringLiteral("Diagonal \\"),   QStringLiteral("Diagonal /"),
                QStringLiteral("Cross"),    QStringLiteral("Diagonal cross")};
    // No modes for this tool; the caller hides the combo box.
    return {};
}

} // namespace

QString ImageEditorPanel::toolButtonName(int tool)
{
    // Indexed by tool number; entry 0 is a placeholder so that, for example, tool 8 gives "Fill".
    static const char* const names[] = {
        "",      "Selection", "Dropper",   "Eraser",         "Pencil",  "Polyline", "Brush",
        "Spray", "Fill",      "Rectangle", "RoundRectangle", "Ellipse", "Text"};
    // Numbers outside 1..StandardToolCount give an empty name instead of reading past the table.
    return tool >= 1 && tool <= StandardToolCount ? QString::fromLatin1(names[tool]) : QString();
}

ImageEditorPanel::ImageEditorPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageEditorPanel"));
    editor_ = new TImageEditor(this);
    palette_ = new TColorToolbar(this);
    palette_->setEditor(editor_);
    palette_->setDefaultColors(dcAdvanced);

    // The tools, with the size and the pattern or style they draw with.
    auto* toolBar = new QToolBar(QStringLiteral("Tools"), this);
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setIconSize(QSize(24, 24));
    tools_ = new QActionGroup(this);
    // Exclusive: clicking the tool in use keeps it (no tool shows as no button checked).
    tools_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // One checkable button per tool, numbered from 1; the tool number is kept in the action's
    // data, which toolAction and showTool match on.
    for (int tool = 1; tool <= StandardToolCount; ++tool) {
        const QString name = TStandardDrawer::toolName(tool);
        // A tool whose drawer name is empty is labelled "Colour picker" instead.
        QAction* action =
            toolBar->addAction(toolIcon(tool), name.isEmpty() ? QStringLiteral("Colour picker") : name);
        action->setObjectName(toolButtonName(tool));
        action->setCheckable(true);
        action->setData(tool);
        tools_->addAction(action);
        // Only asks the editor to change tool; the check mark follows when the editor's
        // toolChanged signal reaches showTool.
        connect(action, &QAction::triggered, this, [this, tool] { editor_->SetTool(tool); });
    }
    toolBar->addSeparator();
    auto* sizeLabel = new QLabel(QStringLiteral("Size "), toolBar);
    toolBar->addWidget(sizeLabel);
    value_ = new QSpinBox(toolBar);
    value_->setObjectName(QStringLiteral("ToolValue"));
    // Sizes are limited to 1..99 pixels.
    value_->setRange(1, 99);
    value_->setToolTip(QStringLiteral("Pen width, or the side of the eraser's and the brush's square"));
    toolBar->addWidget(value_);
    mode_ = new QComboBox(toolBar);
    mode_->setObjectName(QStringLiteral("ToolMode"));
    // The action returned by addWidget is kept because a widget inside a QToolBar is shown or
    // hidden through its action, not through setVisible on the widget.
    modeAction_ = toolBar->addWidget(mode_);

    // The view, undo and the selection.
    auto* viewBar = new QToolBar(QStringLiteral("View"), this);
    viewBar->setObjectName(QStringLiteral("ViewBar"));
    undo_ = createButton(viewBar, QStringLiteral("Undo"), "Undo", QStringLiteral("Undo"));
    undo_->setShortcut(QKeySequence::Undo);
    redo_ = createButton(viewBar, QStringLiteral("Redo"), "Redo", QStringLiteral("Redo"));
    redo_->setShortcut(QKeySequence::Redo);
    viewBar->addSeparator();
    QAction* zoomOut = createButton(viewBar, QStringLiteral("\u2212"), "ZoomOut", QStringLiteral("Zoom out"));
    QAction* zoomIn = createButton(viewBar, QStringLiteral("+"), "ZoomIn", QStringLiteral("Zoom in"));
    QAction* fit = createButton(viewBar, QStringLiteral("Fit"), "FitToClient",
                                QStringLiteral("Fit the picture to the window"));
    QAction* real = createButton(viewBar, QStringLiteral("1:1"), "RealSize", QStringLiteral("Real size"));
    scale_ = new QLabel(viewBar);
    scale_->setObjectName(QStringLiteral("ScaleLabel"));
    scale_->setMinimumWidth(56);
    scale_->setAlignment(Qt::AlignCenter);
    viewBar->addWidget(scale_);
    viewBar->addSeparator();
    QAction* cut =
        createButton(viewBar, QStringLiteral("Cut"), "CutClip", QStringLiteral("Cut the selection"));
    QAction* copy =
        createButton(viewBar, QStringLiteral("Copy"), "CopyClip", QStringLiteral("Copy the selection"));
    QAction* paste = createButton(viewBar, QStringLiteral("Paste"), "PasteClip", QStringLiteral("Paste"));
    QAction* erase =
        createButton(viewBar, QStringLiteral("Delete"), "DeleteClip", QStringLiteral("Delete the selection"));
    viewBar->addSeparator();
    toolName_ = new QLabel(viewBar);
    toolName_->setObjectName(QStringLiteral("ToolName"));
    toolName_->setMinimumWidth(140);
    viewBar->addWidget(toolName_);
    position_ = new QLabel(viewBar);
    position_->setObjectName(QStringLiteral("CursorPosition"));
    position_->setMinimumWidth(80);
    viewBar->addWidget(position_);

    colors_ = new QLabel(this);
    colors_->setObjectName(QStringLiteral("ColorSwatch"));
    colors_->setToolTip(QStringLiteral("Fore colour (left button) and back colour (right button)"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(colors_);
    bottom->addWidget(palette_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(viewBar);
    layout->addWidget(editor_, 1);
    layout->addLayout(bottom);

    connect(undo_, &QAction::triggered, editor_, &TImageEditor::Undo);
    connect(redo_, &QAction::triggered, editor_, &TImageEditor::Redo);
    connect(zoomOut, &QAction::triggered, editor_, &TImageEditor::ZoomOut);
    connect(zoomIn, &QAction::triggered, editor_, &TImageEditor::ZoomIn);
    connect(fit, &QAction::triggered, editor_, &TImageEditor::FitToClient);
    // 1:1 means a scale of 100, the same number the scale label shows as "100 %".
    connect(real, &QAction::triggered, editor_, [this] { editor_->SetScale(100); });
    connect(cut, &QAction::triggered, editor_, &TImageEditor::CutClipToClipboard);
    connect(copy, &QAction::triggered, editor_, &TImageEditor::CopyClipToClipboard);
    connect(paste, &QAction::triggered, editor_, &TImageEditor::PasteClipFromClipboard);
    connect(erase, &QAction::triggered, editor_, &TImageEditor::DeleteClip);
    // Reacts only to the operator's edits; while showSettings writes the editor's own value,
    // updating_ is set and nothing is sent back.
    connect(value_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!updating_)
            editor_->SetValue(value);
    });
    // Clearing the combo reports index -1, and index -1 is never passed to the editor as a mode.
    connect(mode_, &QComboBox::currentIndexChanged, this, [this](int mode) {
        if (!updating_ && mode >= 0)
            editor_->SetMode(mode);
    });

    connect(editor_, &TImageEditor::toolChanged, this, &ImageEditorPanel::showTool);
    connect(editor_, &TImageEditor::settingsChanged, this, &ImageEditorPanel::showSettings);
    connect(editor_, &TImageEditor::undoChanged, this, &ImageEditorPanel::showUndo);
    connect(editor_, &TImageEditor::scaleChanged, this, &ImageEditorPanel::showScale);
    connect(editor_, &TImageEditor::colorsChanged, this, &ImageEditorPanel::showColors);
    // Positions outside the picture clear the label instead of showing coordinates past its edge.
    connect(editor_, &TImageEditor::cursorMoved, this, [this](QPoint p) {
        const bool inside = editor_->GetImage().rect().contains(p);
        widgets::updateText(position_, inside ? QStringLiteral("%1, %2").arg(p.x()).arg(p.y()) : QString());
    });
    // Fills every control once from the editor's starting state; showTool also runs showSettings.
    showTool();
    showUndo();
    showScale();
    showColors();
    // Drawing works on the panel's own picture; a send takes a copy of it before it starts.
    widgets::declareWhileBusyWithin(this, widgets::WhileBusy::Safe);
}

QAction* ImageEditorPanel::toolAction(int tool) const
{
    // Linear search over the tool actions by the number stored in their data; returns null for a
    // number with no button.
    for (QAction* action : tools_->actions())
        if (action->data().toInt() == tool)
            return action;
    return nullptr;
}

void ImageEditorPanel::showTool()
{
    const int tool = editor_->Tool();
    // Checks the matching button by hand so the bar follows tool changes made by the editor
    // itself, not only clicks.
    for (QAction* action : tools_->actions())
        action->setChecked(action->data().toInt() == tool);
    widgets::updateText(toolName_, editor_->toolName());
    // clear() and addItems() emit currentIndexChanged (first -1, then 0); updating_ stops those
    // from resetting the editor's mode.
    updating_ = true;
    const QStringList modes = modeNames(tool);
    mode_->clear();
    mode_->addItems(modes);
    updating_ = false;
    // Goes through modeAction_; with an empty list the combo vanishes from the bar.
    modeAction_->setVisible(!modes.isEmpty());
    // Last, so the rebuilt combo is moved to the editor's mode for the new tool.
    showSettings();
}

void ImageEditorPanel::showSettings()
{
    const int tool = editor_->Tool();
    // Setting the spin box and combo below fires their change signals; the flag keeps them from
    // calling the editor back.
    updating_ = true;
    value_->setEnabled(usesValue(tool));
    if (usesValue(tool))
        widgets::updateValue(value_, editor_->Value());
    // Only when the combo has items and differs, so tools with no modes never get an index set.
    if (mode_->count() > 0 && mode_->currentIndex() != editor_->Mode())
        mode_->setCurrentIndex(editor_->Mode());
    updating_ = false;
}

void ImageEditorPanel::showUndo()
{
    undo_->setEnabled(editor_->CanUndo());
    redo_->setEnabled(editor_->CanRedo());
}

void ImageEditorPanel::showScale()
{
    widgets::updateText(scale_, QStringLiteral("%1 %").arg(editor_->Scale()));
}

void ImageEditorPanel::showColors()
{
    // The back colour's square behind the fore colour's, as drawing programs show them.
    QPixmap swatch(32, 32);
    // Transparent fill, so the pixmap's corners outside the two squares show the panel behind.
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    painter.setBrush(editor_->BackColor());
    // The back square goes down first at (12,12) and the fore square at (2,2) overlaps it from 12
    // to 20 on both axes, so the fore colour sits on top.
    painter.drawRect(12, 12, 18, 18);
    painter.setBrush(editor_->ForeColor());
    painter.drawRect(2, 2, 18, 18);
    // Painting is ended before the pixmap is handed to the label.
    painter.end();
    colors_->setPixmap(swatch);
}

} // namespace lumetra::graphics
