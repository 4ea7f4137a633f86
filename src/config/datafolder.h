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
};

} // namespace lumetra::config
