/*
 * Maps a SignState to files in one folder and back. load() reads configuration.bin, each
 * area-N.bin, the bank files and firmware.txt, and each overwrites only its own part of the state.
 * save() writes all of them in turn and stops at the first write that fails. The firmware text is
 * built and parsed here: "version" lines for updated units, and "boot" lines, sorted, for units in
 * their boot loader.
 */
#include "signstatestore.h"

#include "userfile.h"

#include <QDir>
#include <QStringList>

namespace lumetra::sim {

namespace {

// A state file: found when it is there and readable (a memory area holds at most 16 MB).
QByteArray ReadFile(const QString& path, bool* found = nullptr)
{
    QByteArray bytes;
    QString unused;
    // When the read fails, found is false and the result is empty, so a caller can tell a missing
    // file from an empty one.
    const bool ok = files::readUserFile(path, bytes, unused, 16 * 1024 * 1024);
    if (found != nullptr)
        *found = ok;
    return ok ? bytes : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QString why;
    if (files::writeUserFile(path, bytes, why))
        return true;
    if (error != nullptr)
        *error = why;
    return false;
}

const QString FirmwareFile = QStringLiteral("firmware.txt");

QByteArray firmwareText(const SignState& state)
{
    QByteArray text;
    for (auto it = state.firmware.cbegin(); it != state.firmware.cend(); ++it)
        text += "version " + it.key().toLatin1() + ' ' + it.value().toLatin1() + '\n';
    // A QSet has no order; sorting writes the same text for the same set of units.
    QStringList sitting(state.inBootLoader.cbegin(), state.inBootLoader.cend());
    sitting.sort();
    for (const QString& unit : sitting)
        text += "boot " + unit.toLatin1() + '\n';
    return text;
}

void readFirmware(const QByteArray& text, SignState& state)
{
    // Both maps are cleared first, so the file alone decides the firmware state. Lines of any
    // other shape are skipped, for example "version 3" with only two words.
    state.firmware.clear();
    state.inBootLoader.clear();
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() == 3 && words[0] == "version")
            state.firmware.insert(QString::fromLatin1(words[1]), QString::fromLatin1(words[2]));
        else if (words.size() == 2 && words[0] == "boot")
            state.inBootLoader.insert(QString::fromLatin1(words[1]));
    }
}

QString bankFile(int index)
{
    // Bank indexes count from 0 but file names count from 1: index 0 is bank-01.bin and index 16
    // is bank-17.bin.
    return QStringLiteral("bank-%1.bin").arg(index + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

void SignStateStore::load(SignState& state) const
{
    const QDir dir(folder_);
    bool found = false;
    const QByteArray configuration = ReadFile(dir.filePath(QStringLiteral("configuration.bin")), &found);
    // A configuration file of any other size is ignored, leaving the starting layout.
    if (found && configuration.size() == device::ConfigurationRecord::BlockSize)
        state.configuration = configuration;
    for (const QString& name : dir.entryList({QStringLiteral("area-*.bin")}, QDir::Files)) {
        bool ok = false;
        // The number sits between "area-" and ".bin": for "area-12.bin" that is 2 characters from
        // position 5, giving 12. A name without a number is skipped. Areas the folder lacks stay
        // as they are.
        const int area = name.mid(5, name.size() - 9).toInt(&ok);
        if (ok)
            state.memoryAreas[area] = ReadFile(dir.filePath(name));
    }
    for (int i = 0; i < SignState::BankCount; ++i) {
        const QByteArray bytes = ReadFile(dir.filePath(bankFile(i)), &found);
        // A bank file shorter than 256 bytes is ignored; otherwise its first 256 bytes are the
        // header and the rest is the data.
        if (found && bytes.size() >= 256)
            state.banks[i] = Bank{bytes.left(256), bytes.mid(256)};
    }
    const QByteArray firmware = ReadFile(dir.filePath(FirmwareFile), &found);
    if (found)
        readFirmware(firmware, state);
}

bool SignStateStore::save(const SignState& state, QString* error) const
{
    // The folder is made on each save, so a folder that was removed is made again.
    if (!QDir().mkpath(folder_)) {
        if (error != nullptr)
            *error = QStringLiteral("%1 cannot be made").arg(folder_);
        return false;
    }
    const QDir dir(folder_);
    bool ok = WriteFile(dir.filePath(QStringLiteral("configuration.bin")), state.configuration, error);
    // Once a write fails, the remaining loops stop, and error holds the reason of the file that
    // failed.
    for (auto it = state.memoryAreas.cbegin(); ok && it != state.memoryAreas.cend(); ++it)
        ok = WriteFile(dir.filePath(QStringLiteral("area-%1.bin").arg(it.key())), it.value(), error);
    for (int i = 0; ok && i < SignState::BankCount; ++i)
        ok = WriteFile(dir.filePath(bankFile(i)), state.banks[i].header + state.banks[i].data, error);
    return ok && WriteFile(dir.filePath(FirmwareFile), firmwareText(state), error);
}

} // namespace lumetra::sim
