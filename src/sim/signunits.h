#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>

namespace lumetra::sim {

// The three kinds of unit, each with its own firmware family.
enum class UnitKind { PowerBox, Display, LedModule };

// The units the simulated installation is made of, and the firmware each kind reports.
struct SignUnits {
    int powerBoxes = 1;     // at addresses 17, 18, …; the first holds the clock, sensors and setup
    int displays = 2;       // at addresses 1, 2, …
    int columns = 0;        // of the starting layout; 0: the widest whole grid of the displays
    int ledsPerDisplay = 6; // LED driver modules behind each display
    QString powerVersion = QStringLiteral("1.09");
    QString displayVersion = QStringLiteral("1.20");
    QString ledVersion = QStringLiteral("1.03");
    // Units that are not fitted although their place is counted, by name: "18" a power box or a
    // display by its address, "3.2" LED module 2 behind display 3.
    QSet<QString> missing;
    // The version one unit reports instead of its kind's, by the same names.
    QMap<QString, QString> versions;

    static constexpr int FirstPowerBox = 17;
    static constexpr int AllUnits = -1;
    static constexpr int HoldAddress = 32;

    static QString unitName(int address) { return QString::number(address); }
    static QString unitName(int display, int module)
    {
        return QStringLiteral("%1.%2").arg(display).arg(module);
    }
    // The kind of a unit by its name: "D.M" an LED module, 17 and above a power box, else a display.
    static UnitKind kindOf(const QString& name)
    {
        if (name.contains(QLatin1Char('.')))
            return UnitKind::LedModule;
        return name.toInt() >= FirstPowerBox ? UnitKind::PowerBox : UnitKind::Display;
    }
    // The firmware family a kind's images carry, and its identity texts begin with.
    static QByteArray family(UnitKind kind)
    {
        switch (kind) {
        case UnitKind::PowerBox:
            return "KzPower";
        case UnitKind::Display:
            return "KzCpu";
        case UnitKind::LedModule:
            return "GMX210";
        }
        return {};
    }

    bool isPowerBox(int address) const
    {
        return address >= FirstPowerBox && address < FirstPowerBox + powerBoxes &&
               !missing.contains(unitName(address));
    }
    bool isDisplay(int address) const
    {
        return address >= 1 && address <= displays && !missing.contains(unitName(address));
    }
    bool isLedModule(int display, int module) const
    {
        return isDisplay(display) && module >= 1 && module <= ledsPerDisplay &&
               !missing.contains(unitName(display, module));
    }
    // Whether a frame to this address is answered by some unit: a unit's own address, or one of
    // the forms every unit listens to (all units, hold and release, the boot broadcast 0).
    bool answers(int address) const
    {
        return isPowerBox(address) || isDisplay(address) || address == AllUnits || address == HoldAddress ||
               address == 0;
    }

    // The version a unit runs: the one it was last updated to (`updated`, by unit name), else the
    // one asked for that unit, else its kind's.
    QString version(const QString& name, const QMap<QString, QString>& updated = {}) const
    {
        if (updated.contains(name))
            return updated.value(name);
        if (versions.contains(name))
            return versions.value(name);
        switch (kindOf(name)) {
        case UnitKind::PowerBox:
            return powerVersion;
        case UnitKind::Display:
            return displayVersion;
        case UnitKind::LedModule:
            return ledVersion;
        }
        return {};
    }

    QString powerIdentity(int address, const QMap<QString, QString>& updated = {}) const
    {
        return QStringLiteral("KzPower V%1 PowerBox %2")
            .arg(version(unitName(address), updated))
            .arg(address - FirstPowerBox + 1);
    }
    QString displayIdentity(int address, const QMap<QString, QString>& updated = {}) const
    {
        return QStringLiteral("KzCpu V%1 Display %2").arg(version(unitName(address), updated)).arg(address);
    }
    // The layout the installation starts with when nothing was sent yet: a grid of exactly the
    // displays (up to three across, five down; rows of three when no such grid exists), each showing
    // four consecutive line numbers.
    QByteArray defaultConfiguration() const;

    QString ledIdentity(int display, int module, const QMap<QString, QString>& updated = {}) const
    {
        return QStringLiteral("GMX210 V%1 Led %2.%3")
            .arg(version(unitName(display, module), updated))
            .arg(display)
            .arg(module);
    }
};

} // namespace lumetra::sim
