#pragma once

#include <QString>
#include <QStringList>

namespace lumetra::config {

class IniFile;
class SystemLayout;

// The sign configuration file (".vis"): a Windows-style INI file with the sections "Display",
// "Brightness" and "Crono". Writing keeps every other section, and the other keys of "Brightness".
// "PATH has values missing or out of range (...)", for the problems VisFile::load reports.
QString incompleteFileMessage(const QString& path, const QStringList& problems);

class VisFile {
public:
    // Replaces the layout from the file. A file that cannot be read, or that is not a configuration
    // file (no "Display" section with the counts "X" and "Y"), leaves the layout as it was and
    // gives false with the reason. Otherwise a missing key takes its default and a value out of
    // range is brought within it; `problems` says which, so that the caller can warn or refuse.
    // LayoutModified is cleared.
    static bool load(const QString& path, SystemLayout& layout, QString* error = nullptr,
                     QStringList* problems = nullptr);
    // Writes the layout into the file (read first when it exists), atomically.
    static bool save(const QString& path, const SystemLayout& layout, QString* error = nullptr);

    // Whether the INI text is a configuration file.
    static bool isConfiguration(const IniFile& ini);
    // Reads the layout; returns the missing keys and the values out of range.
    static QStringList read(const IniFile& ini, SystemLayout& layout);
    static void write(IniFile& ini, const SystemLayout& layout);
};

} // namespace lumetra::config
