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

    // False, with the reason, when the file cannot be read; a missing file reads as empty.
    bool load(const QString& path, QString* error = nullptr);
    void loadData(const QByteArray& bytes);

    QString value(const char* section, const char* key, const QString& fallback = {}) const;
    int intValue(const char* section, const char* key, int fallback) const;
    bool boolValue(const char* section, const char* key, bool fallback) const;
    bool hasKey(const char* section, const char* key) const;

    // Sets a key, adding the section and the key at the end when they are new.
    void setValue(const char* section, const char* key, const QString& value);
    void setInt(const char* section, const char* key, int value);
    void setBool(const char* section, const char* key, bool value) { setInt(section, key, value ? 1 : 0); }
    void eraseSection(const char* section);

    // The file's text with CR LF line ends, Windows-1252.
    QByteArray toData() const;
    // Writes the file atomically; false with the reason when it cannot be written.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    class Data;
    std::unique_ptr<Data> data_;
};

} // namespace lumetra::config
