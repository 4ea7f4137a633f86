/*
 * Maps a SystemImage to and from the "System" INI section and compares two images unit by unit.
 * forEachUnit names every key in a fixed order with its kind and indices, and textOf turns those
 * into a reference into the image, so reading and writing share one list of keys. vanishedUnits
 * and CompareSystems both rest on vanished: a unit counts only when it had text in the snapshot
 * and has none now, so a unit that newly answers changes nothing.
 */
#include "systemsnapshot.h"

#include "inifile.h"

#include <functional>

namespace lumetra::maintenance {

namespace {

constexpr const char* Section = "System";

// Every unit's key with its place in the image.
void forEachUnit(const std::function<void(const QByteArray& key, UnitKind kind, int d, int m)>& visit)
{
    // Key indices are zero-based: power box 1 is KzPower_0, and LED module 2 behind display 3 is
    // GMX_2_1.
    for (int k = 0; k < MaxPower; ++k)
        visit("KzPower_" + QByteArray::number(k), UnitKind::PowerBox, k, 0);
    for (int d = 0; d < MaxDisplays; ++d)
        visit("KzCpu_" + QByteArray::number(d), UnitKind::Display, d, 0);
    for (int d = 0; d < MaxDisplays; ++d)
        for (int m = 0; m < LedPerDisplay; ++m)
            visit("GMX_" + QByteArray::number(d) + '_' + QByteArray::number(m), UnitKind::LedModule, d, m);
}

// d indexes the power box or display, and m is read only for LED modules, which fall through the
// switch to leds.
QString& textOf(SystemImage& image, UnitKind kind, int d, int m)
{
    switch (kind) {
    case UnitKind::PowerBox:
        return image.power[d];
    case UnitKind::Display:
        return image.displays[d];
    case UnitKind::LedModule:
        break;
    }
    return image.leds[d][m];
}

} // namespace

bool WriteSnapshot(const QString& path, const SystemImage& image, QString* error)
{
    config::IniFile file;
    // textOf takes a non-const image, so the const argument is copied before its texts are read.
    SystemImage copy = image;
    forEachUnit([&](const QByteArray& key, UnitKind kind, int d, int m) {
        file.setValue(Section, key.constData(), textOf(copy, kind, d, m));
    });
    return file.save(path, error);
}

SystemImage ReadSnapshot(const QString& path)
{
    config::IniFile file;
    file.load(path);
    SystemImage image;
    forEachUnit([&](const QByteArray& key, UnitKind kind, int d, int m) {
        textOf(image, kind, d, m) = file.value(Section, key.constData());
    });
    return image;
}

namespace {

bool vanished(const QString& before, const QString& now)
{
    // A snapshot text "A" with an empty current text gives true; an empty snapshot text with a
    // current "B" gives false.
    return !before.isEmpty() && now.isEmpty();
}

} // namespace

QStringList vanishedUnits(const SystemImage& snapshot, const SystemImage& current)
{
    QStringList names;
    for (int k = 0; k < MaxPower; ++k)
        if (vanished(snapshot.power[k], current.power[k]))
            names.append(QStringLiteral("power box %1").arg(k + 1));
    for (int d = 0; d < MaxDisplays; ++d)
        if (vanished(snapshot.displays[d], current.displays[d]))
            names.append(QStringLiteral("display %1").arg(d + 1));
    for (int d = 0; d < MaxDisplays; ++d)
        for (int m = 0; m < LedPerDisplay; ++m)
            if (vanished(snapshot.leds[d][m], current.leds[d][m]))
                names.append(QStringLiteral("LED module %1.%2").arg(d + 1).arg(m + 1));
    return names;
}

KindFlags CompareSystems(const SystemImage& snapshot, const SystemImage& current)
{
    KindFlags same;
    // Each flag is ANDed over the units of its kind, so one unit that vanished clears it for the
    // rest of the loop.
    for (int k = 0; k < MaxPower; ++k)
        same.power = same.power && !vanished(snapshot.power[k], current.power[k]);
    for (int d = 0; d < MaxDisplays; ++d) {
        same.displays = same.displays && !vanished(snapshot.displays[d], current.displays[d]);
        for (int m = 0; m < LedPerDisplay; ++m)
            same.leds = same.leds && !vanished(snapshot.leds[d][m], current.leds[d][m]);
    }
    // all is true only when none of the three kinds lost a unit.
    same.all = same.power && same.displays && same.leds;
    return same;
}

} // namespace lumetra::maintenance
