#pragma once

#include "communicationsettings.h"
#include "connectionsettings.h"

#include <QString>
#include <QStringList>

namespace lumetra::config {

class IniFile;
class TGlobal;

// The program's own settings file, key by key. Each value's owner (a page, a dialog, the engines)
// takes it after loading and gives it back before saving.
struct AppSettings {
    // File
    QString StartupConfigFile; // File/File as read
    QString CurrentConfigFile; // written back as File/File when not empty
    QString PowerLastPath, CpuLastPath, GmxLastPath;
    QString CurrentTextFile;
    QString LastImportedPicture;
    QString LastSentFile;
    // Communication
    device::ConnectionSettings Connection;
    int Brightness = 3;
    int ScrollingSpeed = 1;
    // Form
    bool SendOnChange = false;
    // Xls
    QString NamesFile;
    QString NamesSaveFile;
    int ColNumber = 1;
    int ColName = 1;
    int ColLastName = 2;
    bool NumberBefore = true;
    int Alignment = 1;
    int FromLine = 1;
    int ToLine = 99;
    // Test
    int TestInterval = 1000;
    // Options
    bool ShowRepetition = false;
    bool ShowDO540 = false;
    bool ResizeAll = false;
    bool ShowOpenDialog = false;
    int ImpPosition = 1;
    bool ImpReverse = false;
    bool ImpOnlyTurnedOn = false;
    // LoadFile
    bool LoadReverse = true;
    // Test/OnLine, read only when Test/Test is 1; never written.
    bool ForceOnline = false;
    // The command-line words that open the factory pages (upper case). They used to be built in;
    // they live in section "Factory", key "Words" (comma separated), with the same defaults.
    QStringList FactoryWords{QStringLiteral("KVRN"), QStringLiteral("PLOQ")};

    // Reads every key; a missing key takes its default. The firmware paths default to `global`'s.
    // The connection's values that fail their checks take their defaults and are listed in
    // `replaced`.
    void load(const IniFile& ini, const TGlobal& global, QList<ReplacedSetting>* replaced = nullptr);
    // Writes every key in order, each section touched key by key.
    void save(IniFile& ini) const;
};

// Reads the settings file into `ini`; a missing file reads as empty. False with `ini` empty and
// the reason when what stands at `path` cannot be read (a folder, a FIFO, a file over the size
// limit) or is no settings file (binary data, a line that is neither a [section], a key=value nor
// a comment): "PATH is a folder", "PATH is not a settings file: line 3 is neither ...".
bool readSettingsFile(const QString& path, IniFile& ini, QString& error);
// What the window says at start when the settings file cannot be read.
QString unreadableSettingsMessage(const QString& error);

} // namespace lumetra::config
