#include "namesbuild.h"

#include "namescheck.h"
#include "sheetfile.h"

namespace lumetra::timing {

NamesBuild NamesBuild::FromSheet(Sheet sheet, const NamesSettings& settings, const graphics::LedFont& font)
{
    NamesBuild build;
    build.read = true;
    build.sheet = std::move(sheet);
    build.entries = NamesList::BuildNamesList(build.sheet, settings);
    build.image = NamesList::BuildNamesImage(build.entries);
    const NamesCheck check(build.sheet, settings, build.entries, font);
    build.unshowable = check.unshowable();
    build.notices = check.notices();
    return build;
}

NamesBuild NamesBuild::FromSettings(const NamesSettings& settings, const graphics::LedFont& font)
{
    SheetFile reader;
    Sheet sheet;
    if (settings.sheetFile.isEmpty() || !reader.read(settings.sheetFile, sheet)) {
        NamesBuild failed;
        failed.error = settings.sheetFile.isEmpty() ? QStringLiteral("No spreadsheet is chosen") : reader.error();
        return failed;
    }
    NamesBuild build = FromSheet(std::move(sheet), settings, font);
    build.skipped = reader.problems();
    return build;
}

} // namespace lumetra::timing
