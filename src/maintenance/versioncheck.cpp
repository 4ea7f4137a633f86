/*
 * Decides which unit kinds need new firmware by comparing each unit's identity text with the
 * version of its kind's newest file. CheckFirmwareVersions walks the image's power boxes, displays
 * and LED modules, and any out-of-date unit clears its kind's flag. notUpdatedMessage turns the
 * flags into the operator's text.
 */
#include "versioncheck.h"

#include "identity.h"
#include "tglobal.h"

namespace lumetra::maintenance {

bool isOutOfDate(const QString& identity, double fileVersion)
{
    // An empty identity or a file version of -1 is never out of date, so units that did not answer
    // and kinds without a file never block the verdict.
    return !identity.isEmpty() && fileVersion != -1 &&
           static_cast<float>(device::ParseVersion(identity)) != static_cast<float>(fileVersion);
}

FileVersions fileVersionsOf(const config::TGlobal& global)
{
    const config::TGlobal::TPercorsi& p = global.Percorsi;
    return {p.Power.Version, p.Cpu.Version, p.Gmx.Version};
}

double fileVersionFor(UnitKind kind, const FileVersions& files)
{
    switch (kind) {
    case UnitKind::PowerBox:
        return files.power;
    case UnitKind::Display:
        return files.cpu;
    case UnitKind::LedModule:
        return files.led;
    }
    // Reached only for a value outside the enum; -1 reads as no file found.
    return -1;
}

KindFlags CheckFirmwareVersions(const SystemImage& image, const FileVersions& files)
{
    // Every flag starts true, so a kind with no units in the image counts as up to date.
    KindFlags upToDate;
    for (const QString& text : image.power)
        upToDate.power = upToDate.power && !isOutOfDate(text, files.power);
    for (const QString& text : image.displays)
        upToDate.displays = upToDate.displays && !isOutOfDate(text, files.cpu);
    for (const auto& modules : image.leds) {
        for (const QString& text : modules)
            upToDate.leds = upToDate.leds && !isOutOfDate(text, files.led);
    }
    upToDate.all = upToDate.power && upToDate.displays && upToDate.leds;
    return upToDate;
}

QString notUpdatedMessage(const KindFlags& upToDate)
{
    QString message = QStringLiteral("Some units have not been updated : ");
    if (!upToDate.power)
        message += QStringLiteral("Power, ");
    if (!upToDate.displays)
        message += QStringLiteral("Display, ");
    if (!upToDate.leds)
        message += QStringLiteral("Led");
    return message;
}

} // namespace lumetra::maintenance
