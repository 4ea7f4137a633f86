#pragma once

// What the names readers' fuzz targets do with a sheet read from any bytes: the names list, its
// image and the check of what the display cannot show, in the ways an operator may set them up,
// with the sign's own font and character map, so that the check is fuzzed with the readers.

#include "ledfont.h"
#include "namescheck.h"
#include "nameslist.h"

namespace lumetra::fuzzing {

// The font the sign draws with, read once.
inline const ledfont::LedFont& signFont()
{
    static const ledfont::LedFont font = [] {
        ledfont::LedFont loaded;
        if (!loaded.load(QStringLiteral(LUMETRA_FONT_FILE)))
            __builtin_trap();
        return loaded;
    }();
    return font;
}

// The names of `sheet` built with one of three setups, chosen by `choice` (a byte of the input,
// so that each input costs one build and the fuzzer reaches all three).
inline void buildAndCheckNames(const timing::Sheet& sheet, quint8 choice)
{
    using timing::NamesList;
    using timing::NamesSettings;
    NamesSettings settings; // number, name, last name: columns A, B, C
    if (choice % 3 == 1) {  // no number column, the name in column A, rows 2 to 999
        settings.numberColumn = NamesSettings::NoColumn;
        settings.nameColumn = 0;
        settings.lastNameColumn = NamesSettings::NoColumn;
        settings.fromRow = 2;
    } else if (choice % 3 == 2) { // the number in column B, the last name first, aligned right
        settings.numberColumn = 1;
        settings.nameColumn = 0;
        settings.lastNameColumn = 2;
        settings.nameFirst = false;
        settings.alignment = NamesSettings::Right;
    }
    const QList<timing::NameEntry> entries = NamesList::BuildNamesList(sheet, settings);
    for (const timing::NameEntry& entry : entries) {
        if (entry.text.size() != NamesList::RecordLength || entry.number < 1 ||
            entry.number > NamesList::MaxNumber)
            __builtin_trap();
    }
    // Whole records of text: no control character reaches the display.
    const QByteArray image = NamesList::BuildNamesImage(entries);
    if (image.size() > NamesList::MaxNumber * NamesList::RecordLength ||
        (!image.isEmpty() && !NamesList::isImage(image)))
        __builtin_trap();
    const timing::NamesCheck check(sheet, settings, entries, signFont());
    for (const QString& line : check.unshowable() + check.notices()) {
        if (line.isEmpty() || line.contains(u'\n'))
            __builtin_trap();
    }
}

} // namespace lumetra::fuzzing
