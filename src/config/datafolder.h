#pragma once

#include <QString>

namespace lumetra::config {

// The folder that holds the program's own files (settings, images, fonts, firmware): the folder
// given on the command line, else $LUMETRA_HOME, else the programs' folder when a lumetra.ini
// already stands there (a portable installation), else $XDG_DATA_HOME/lumetra
// (~/.local/share/lumetra).
class DataFolder {
public:
    static QString resolve(const QString& commandLineFolder, const QString& programFolder);
    // The settings file every front end reads: "lumetra.ini" in the data folder.
    static QString settingsFile(const QString& dataFolder);

    // What to do when nothing stands at the data folder's path yet.
    enum class Missing { Allowed, Created, Refused };
    // Whether `folder` can be the data folder: a folder, or (as `missing` says) nothing yet. False
    // with "DIR is not a folder" when a file, a FIFO, a device or a link to nothing stands there,
    // "DIR does not exist" or "DIR cannot be made".
    static bool check(const QString& folder, Missing missing, QString& error);
};

} // namespace lumetra::config
