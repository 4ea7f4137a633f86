#pragma once

#include <QString>

namespace lumetra::config {

class IniFile;
class SystemLayout;

// The sign configuration file (".vis"): a Windows-style INI file with the sections "Display",
// "Brightness" and "Crono". Writing keeps every other section, and the other keys of "Brightness".
class VisFile {
public:
    // Replaces the layout from the file; a missing file or key takes its default. LayoutModified
    // is cleared.
    static bool load(const QString& path, SystemLayout& layout, QString* error = nullptr);
    // Writes the layout into the file (read first when it exists), atomically.
    static bool save(const QString& path, const SystemLayout& layout, QString* error = nullptr);

    static void read(const IniFile& ini, SystemLayout& layout);
    static void write(IniFile& ini, const SystemLayout& layout);
};

} // namespace lumetra::config
