#pragma once

#include "ledfontfwd.h"
#include "nameslist.h"

#include <QStringList>

namespace lumetra::timing {

// What the display would not show as written, found before the names go out: a character
// Windows-1252 lacks (it would go out as "?") or that the display draws blank (its code passes
// through the display's character map, as on every page, to a glyph that lights nothing), each
// with its sheet row and column; and control characters removed, names cut to 16 characters or
// numbers met twice.
class NamesCheck {
public:
    NamesCheck(const Sheet& sheet, const NamesSettings& settings, const QList<NameEntry>& entries,
               const ledfont::LedFont& font);

    // "row 4, column B: "Ł" (U+0141) is not a Windows-1252 character"; "row 7, column C: "¤" has
    // no glyph in the LED font". Empty when every character can be shown. Without a font only
    // Windows-1252 is checked.
    QStringList unshowable() const { return unshowable_; }
    // Control characters removed ("row 2, column B: a line break (U+000A) is removed"), names cut
    // to the record's length, and numbers more than one row claims.
    QStringList notices() const { return notices_; }

private:
    void checkCell(const QString& text, int row, int column, const ledfont::LedFont& font);

    QStringList unshowable_;
    QStringList notices_;
};

// "1 character the display cannot show", "3 characters the display cannot show".
QString unshowableCount(qsizetype count);

// The first `shown` lines, and how many more there are ("... and 7 more").
QStringList firstLines(const QStringList& lines, int shown);

} // namespace lumetra::timing
