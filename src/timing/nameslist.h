#pragma once

#include "namessettings.h"
#include "sheet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumetra::timing {

// One competitor of the names list: the number the timing device sends, the text the display
// shows (exactly RecordLength characters), and the sheet row it came from (1-based; 0 when the
// entry was read back from an image).
struct NameEntry {
    int number = 0;
    QString text;
    int sheetRow = 0;
    bool operator==(const NameEntry&) const = default;
};

// The names list and the names file image the display keeps: one 16-character record per
// competitor number, the record of number n at byte (n - 1) x 16, unused records spaces.
class NamesList {
public:
    static constexpr int RecordLength = 16;
    static constexpr int MaxNumber = 999;

    // The list from a sheet read with `settings`: with a number column every row whose number cell
    // is a whole number 1..999; without one the rows fromRow..toRow numbered 1, 2, 3, ... Empty
    // when neither a name nor a last-name column is chosen.
    static QList<NameEntry> BuildNamesList(const Sheet& sheet, const NamesSettings& settings);
    // The display text of a competitor: the two names in the chosen order, trimmed, cut to 16
    // characters and aligned in them.
    static QString displayText(const QString& name, const QString& lastName, const NamesSettings& settings);
    // The two names of a sheet row in the chosen order, trimmed, before cutting and aligning.
    static QString joinedName(const Sheet& sheet, qsizetype row, const NamesSettings& settings);
    // A name as the display gets it: composed (NFC), so that an "e" followed by a combining accent
    // is the one character "é"; control characters removed, a line break or tab between words
    // (a quoted CSV field, Alt+Enter in a cell) standing as one space.
    static QString cleaned(const QString& name);
    // True for a control character, which a name never carries to the display.
    static bool isControl(char32_t c);
    static QString align(const QString& text, NamesSettings::Alignment alignment);

    // The image of the list: records up to the highest number, spaces where no competitor is; a
    // number met twice keeps its later row. Characters go out in Windows-1252.
    static QByteArray BuildNamesImage(const QList<NameEntry>& entries);
    // True when `bytes` can be a names image: whole records of text, no control character.
    static bool isImage(QByteArrayView bytes);
    // The competitors an image holds: every record that is not all spaces.
    static QList<NameEntry> fromImage(const QByteArray& image);
    // The list as a sheet, a competitor a row: the number, and the text without its alignment.
    static Sheet toSheet(const QList<NameEntry>& entries);

    // The numbers that more than one entry claims, one phrase each ("competitor 5 is in rows 3 and
    // 9; row 9 is kept").
    static QStringList duplicates(const QList<NameEntry>& entries);

private:
    static QString joined(const QString& name, const QString& lastName, bool nameFirst);
};

} // namespace lumetra::timing
