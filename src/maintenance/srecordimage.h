#pragma once

#include "firmwarekind.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace lumetra::maintenance {

// Converting a firmware file (Motorola S-records) into the binary image the units' boot loaders
// are given. Image position 0 stands for the start address and unwritten gaps hold 0xFF. Every
// line is checked (see SRecordReader); records may come in any order, and a byte given twice keeps
// its place when both give it the same value. A file with a faulty line, an address the image
// cannot hold, a byte given two different values ("line N: the byte at A is X, where line M gave it
// Y"), or no data at all is refused: `image` is then empty and `error` says why, "line N: ..." for
// a line. No image grows past `endAddress - startAddress` bytes.

// The power box and display CPU form: S1, S2 and S3 data records; a record that reaches
// `endAddress` is refused.
bool SRecordToImage(QIODevice& text, quint32 startAddress, quint32 endAddress, QByteArray& image,
                    QString& error);

// The LED module form: S1 data records only (an S2 or S3 record is refused), cropped to the window
// [startAddress, endAddress) as srec_cat's -crop does: of a record that begins below the start or
// reaches the end, the bytes inside the window are kept; a record wholly outside adds nothing (and
// its bytes are never compared with others).
bool SRecordToImageWindow(QIODevice& text, quint32 startAddress, quint32 endAddress, QByteArray& image,
                          QString& error);

// True when `text` occurs at any byte position of `stream`.
bool FindInStream(const QByteArray& stream, const QByteArray& text);

// Reads the firmware file `path` through the user-file reader (a regular file, not empty, at most
// MaxFirmwareText bytes, so a FIFO or a device is refused at once) and converts it the way its kind
// is converted. The error names the file: "PATH is not a regular file" and the like, "PATH line N:
// ...", or "PATH: ..." for the text as a whole.
bool loadFirmwareImage(const QString& path, FirmwareKind kind, QByteArray& image, QString& error);

} // namespace lumetra::maintenance
