// Fuzz target: a firmware file from elsewhere, made into an image by both S-record converters.

#include "firmwarekind.h"
#include "srecordimage.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumetra::maintenance;
    for (FirmwareKind kind : {FirmwareKind::Power, FirmwareKind::Led}) {
        QBuffer text;
        text.setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        text.open(QIODevice::ReadOnly);
        const FirmwareFormat& f = formatOf(kind);
        QByteArray image;
        QString error;
        const bool converted = f.window
                                   ? SRecordToImageWindow(text, f.startAddress, f.endAddress, image, error)
                                   : SRecordToImage(text, f.startAddress, f.endAddress, image, error);
        // An image within its bounds, or a refusal with a reason and no image.
        if (converted ? image.isEmpty() || image.size() > qsizetype(f.endAddress - f.startAddress)
                      : !image.isEmpty() || error.isEmpty())
            std::abort();
    }
    return 0;
}
