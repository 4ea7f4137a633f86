#include "imagesender.h"

#include "bitmapfile.h"
#include "editorpicture.h"
#include "operationguard.h"
#include "operationstart.h"
#include "prompter.h"
#include "tgrafici.h"
#include "tsa.h"

namespace lumetra::graphics {

namespace {

constexpr qsizetype BitmapHeaders = 62; // file header, information header, two-colour table

const QString CreateFailed = QStringLiteral("Error creating image for graphic display");

} // namespace

QByteArray ImageSender::bitmapRows(const QImage& mono)
{
    return bitmapFileData(mono).mid(BitmapHeaders);
}

QImage ImageSender::centredOnDisplay(const QImage& picture, QSize display)
{
    QImage canvas(display, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    // Integer division rounds toward zero, as the offsets must.
    const int left = (display.width() - picture.width()) / 2;
    const int top = (display.height() - picture.height()) / 2;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint at(left + x, top + y);
            if (canvas.rect().contains(at))
                canvas.setPixel(at, picture.pixel(x, y));
        }
    }
    return toMonoBitmap(canvas);
}

bool ImageSender::readMonochrome(const QString& path, QImage& picture, QString& error)
{
    // A 1-bit picture reads as a 1-bit image, whatever the order of its colour table.
    error.clear();
    return readPictureFile(path, picture, error) && picture.depth() == 1;
}

bool ImageSender::sendPicture(const QImage& surfacePicture)
{
    failure_ = Failure::Picture;
    QImage bitmap = FromEditor(surfacePicture, true);
    if (bitmap.isNull()) {
        prompter_.message(QStringLiteral("Load an image"));
        return false;
    }
    TGrafici::PrepareImage(bitmap, false);
    return send(bitmapRows(bitmap));
}

bool ImageSender::sendBitmapFile(const QString& path, QSize display, bool reverse)
{
    failure_ = Failure::Picture;
    QImage picture;
    QString error;
    if (!readMonochrome(path, picture, error)) {
        // A file that is no whole picture is named with what is wrong; a picture of more colours
        // is asked for again.
        prompter_.message(error.isEmpty() ? QStringLiteral("Select a monochrome file") : error);
        return false;
    }
    QImage bitmap = centredOnDisplay(picture, display);
    if (bitmap.isNull()) {
        prompter_.message(CreateFailed);
        return false;
    }
    TGrafici::PrepareImage(bitmap, reverse);
    return send(bitmapRows(bitmap));
}

bool ImageSender::send(const QByteArray& rows)
{
    device::DisplayOperation op(guard_, {-1, TimeOut, Tries});
    if (!device::operationStarted(op, prompter_, failure_))
        return false;
    if (!op.engine().SendMemoryStream(rows, ImageArea)) {
        failure_ = Failure::Reply;
        prompter_.message(QStringLiteral("Communication error"));
        return false;
    }
    failure_ = Failure::None;
    return true;
}

} // namespace lumetra::graphics
