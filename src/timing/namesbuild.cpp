/*
 * Builds the names list in two steps. `readSheet` reads the spreadsheet once, and `rebuild`
 * derives entries, image and the check from that sheet, so new settings need only another
 * `rebuild`. `fromSettings` runs both in that order.
 */
#include "namesbuild.h"

#include "namescheck.h"
#include "sheetfile.h"

namespace lumetra::timing {

NamesBuild NamesBuild::readSheet(const QString& path)
{
    NamesBuild build;
    if (path.isEmpty()) {
        build.error = QStringLiteral("No spreadsheet is chosen");
        return build;
    }
    SheetFile reader;
    build.read = reader.read(path, build.sheet);
    build.error = reader.error();
    build.skipped = reader.problems();
    return build;
}

void NamesBuild::rebuild(const NamesSettings& settings, const ledfont::LedFont& font)
{
    // An unread sheet gives an empty list, but the image and the check are still made from it.
    entries = read ? NamesList::BuildNamesList(sheet, settings) : QList<NameEntry>{};
    image = NamesList::BuildNamesImage(entries);
    const NamesCheck check(sheet, settings, entries, font);
    unshowable = check.unshowable();
    notices = check.notices();
}

NamesBuild NamesBuild::fromSettings(const NamesSettings& settings, const ledfont::LedFont& font)
{
    NamesBuild build = readSheet(settings.sheetFile);
    build.rebuild(settings, font);
    return build;
}

} // namespace lumetra::timing
