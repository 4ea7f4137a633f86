#include "steppreview.h"

#include "bitmapfile.h"
#include "ledlookimage.h"
#include "tgrafici.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace lumetra::programs {

namespace {

// The preview's width in pixels that LEDs are sized to fill, within 2 to 4 pixels an LED.
constexpr int PreviewWidth = 760;

int pitchFor(int displayWidth)
{
    return std::clamp(PreviewWidth / qMax(1, displayWidth), 2, 4);
}

} // namespace

StepPreview::StepPreview(const config::SystemLayout& layout, graphics::TGrafici& grafici, QWidget* parent)
    : QWidget(parent), layout_(layout), grafici_(grafici), fileLabel_(new QLabel(this)),
      picture_(new QLabel(this))
{
    fileLabel_->setObjectName(QStringLiteral("GLFile"));
    picture_->setObjectName(QStringLiteral("IPreview"));
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture_->hide();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(fileLabel_);
    column->addWidget(picture_, 1);
}

bool StepPreview::pictureShown() const
{
    return !picture_->isHidden();
}

QString StepPreview::caption() const
{
    return fileLabel_->text();
}

void StepPreview::showStep(const QString& path, const QString& caption)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile()) {
        // Nothing to show: no name of a step shown before stays above it.
        picture_->hide();
        bitmap_ = {};
        fileLabel_->clear();
        return;
    }
    fileLabel_->setText(caption.isEmpty() ? file.fileName() : caption);
    grafici_.setGeometry(layout_);
    QImage bitmap(grafici_.displayWidth(), grafici_.displayHeight(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    // Pages are ".txt" and ".bmp" files, the extension as written, as a program's image is built.
    if (path.endsWith(QLatin1String(".txt"))) {
        grafici_.RenderTextPage(bitmap, path);
        grafici_.EnlargeBigModules(bitmap, graphics::heightsOf(layout_));
    } else if (path.endsWith(QLatin1String(".bmp"))) {
        QImage picture;
        QString error;
        if (!graphics::readPictureFile(path, picture, error)) {
            picture_->hide();
            bitmap_ = {};
            fileLabel_->setText(error);
            return;
        }
        bitmap = picture.convertToFormat(QImage::Format_RGB32);
    } else {
        // No page: a program's image leaves such a step out.
        picture_->hide();
        bitmap_ = {};
        fileLabel_->clear();
        return;
    }
    bitmap_ = bitmap;
    picture_->setPixmap(QPixmap::fromImage(graphics::ledLookImage(bitmap_, {pitchFor(bitmap_.width())})));
    picture_->show();
}

} // namespace lumetra::programs
