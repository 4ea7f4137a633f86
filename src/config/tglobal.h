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
    QString Versione = QStringLiteral("Lumetra 2.10 - 19/01/12");
    QString VersioneBreve = QStringLiteral("Lumetra 2.10");
};

} // namespace lumetra::config
