/*
 * Builds the names list from sheet rows, packs it into the byte image the display keeps, and reads
 * such an image back. A row's two name cells pass through cleaned (composed, control characters
 * dropped), joined (put in order, trimmed) and align (cut to 16, padded) to become a NameEntry.
 * BuildNamesImage then writes each entry's Windows-1252 bytes at the offset set by its number, in
 * list order. fromImage and toSheet go the other way, and duplicates reports the numbers that
 * several entries claim.
 */
#include "nameslist.h"

#include "cp1252.h"

#include <QMap>

#include <algorithm>

namespace lumetra::timing {

QString NamesList::align(const QString& text, NamesSettings::Alignment alignment)
{
    // Cutting comes first, so spare is never negative: a 20-character name keeps its first 16
    // characters and gets no padding.
    const QString cut = text.left(RecordLength);
    const qsizetype spare = RecordLength - cut.size();
    switch (alignment) {
    case NamesSettings::Left:
        return cut + QString(spare, u' ');
    case NamesSettings::Right:
        return QString(spare, u' ') + cut;
    case NamesSettings::Centre:
        break;
    }
    // Centre leaves the switch and gets its padding here; an odd spare puts the extra space on the
    // right: "Ann" leaves 13, so 6 spaces go before and 7 after.
    const qsizetype before = spare / 2;
    return QString(before, u' ') + cut + QString(spare - before, u' ');
}

bool NamesList::isControl(char32_t c)
{
    // The C0 controls, DEL and the C1 controls: the characters of category Cc.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

QString NamesList::cleaned(const QString& name)
{
    // Composing first makes a letter written with a separate combining accent count as one
    // character when the name is later cut to 16.
    QString composed = name.normalized(QString::NormalizationForm_C);
    // A name without any control character is returned composed but otherwise as it was.
    if (std::none_of(composed.cbegin(), composed.cend(), [](QChar c) { return isControl(c.unicode()); }))
        return composed;
    QString cleaned;
    cleaned.reserve(composed.size());
    bool spaceDue = false; // a run of control characters holding a line break or tab
    for (const QChar c : composed) {
        if (isControl(c.unicode())) {
            // Only a whitespace control such as a tab or line break asks for a space; other
            // controls vanish without leaving one.
            spaceDue = spaceDue || c.isSpace();
            continue;
        }
        // The space goes in only between words: not at the start, not after a space already there
        // and not before one. "Anna\r\nMaria" and "Anna \nMaria" both become "Anna Maria", and a
        // trailing "\n" adds nothing.
        if (spaceDue && !cleaned.isEmpty() && !cleaned.endsWith(u' ') && c != u' ')
            cleaned.append(u' ');
        spaceDue = false;
        cleaned.append(c);
    }
    return cleaned;
}

QString NamesList::joined(const QString& name, const QString& lastName, bool nameFirst)
{
    // Each name is cleaned and trimmed on its own, and the final trim removes the joining space
    // when one name is empty: an empty first name and "Rossi" give "Rossi".
    const QString first = cleaned(nameFirst ? name : lastName).trimmed();
    const QString second = cleaned(nameFirst ? lastName : name).trimmed();
    return (first + u' ' + second).trimmed();
}

QString NamesList::displayText(const QString& name, const QString& lastName, const NamesSettings& settings)
{
    return align(joined(name, lastName, settings.nameFirst), settings.alignment);
}

QString NamesList::joinedName(const Sheet& sheet, qsizetype row, const NamesSettings& settings)
{
    // A NoColumn index is negative, and Sheet::cell gives an empty cell for it, so a list with a
    // single name column still joins.
    return joined(sheet.cell(row, settings.nameColumn).text, sheet.cell(row, settings.lastNameColumn).text,
                  settings.nameFirst);
}

QList<NameEntry> NamesList::BuildNamesList(const Sheet& sheet, const NamesSettings& settings)
{
    QList<NameEntry> entries;
    if (settings.nameColumn == NamesSettings::NoColumn && settings.lastNameColumn == NamesSettings::NoColumn)
        return entries;
    const auto entryAt = [&](qsizetype row, int number) {
        return NameEntry{number, align(joinedName(sheet, row, settings), settings.alignment),
                         static_cast<int>(row + 1)};
    };
    if (settings.numberColumn == NamesSettings::NoColumn) {
        // With fromRow 3 and toRow 5 the loop reads indices 2, 3 and 4 and numbers them 1, 2 and
        // 3; rows past the sheet's end are never read.
        const qsizetype last = qMin<qsizetype>(settings.toRow, sheet.rows.size());
        int number = 0;
        // qMax treats a fromRow below 1 as 1, and numbering stops at MaxNumber, so rows after the
        // 999th are dropped.
        for (qsizetype row = qMax(settings.fromRow, 1) - 1; row < last && number < MaxNumber; ++row)
            entries.append(entryAt(row, ++number));
        return entries;
    }
    // With a number column, fromRow and toRow play no part and every row is scanned; a heading row
    // whose number cell holds a word fails wholeNumber and is skipped.
    for (qsizetype row = 0; row < sheet.rows.size(); ++row) {
        const std::optional<long long> number = wholeNumber(sheet.cell(row, settings.numberColumn));
        // Numbers outside 1..999 are skipped, while a number already seen is appended again and
        // left for BuildNamesImage and duplicates to settle.
        if (number && *number >= 1 && *number <= MaxNumber)
            entries.append(entryAt(row, static_cast<int>(*number)));
    }
    return entries;
}

QByteArray NamesList::BuildNamesImage(const QList<NameEntry>& entries)
{
    QByteArray image;
    for (const NameEntry& entry : entries) {
        if (entry.number < 1 || entry.number > MaxNumber)
            continue;
        // Records are placed by number, not by list order: a list holding only competitor 3 gives
        // a 48-byte image whose first two records are all spaces.
        const qsizetype start = qsizetype(entry.number - 1) * RecordLength;
        // The image only grows, and only to the end of the highest number's record, so its size
        // stays a multiple of 16.
        if (image.size() < start + RecordLength)
            image.resize(start + RecordLength, ' ');
        // The text is converted before it is cut, so the cut counts bytes; resize pads a short
        // conversion with spaces.
        QByteArray record = device::toCp1252(entry.text).left(RecordLength);
        record.resize(RecordLength, ' ');
        // A whole record is overwritten, so a later entry with the same number replaces the
        // earlier text.
        image.replace(start, RecordLength, record);
    }
    return image;
}

bool NamesList::isImage(QByteArrayView bytes)
{
    // An empty array, or one ending in a partial record (say 40 bytes), is refused.
    if (bytes.isEmpty() || bytes.size() % RecordLength != 0)
        return false;
    // Bytes are compared unsigned so that Windows-1252 characters of 0x80 and above pass; only C0
    // controls and DEL fail.
    return std::none_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) < 0x20 || c == 0x7F; });
}

QList<NameEntry> NamesList::fromImage(const QByteArray& image)
{
    QList<NameEntry> entries;
    // The number follows the offset: bytes 16..31 are competitor 2. Records past number 999 are
    // not read.
    for (qsizetype start = 0, number = 1; start < image.size() && number <= MaxNumber;
         start += RecordLength, ++number) {
        QByteArray record = image.mid(start, RecordLength);
        if (record.trimmed().isEmpty())
            continue;
        // An image not checked with isImage may end in a short record; padding gives every text 16
        // characters.
        record.resize(RecordLength, ' ');
        // Entries from an image carry sheet row 0, since no spreadsheet row stands behind them.
        entries.append(NameEntry{static_cast<int>(number), device::fromCp1252(record), 0});
    }
    return entries;
}

Sheet NamesList::toSheet(const QList<NameEntry>& entries)
{
    Sheet sheet;
    for (const NameEntry& entry : entries)
        sheet.rows.append({SheetCell{QString::number(entry.number), entry.number},
                           SheetCell{entry.text.trimmed(), std::nullopt}});
    return sheet;
}

QStringList NamesList::duplicates(const QList<NameEntry>& entries)
{
    // QMap iterates its keys in ascending order, so the phrases come sorted by competitor number,
    // each number's rows in entry order.
    QMap<int, QList<int>> rows;
    for (const NameEntry& entry : entries)
        rows[entry.number].append(entry.sheetRow);
    QStringList phrases;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (it->size() < 2)
            continue;
        QStringList numbers;
        for (int row : *it)
            numbers.append(QString::number(row));
        // The last row listed is named as kept, since BuildNamesImage writes entries in order and
        // the later one overwrites the record.
        phrases.append(QStringLiteral("competitor %1 is in rows %2; row %3 is kept")
                           .arg(it.key())
                           .arg(numbers.join(QLatin1String(", ")), numbers.last()));
    }
    return phrases;
}

} // namespace lumetra::timing
