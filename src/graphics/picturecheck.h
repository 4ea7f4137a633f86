#pragma once

#include <QByteArray>
#include <QString>

namespace lumetra::graphics {

// Whether a picture file holds all that its own structure says it holds. Qt's readers take a
// bitmap cut short after its header, or one whose header claims more pixels than follow, as a
// picture, the missing rows left as they were in memory; a JPEG cut short comes back whole with
// its lower part grey. Such a picture would be shown, imported or sent as if it were the file's.
//
// Looked at from the bytes alone, before any reader runs: a bitmap ("BM") by its header's size,
// bit depth and pixel offset; a JPEG by its segments up to the end marker; a PNG by its chunks up
// to IEND; a GIF by the blocks of its first picture. Empty when the file is whole or of another
// kind (its reader then decides), else why it is not: "the file is cut short: ...".
QString pictureCutShort(const QByteArray& data);

} // namespace lumetra::graphics
