#pragma once

#include "nameslist.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lumetra::graphics {
class LedFont;
}

namespace lumetra::timing {

// The names file built from the spreadsheet the settings name, with everything the operator
// should hear about it.
struct NamesBuild {
    bool read = false;          // the spreadsheet was read
    QString error;              // why not
    QStringList skipped;        // rows or records the reader skipped, and why
    Sheet sheet;
    QList<NameEntry> entries;
    QByteArray image;
    QStringList unshowable;     // characters the display cannot show, by row and column
    QStringList notices;        // names cut, numbers met twice

    // Builds from the spreadsheet of `settings`; a missing or unreadable file leaves `read` false.
    static NamesBuild FromSettings(const NamesSettings& settings, const graphics::LedFont& font);
    // Builds from a sheet already read.
    static NamesBuild FromSheet(Sheet sheet, const NamesSettings& settings, const graphics::LedFont& font);
};

} // namespace lumetra::timing
