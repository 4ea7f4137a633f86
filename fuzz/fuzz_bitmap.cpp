// Fuzz target: a picture file from elsewhere, read, turned into a 1-bit bitmap, written and read
// back: the pixels survive the round trip. A picture that is read is read again cut short, so that
// the checks of a whole file (a bitmap's header against its size, a JPEG's, PNG's or GIF's
// structure) meet every kind of picture at many lengths; a refusal always says why.

#include "bitmapfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumetra::graphics;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QImage image;
    QString error;
    if (!readPicture(bytes, image, error))
        return 0;
    for (const qsizetype length : {bytes.size() / 2, bytes.size() - 1}) {
        QImage cut;
        QString why;
        if (!readPicture(bytes.left(length), cut, why) && why.isEmpty())
            std::abort();
    }
    // Only small pictures make the round trip, so that each input stays cheap.
    if (qint64(image.width()) * image.height() > 256 * 256)
        return 0;
    const QImage mono = toMonoBitmap(image);
    QImage back;
    if (!readPicture(bitmapFileData(mono), back, error) || back.size() != mono.size())
        std::abort();
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x)
            if (back.pixel(x, y) != mono.pixel(x, y))
                std::abort();
    return 0;
}
