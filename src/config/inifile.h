#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace lumetra::config {

// A Windows-style INI file (sections and keys compared without regard to case), read from its
// bytes as they are: Windows-1252 text, CR LF or LF line ends.
class IniFile {
public:
    IniFile();
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // False when the file cannot be read (a missing file reads as empty).
    bool load(const QString& path);
    void loadData(const QByteArray& bytes);

    QString value(const char* section, const char* key, const QString& fallback = {}) const;
    int intValue(const char* section, const char* key, int fallback) const;

private:
    class Data;
    std::unique_ptr<Data> data_;
};

} // namespace lumetra::config
