/*
 * Turns the ordered units into aligned text lines. rowOf builds five fields per unit, with the
 * version parsed from the identity and a verdict set against the firmware file's version for the
 * unit's kind. identificationTable puts the header row first, finds each column's widest entry,
 * and pads every field except the last to that width plus two spaces.
 */
#include "identificationtable.h"

#include "identity.h"

namespace lumetra::maintenance {

namespace {

QString unitLabel(const IdentifiedUnit& unit)
{
    switch (unit.kind) {
    case UnitKind::PowerBox:
        // Power boxes are numbered from FirstPowerBoxAddress, so the box at that address is
        // "PowerBox 1".
        return QStringLiteral("PowerBox %1").arg(unit.address - FirstPowerBoxAddress + 1);
    case UnitKind::Display:
        return QStringLiteral("Display %1").arg(unit.address);
    case UnitKind::LedModule:
        return QStringLiteral("Led %1.%2").arg(unit.address).arg(unit.module);
    }
    return {};
}

QStringList rowOf(const IdentifiedUnit& unit, const FileVersions& files)
{
    if (unit.identity.isEmpty())
        return {unitLabel(unit), QString::number(unit.address), QStringLiteral("----"), QStringLiteral("-"),
                QStringLiteral("-")};
    const double version = device::ParseVersion(unit.identity);
    const double fileVersion = fileVersionFor(unit.kind, files);
    // fileVersionFor gives -1 when the kind has no file; that case is tested first, so isOutOfDate
    // is not reached without a file version.
    const QString verdict = fileVersion == -1                         ? QStringLiteral("no file")
                            : isOutOfDate(unit.identity, fileVersion) ? QStringLiteral("yes")
                                                                      : QStringLiteral("no");
    return {unitLabel(unit), QString::number(unit.address), unit.identity,
            version == -1 ? QStringLiteral("none") : QString::number(version), verdict};
}

} // namespace

QStringList identificationTable(const QList<IdentifiedUnit>& units, const FileVersions& files)
{
    QList<QStringList> rows{{QStringLiteral("unit"), QStringLiteral("address"), QStringLiteral("identity"),
                             QStringLiteral("version"), QStringLiteral("out of date")}};
    for (const IdentifiedUnit& unit : units)
        rows.append(rowOf(unit, files));
    // Sized from the header row; every unit row also has five fields.
    QList<qsizetype> widths(rows.first().size(), 0);
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = qMax(widths[c], row[c].size());
    }
    QStringList lines;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? row[c].leftJustified(widths[c] + 2) : row[c];
        lines.append(line);
    }
    return lines;
}

} // namespace lumetra::maintenance
