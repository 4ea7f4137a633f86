/*
 * Lists, for each entry taken from a sheet row, the characters of its name cells that cannot reach
 * the display. It also notes control characters that are removed, names cut to the record length,
 * and numbers met twice. The constructor does the whole check, calling `checkCell` for each name
 * cell. `unshowableCount` and `firstLines` shorten these lists for a message.
 */
#include "namescheck.h"

#include "charmap.h"
#include "cp1252.h"
#include "ledfont.h"

namespace lumetra::timing {

namespace {

QString quoted(char32_t c)
{
    // The code has at least four upper-case hex digits: 'é' gives "\"é\" (U+00E9)".
    const QString code = QStringLiteral("%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("\"%1\" (U+%2)").arg(QString::fromUcs4(&c, 1), code);
}

bool isSpace(char32_t c)
{
    return c == U' ' || c == 0xA0;
}

// What a control character is called when it is removed from a name.
QString controlName(char32_t c)
{
    const QString code =
        QStringLiteral("(U+%1)").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    switch (c) {
    case U'\t':
        return QStringLiteral("a tab ") + code;
    case U'\n':
    case U'\r':
    case U'\v':
    case U'\f':
    case 0x85:
        return QStringLiteral("a line break ") + code;
    default:
        return QStringLiteral("a control character ") + code;
    }
}

} // namespace

NamesCheck::NamesCheck(const Sheet& sheet, const NamesSettings& settings, const QList<NameEntry>& entries,
                       const ledfont::LedFont& font)
{
    for (const NameEntry& entry : entries) {
        // Entries without a sheet row have no cells to check.
        if (entry.sheetRow < 1)
            continue;
        const qsizetype row = entry.sheetRow - 1;
        for (int column : {settings.nameColumn, settings.lastNameColumn}) {
            if (column != NamesSettings::NoColumn)
                checkCell(sheet.cell(row, column).text, entry.sheetRow, column, font);
        }
        const QString joined = NamesList::joinedName(sheet, row, settings);
        if (joined.size() > NamesList::RecordLength)
            // One pass of arg: a name holding "%3" stays as it is.
            notices_.append(QStringLiteral("row %1: \"%2\" is longer than %3 characters and is cut to \"%4\"")
                                .arg(QString::number(entry.sheetRow), joined,
                                     QString::number(NamesList::RecordLength), entry.text.trimmed()));
    }
    // The duplicate notices come after all the per-row ones.
    notices_.append(NamesList::duplicates(entries));
}

QString unshowableCount(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 character the display cannot show")
                      : QStringLiteral("%1 characters the display cannot show").arg(count);
}

QStringList firstLines(const QStringList& lines, int shown)
{
    // Example: 12 lines with shown = 10 give the first 10 lines and "... and 2 more".
    QStringList first = lines.mid(0, shown);
    if (lines.size() > shown)
        first.append(QStringLiteral("... and %1 more").arg(lines.size() - shown));
    return first;
}

void NamesCheck::checkCell(const QString& text, int row, int column, const ledfont::LedFont& font)
{
    // The display draws a character code through the same map as every page it shows.
    static const ledfont::CharMap charMap = ledfont::BuildCharMap();
    QString where; // made when a character is told
    // The prefix is made only when a first character is reported, and then shared by the rest.
    const auto at = [&]() -> const QString& {
        if (where.isEmpty())
            where = QStringLiteral("row %1, column %2: ").arg(row).arg(NamesSettings::columnLetter(column));
        return where;
    };
    // Checked as the names go out: composed, so that a decomposed "é" is the "é" it stands for.
    const QString composed = text.normalized(QString::NormalizationForm_C).trimmed();
    const QByteArray bytes = device::toCp1252(composed); // a byte for each UTF-16 unit
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const QChar unit = composed[i];
        // A character outside the BMP never has a Windows-1252 byte. Both of its units are
        // reported as one character and skipped together, so the index into `bytes` stays in step.
        if (unit.isHighSurrogate() && i + 1 < composed.size() && composed[i + 1].isLowSurrogate()) {
            unshowable_.append(at() + quoted(QChar::surrogateToUcs4(unit, composed[i + 1])) +
                               QStringLiteral(" is not a Windows-1252 character"));
            ++i;
            continue;
        }
        const char32_t c = unit.unicode();
        if (isSpace(c))
            continue;
        if (NamesList::isControl(c)) {
            notices_.append(at() + controlName(c) + QStringLiteral(" is removed"));
            continue;
        }
        const auto byte = static_cast<quint8>(bytes[i]);
        // A converted '?' that was not a '?' in the text marks a character with no Windows-1252
        // byte. The glyph check runs only when a font is loaded, looking the byte up through the
        // display's character map.
        if (byte == '?' && c != U'?')
            unshowable_.append(at() + quoted(c) + QStringLiteral(" is not a Windows-1252 character"));
        else if (!font.isEmpty() && font.isBlank(charMap[byte]))
            unshowable_.append(at() + quoted(c) + QStringLiteral(" has no glyph in the LED font"));
    }
}

} // namespace lumetra::timing
