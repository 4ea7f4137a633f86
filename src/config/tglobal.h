#pragma once

#include <QString>

namespace lumetra::config {

// The program's global data: the data folder's paths, the firmware delivered with the program and
// the version texts.
class TGlobal {
public:
    // One firmware image kind delivered in the "Driver" folder.
    struct TDriver {
        QString FileName;
        QString Path;
        QString LastPath;
        float Version = 0;
    };
    struct TPercorsi {
        QString DriverFolder;
        TDriver Power;
        TDriver Cpu;
        TDriver Gmx;
    };

    explicit TGlobal(const QString& dataFolder);

    QString DataFolder;
    TPercorsi Percorsi;
    QString SettingsFile; // "lumetra.ini"
    QString SystemFile;   // "System.ini"
    // The build's version, the same the programs' --version gives.
    QString Versione = QStringLiteral("Lumetra " LUMETRA_VERSION);
    QString VersioneBreve = QStringLiteral("Lumetra " LUMETRA_VERSION);
};

} // namespace lumetra::config
