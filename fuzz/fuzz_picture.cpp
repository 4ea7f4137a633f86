// Fuzz target: a picture file imported as the command line's "image import" and the import dialog
// do it: read from a file through the files layer, checked whole (a bitmap by its header, a JPEG,
// PNG or GIF by its structure), decoded, fitted and centred on a small display, reduced to black
// and white at the threshold, moved, resized and reduced again in the other colour modes.
//
// A refusal is one line that names the file and loads nothing; a picture that is loaded always
// comes out at the display's size, in the colours of its mode.

#include "bitmapfile.h"
#include "pictureimport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

using lumetra::graphics::PictureImport;

// The colours a reduced picture may hold in each mode.
bool onlyColoursOf(const QImage& picture, int mode)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb colour = picture.pixel(x, y) & 0xFFFFFF;
            const bool black = colour == 0x000000;
            const bool white = colour == 0xFFFFFF;
            const bool redGreen = colour == 0xFF0000 || colour == 0x00FF00 || colour == 0xFFFF00;
            if (mode == PictureImport::Monochrome && !black && !white)
                return false;
            if (mode == PictureImport::RedGreen && !black && !white && !redGreen)
                return false;
        }
    }
    return true;
}

void checkRedraw(const PictureImport& import)
{
    const QImage page = import.Redraw();
    if (page.size() != import.display() || !onlyColoursOf(page, import.colourMode()))
        __builtin_trap();
    if (import.colourMode() == PictureImport::Monochrome && page.depth() != 1)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.png"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // Resampling costs as the picture's pixels: each input stays cheap when only small pictures
    // are imported. What is refused goes on, to be refused again from the file.
    {
        QImage picture;
        QString error;
        if (lumetra::graphics::readPicture(bytes, picture, error) &&
            qint64(picture.width()) * picture.height() > 512 * 512)
            return 0;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        __builtin_trap();
    file.close();

    // A 2 x 2 sign: 192 x 32 pixels.
    PictureImport import;
    import.setDisplay({192, 32});
    import.setColourMode(PictureImport::Monochrome);
    QString error;
    if (!import.Open(path, error)) {
        if (!error.startsWith(path) || error.contains(u'\n') || import.loaded() || !import.Redraw().isNull())
            __builtin_trap();
        return 0;
    }
    if (!import.loaded() || import.source().isNull())
        __builtin_trap();
    // Fitted: never wider than the display (a picture far taller than wide may stay taller).
    const QSize fitted = import.pictureSize();
    if (fitted.width() < 1 || fitted.height() < 1 || fitted.width() > 192)
        __builtin_trap();
    checkRedraw(import);

    // What the operator does next, steered by the input's last bytes.
    const quint8 steer = size > 0 ? data[size - 1] : 0;
    import.setRedThreshold(steer);
    import.setReverse(steer & 1);
    import.Move(PictureImport::Direction(steer % 5), steer % 7);
    import.changeSize((steer & 2) ? 3 : -3);
    checkRedraw(import);
    import.setColourMode(PictureImport::RedGreen);
    import.setGreenThreshold(255 - steer);
    checkRedraw(import);
    import.setColourMode(PictureImport::FullColour);
    if (import.Redraw().size() != import.display())
        __builtin_trap();
    return 0;
}
