#pragma once

#include "windowpage.h"

namespace lumetra::config {
class SystemLayout;
}

namespace lumetra::graphics {

class ImageEditorPanel;
class TImageEditor;

// The page "Image": a picture of the graphic display's size on the drawing surface.
class ImagePage : public widgets::WindowPage {
    Q_OBJECT
public:
    explicit ImagePage(const config::SystemLayout& layout, QWidget* parent = nullptr);

    QString caption() const override { return QStringLiteral("Image"); }
    // A picture nobody drew on yet follows the display's size.
    void layoutChanged(widgets::LayoutChange change) override;

    ImageEditorPanel* Panel() const { return panel_; }
    TImageEditor* Editor() const;
    // The display's size in pixels; 192 x 32 while the layout has none.
    QSize DisplaySize() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void newImage();

    const config::SystemLayout& layout_;
    ImageEditorPanel* panel_;
    bool fitted_ = false;
};

} // namespace lumetra::graphics
