#pragma once

#include "firmwarekind.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace lumetra::maintenance {

// Converting a firmware file (Motorola S-records) into the binary image the units' boot loaders
// are given. Image position 0 stands for the start address and unwritten gaps hold 0xFF. Every
// line is checked (see SRecordReader); a file with a faulty line, an address the image cannot
// hold, or no data at all is refused: `image` is then empty and `error` says why, "line N: ..."
// for a line. No image grows past `endAddress - startAddress` bytes.

// The power box and display CPU form: S1, S2 and S3 data records. A record below the next free
// position (below an earlier record) is skipped; a record that reaches `endAddress` is refused.
bool SRecordToImage(QIODevice& text, quint32 startAddress, quint32 endAddress, QByteArray& image, QString& error);

// The LED module form: S1 data records only (an S2 or S3 record is refused), cropped to the window
// [startAddress, endAddress): records below the start or below an earlier record are skipped, the
// bytes of a record that reach the end are left out, and a record at or above the end ends the
// image (the lines after it are still checked).
bool SRecordToImageWindow(QIODevice& text, quint32 startAddress, quint32 endAddress, QByteArray& image,
                          QString& error);

// True when `text` occurs at any byte position of `stream`.
bool FindInStream(const QByteArray& stream, const QByteArray& text);

// Reads the firmware file `path` and converts it the way its kind is converted. The error names
// the file: "PATH line N: ...", or "PATH: ..." for the file as a whole. A file larger than
// MaxFirmwareText is refused before it is read.
bool LoadFirmwareImage(const QString& path, FirmwareKind kind, QByteArray& image, QString& error);

} // namespace lumetra::maintenance
