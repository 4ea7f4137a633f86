/*
 * Fixed per-kind firmware data. The format table and the lower-case names are indexed by the
 * enum's value, and kindNamed searches the names back to a kind.
 */
#include "firmwarekind.h"

#include <array>

namespace lumetra::maintenance {

namespace {

// The rows must follow the enum's order (Power, Cpu, Led), because formatOf indexes by its value.
const std::array<FirmwareFormat, 3> Formats{{
    {FirmwareKind::Power, "KzPower", "KzPower*.s1x", 0, 0xFFFFF, 0x3000, false},
    {FirmwareKind::Cpu, "KzCpu", "KzCpu*.s1x", 0, 0xFFFFF, 0x3000, false},
    {FirmwareKind::Led, "GMX210", "GMX*.s19", 0xC200, 0xF800, 0xC200, true},
}};

const std::array<const char*, 3> Names{"power", "cpu", "led"};

} // namespace

const FirmwareFormat& formatOf(FirmwareKind kind)
{
    return Formats[std::size_t(kind)];
}

QString kindName(FirmwareKind kind)
{
    return QString::fromLatin1(Names[std::size_t(kind)]);
}

std::optional<FirmwareKind> kindNamed(const QString& name)
{
    for (const FirmwareFormat& format : Formats) {
        // This is an exact, case-sensitive match, so "Power" gives nullopt.
        if (name == kindName(format.kind))
            return format.kind;
    }
    return std::nullopt;
}

} // namespace lumetra::maintenance
