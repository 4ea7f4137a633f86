#pragma once

#include "devicefwd.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace lumetra::graphics {

// Sends pictures straight to the graphic display: 1-bit rows, lit = set bit, the picture's top
// row first, written to the image memory (area 0) of every unit. Each send is one guarded
// operation; a send refused because another operation runs does nothing.
class ImageSender {
public:
    static constexpr int ImageArea = 0;
    static constexpr int TimeOut = 2000; // ms, 2000 more over the LAN
    static constexpr int Tries = 2;

    ImageSender(device::OperationGuard& guard, device::Prompter& prompter)
        : guard_(guard), prompter_(prompter)
    {
    }

    // "Send image in the box": the surface's picture, lit pixels exactly the lit colour.
    bool sendPicture(const QImage& surfacePicture);
    // A monochrome bitmap file, centred on a display of `display` pixels, with ink and paper
    // swapped when `reverse`. A picture of more colours is refused with "Select a monochrome file",
    // a file that is no whole picture with the reason, naming the file; nothing is sent.
    bool sendBitmapFile(const QString& path, QSize display, bool reverse);

    // Why the last send did not go: another operation ran, the picture would not do, the link
    // could not be opened, or the sign did not take it.
    enum class Failure { None, Busy, Picture, Link, Reply };
    Failure failure() const { return failure_; }

    // The rows a 1-bit bitmap's file holds after its 62-byte headers and colour table.
    static QByteArray bitmapRows(const QImage& mono);
    // The picture centred on a white 1-bit bitmap of the display's size: left and top are half the
    // difference of the sizes, rounded toward zero.
    static QImage centredOnDisplay(const QImage& picture, QSize display);
    // Whether the file holds a 1-bit picture; `picture` is read when it does. False with a message
    // that names the file when it is no whole picture (missing, empty, cut short, damaged), false
    // with `error` empty when it is a picture of more colours.
    static bool readMonochrome(const QString& path, QImage& picture, QString& error);

private:
    bool send(const QByteArray& rows);

    device::OperationGuard& guard_;
    device::Prompter& prompter_;
    Failure failure_ = Failure::None;
};

} // namespace lumetra::graphics
