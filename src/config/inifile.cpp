#include "inifile.h"

#include "cp1252.h"

#include <QFile>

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
    data_->ini.SetSpaces(false);
}

IniFile::~IniFile() = default;

bool IniFile::load(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        loadData({});
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    loadData(file.readAll());
    return true;
}

void IniFile::loadData(const QByteArray& bytes)
{
    data_->ini.Reset();
    data_->ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString IniFile::value(const char* section, const char* key, const QString& fallback) const
{
    const char* text = data_->ini.GetValue(section, key, nullptr);
    return text != nullptr ? device::FromCp1252(text) : fallback;
}

int IniFile::intValue(const char* section, const char* key, int fallback) const
{
    bool ok = false;
    const int number = value(section, key).trimmed().toInt(&ok);
    return ok ? number : fallback;
}

} // namespace lumetra::config
