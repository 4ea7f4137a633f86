#pragma once

#include <QFileInfo>
#include <QImage>
#include <QSize>

namespace lumetra::graphics {

// The small picture of an image page that the Image page's list shows: the page as the drawing
// surface shows it at the display's size (lit LEDs red on dark grey), scaled to fit `box`. Null for
// a file that is no picture that can be read.
//
// Only the display's corner of a page shows, so a large file is not read whole: an uncompressed
// bitmap is read in its headers and the rows at its top; a large file of any other kind shows no
// picture. A small file (any image page) is read whole, as readPictureFile reads it.
QImage pageThumbnail(const QFileInfo& file, QSize display, QSize box);

} // namespace lumetra::graphics
