/*
 * Converts the names settings between the combo indices the settings file keeps and NamesSettings,
 * forcing each stored value into its valid range, and maps columns to and from the letters A to Z.
 */
#include "namessettings.h"

#include "appsettings.h"

#include <QtGlobal>

namespace lumetra::timing {

namespace {

int Column(int index)
{
    // An index outside A..Z, such as 30 from an edited settings file, becomes NoColumn rather than
    // a column past Z.
    return index >= 0 && index < NamesSettings::ColumnCount ? index : NamesSettings::NoColumn;
}

int rowOf(int row, int fallback)
{
    // A row outside 1..999 falls back: fromRow to 1, toRow to MaxRow.
    return row >= 1 && row <= NamesSettings::MaxRow ? row : fallback;
}

} // namespace

QString NamesSettings::columnLetter(int column)
{
    if (column < 0 || column >= ColumnCount)
        return QStringLiteral("-");
    return QString(QChar(u'A' + column));
}

int NamesSettings::columnOf(const QString& letter)
{
    const QString text = letter.trimmed().toUpper();
    if (text == QLatin1String("-"))
        return NoColumn;
    // Only one letter is accepted, so "AA" or "1" gives BadColumn.
    if (text.size() == 1 && text[0] >= u'A' && text[0] <= u'Z')
        return text[0].unicode() - u'A';
    return BadColumn;
}

NamesSettings NamesSettings::fromApp(const config::AppSettings& app)
{
    NamesSettings s;
    s.sheetFile = app.NamesFile;
    // Item 0 of the number column's list is "-".
    s.numberColumn = app.ColNumber >= 1 ? Column(app.ColNumber - 1) : NoColumn;
    s.nameColumn = Column(app.ColName);
    s.lastNameColumn = Column(app.ColLastName);
    s.fromRow = rowOf(app.FromLine, 1);
    s.toRow = rowOf(app.ToLine, MaxRow);
    s.nameFirst = app.NumberBefore;
    // qBound maps any stored value outside 0..2 to the nearest alignment before the cast.
    s.alignment = static_cast<Alignment>(qBound(0, app.Alignment, 2));
    return s;
}

void NamesSettings::toApp(config::AppSettings& app) const
{
    app.NamesFile = sheetFile;
    // The inverse of fromApp: column C (2) is saved as index 3, NoColumn as 0.
    app.ColNumber = numberColumn == NoColumn ? 0 : numberColumn + 1;
    app.ColName = nameColumn;
    app.ColLastName = lastNameColumn;
    app.FromLine = fromRow;
    app.ToLine = toRow;
    app.NumberBefore = nameFirst;
    app.Alignment = alignment;
}

} // namespace lumetra::timing
