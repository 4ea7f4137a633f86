#pragma once

#include "ledfontfwd.h"
#include "nameslist.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lumetra::timing {

// The names file built from a spreadsheet, with everything the operator should hear about it.
struct NamesBuild {
    bool read = false;   // the spreadsheet was read
    QString error;       // why not
    QStringList skipped; // rows or records the reader skipped, and why
    Sheet sheet;
    QList<NameEntry> entries;
    QByteArray image;
    QStringList unshowable; // characters the display cannot show, by row and column
    QStringList notices;    // names cut, numbers met twice

    // Reads the spreadsheet only: `read`, `error`, `skipped` and `sheet`.
    static NamesBuild readSheet(const QString& path);
    // The list, the image and the check from the sheet read, with `settings`.
    void rebuild(const NamesSettings& settings, const ledfont::LedFont& font);
    // Both: a missing or unreadable spreadsheet leaves `read` false and no list.
    static NamesBuild fromSettings(const NamesSettings& settings, const ledfont::LedFont& font);
};

} // namespace lumetra::timing
