#include "imagepage.h"

#include "imageeditorpanel.h"
#include "systemlayout.h"
#include "timageeditor.h"
#include "tstandarddrawer.h"

#include <QVBoxLayout>

namespace lumetra::graphics {

ImagePage::ImagePage(const config::SystemLayout& layout, QWidget* parent)
    : WindowPage(parent), layout_(layout), panel_(new ImageEditorPanel(this))
{
    setObjectName(QStringLiteral("TSImmagine"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(panel_);
    newImage();
}

TImageEditor* ImagePage::Editor() const
{
    return panel_->Editor();
}

QSize ImagePage::DisplaySize() const
{
    const QSize size(layout_.pixelWidth(), layout_.pixelHeight());
    return size.isEmpty() ? QSize(192, 32) : size;
}

void ImagePage::newImage()
{
    TImageEditor* editor = Editor();
    editor->SetBackColor(Qt::white);
    editor->CreateImage(DisplaySize().width(), DisplaySize().height());
    editor->SetTool(stPencil);
}

void ImagePage::layoutChanged(widgets::LayoutChange)
{
    TImageEditor* editor = Editor();
    if (editor->Modified() || editor->GetImage().size() == DisplaySize())
        return;
    newImage();
    if (fitted_)
        editor->FitToClient();
}

void ImagePage::showEvent(QShowEvent* event)
{
    WindowPage::showEvent(event);
    // The first time the page shows, the picture fills the room it has.
    if (!fitted_) {
        fitted_ = true;
        Editor()->FitToClient();
    }
}

} // namespace lumetra::graphics
