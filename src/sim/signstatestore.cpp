#include "signstatestore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace lumetra::sim {

namespace {

QByteArray ReadFile(const QString& path, bool* found = nullptr)
{
    QFile file(path);
    const bool ok = file.open(QIODevice::ReadOnly);
    if (found != nullptr)
        *found = ok;
    return ok ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error != nullptr)
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
}

QString BankFile(int index)
{
    return QStringLiteral("bank-%1.bin").arg(index + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

void SignStateStore::load(SignState& state) const
{
    const QDir dir(folder_);
    bool found = false;
    const QByteArray configuration = ReadFile(dir.filePath(QStringLiteral("configuration.bin")), &found);
    if (found && configuration.size() == device::ConfigurationRecord::BlockSize)
        state.configuration = configuration;
    for (const QString& name : dir.entryList({QStringLiteral("area-*.bin")}, QDir::Files)) {
        bool ok = false;
        const int area = name.mid(5, name.size() - 9).toInt(&ok);
        if (ok)
            state.memoryAreas[area] = ReadFile(dir.filePath(name));
    }
    for (int i = 0; i < SignState::BankCount; ++i) {
        const QByteArray bytes = ReadFile(dir.filePath(BankFile(i)), &found);
        if (found && bytes.size() >= 256)
            state.banks[i] = Bank{bytes.left(256), bytes.mid(256)};
    }
}

bool SignStateStore::save(const SignState& state, QString* error) const
{
    if (!QDir().mkpath(folder_)) {
        if (error != nullptr)
            *error = QStringLiteral("%1 cannot be made").arg(folder_);
        return false;
    }
    const QDir dir(folder_);
    bool ok = WriteFile(dir.filePath(QStringLiteral("configuration.bin")), state.configuration, error);
    for (auto it = state.memoryAreas.cbegin(); ok && it != state.memoryAreas.cend(); ++it)
        ok = WriteFile(dir.filePath(QStringLiteral("area-%1.bin").arg(it.key())), it.value(), error);
    for (int i = 0; ok && i < SignState::BankCount; ++i)
        ok = WriteFile(dir.filePath(BankFile(i)), state.banks[i].header + state.banks[i].data, error);
    return ok;
}

} // namespace lumetra::sim
