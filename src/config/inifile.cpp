/*
 * Wraps a SimpleIni document behind the private Data object and converts between its raw bytes and
 * QString values. load and loadData replace the whole document. value and intValue decode either
 * the Windows-1252 form or the percent-encoded UTF-8 form, and setValue chooses between those two
 * forms when writing. toData and save turn the document back into bytes with CR LF line ends, and
 * SimpleIni itself does no character conversion.
 */
#include "inifile.h"

#include "cp1252.h"
#include "userfile.h"

#include <QFileInfo>

#include <string>

// The one place SimpleIni is compiled: no wide-character conversion, the implementation here.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace lumetra::config {

class IniFile::Data {
public:
    CSimpleIniA ini;
};

IniFile::IniFile() : data_(std::make_unique<Data>())
{
    // Keys are written as key=value, with no spaces around the equals sign.
    data_->ini.SetSpaces(false);
}

IniFile::~IniFile() = default;

bool IniFile::load(const QString& path, QString* error)
{
    // A missing file still resets the document, so no key from an earlier load survives.
    if (!QFileInfo::exists(path)) {
        loadData({});
        return true;
    }
    QByteArray bytes;
    QString why;
    if (!files::readUserFile(path, bytes, why)) {
        if (error != nullptr)
            *error = why;
        return false;
    }
    loadData(bytes);
    return true;
}

void IniFile::loadData(const QByteArray& bytes)
{
    // Reset comes first so that a reload replaces the earlier content instead of adding to it.
    data_->ini.Reset();
    data_->ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size()));
}

namespace {

// A value Windows-1252 cannot hold (a path with Cyrillic or Greek letters) is kept as its UTF-8
// bytes, percent-encoded behind this mark, so that it survives the file unchanged.
const QByteArray Utf8Mark = "utf-8:";

} // namespace

QString IniFile::value(const char* section, const char* key, const QString& fallback) const
{
    const char* text = data_->ini.GetValue(section, key, nullptr);
    if (text == nullptr)
        return fallback;
    const QByteArray bytes(text);
    if (bytes.startsWith(Utf8Mark))
        return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes.mid(Utf8Mark.size())));
    return device::fromCp1252(bytes);
}

bool IniFile::boolValue(const char* section, const char* key, bool fallback) const
{
    return intValue(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::hasKey(const char* section, const char* key) const
{
    return data_->ini.GetValue(section, key, nullptr) != nullptr;
}

void IniFile::setValue(const char* section, const char* key, const QString& value)
{
    QByteArray bytes = device::toCp1252(value);
    // The marked form is also used when the text itself begins with the mark, so reading it back
    // strips only the added mark. For example, "utf-8:x" is stored as "utf-8:utf-8:x" (':' is not
    // encoded) and reads back as "utf-8:x". Slashes, colons, dots, dashes and underscores stay
    // unencoded, so paths remain readable.
    if (device::fromCp1252(bytes) != value || bytes.startsWith(Utf8Mark))
        bytes = Utf8Mark + value.toUtf8().toPercentEncoding("/\\:.-_");
    data_->ini.SetValue(section, key, bytes.constData());
}

void IniFile::setInt(const char* section, const char* key, int value)
{
    setValue(section, key, QString::number(value));
}

void IniFile::eraseSection(const char* section)
{
    data_->ini.Delete(section, nullptr);
}

QByteArray IniFile::toData() const
{
    std::string text;
    data_->ini.Save(text);
    QByteArray bytes = QByteArray::fromStdString(text);
    // Collapsing every CR LF to LF first keeps the second replacement from turning an existing CR
    // LF into CR CR LF.
    bytes.replace("\r\n", "\n").replace("\n", "\r\n");
    return bytes;
}

bool IniFile::save(const QString& path, QString* error) const
{
    QString why;
    if (files::writeUserFile(path, toData(), why))
        return true;
    if (error != nullptr)
        *error = why;
    return false;
}

int IniFile::intValue(const char* section, const char* key, int fallback) const
{
    bool ok = false;
    // A missing key yields an empty string, which fails toInt, so the fallback is returned; spaces
    // around the number are ignored. boolValue builds on this, so any nonzero integer reads as
    // true.
    const int number = value(section, key).trimmed().toInt(&ok);
    return ok ? number : fallback;
}

} // namespace lumetra::config
