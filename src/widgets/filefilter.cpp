/*
 * Parses a "|"-separated type filter whose items carry their masks in parentheses, and keeps one
 * item selected. From that item it derives the mask, the pattern list for folder listings, and the
 * extension a typed name receives. fullPath joins a folder, a typed name and that extension. For
 * "Text (*.txt)|All (*.*)" with item 0 selected, the mask is "*.txt", the patterns are ["*.txt"]
 * and the extension is ".txt".
 */
#include "filefilter.h"

namespace lumetra::widgets {

namespace {

const QString AllFiles = QStringLiteral("*.*");

// "*.xls; *.csv;" gives ["*.xls", "*.csv"]; blank pieces are dropped.
QStringList splitMask(const QString& mask)
{
    QStringList patterns;
    for (const QString& piece : mask.split(QLatin1Char(';')))
        if (const QString pattern = piece.trimmed(); !pattern.isEmpty())
            patterns.append(pattern);
    return patterns;
}

} // namespace

FileFilter::FileFilter(const QString& filter) : items_(itemsOf(filter))
{
    select(0);
}

void FileFilter::select(int index)
{
    // selected_ is -1 only when there are no items; with two items, select(5) or select(-1)
    // selects item 0.
    selected_ = items_.isEmpty() ? -1 : (index >= 0 && index < items_.size() ? index : 0);
}

QString FileFilter::mask() const
{
    return selected_ < 0 ? AllFiles : maskOf(items_[selected_]);
}

QStringList FileFilter::patterns() const
{
    const QStringList patterns = splitMask(mask());
    // A mask such as "()" yields no patterns and falls back to "*.*", so the listing is never
    // filtered by an empty list.
    return patterns.isEmpty() ? QStringList{AllFiles} : patterns;
}

QString FileFilter::extension() const
{
    return selected_ < 0 ? QString() : extensionOf(mask());
}

QStringList FileFilter::itemsOf(const QString& filter)
{
    QStringList items;
    const QStringList pieces = filter.split(QLatin1Char('|'));
    // The limit counts pieces, empty ones included: "A||B" uses three of the MaxItems pieces.
    for (qsizetype i = 0; i < pieces.size() && i < MaxItems; ++i)
        if (!pieces[i].isEmpty())
            items.append(pieces[i]);
    return items;
}

QString FileFilter::maskOf(const QString& item)
{
    const qsizetype open = item.indexOf(QLatin1Char('('));
    // ")" is looked for only after "("; an item with "(" but no ")" gets "*.*".
    const qsizetype close = open < 0 ? -1 : item.indexOf(QLatin1Char(')'), open + 1);
    if (close < 0)
        return AllFiles;
    return item.mid(open + 1, close - open - 1).trimmed();
}

QString FileFilter::extensionOf(const QString& mask)
{
    const QStringList patterns = splitMask(mask);
    if (patterns.size() != 1)
        return {};
    const qsizetype dot = patterns.first().lastIndexOf(QLatin1Char('.'));
    // "*.txt" gives ".txt"; a pattern with no dot, such as "*", gives empty.
    return dot < 0 ? QString() : patterns.first().mid(dot);
}

QString FileFilter::fullPath(const QString& folder, const QString& name, const QString& extension)
{
    QString file = name.trimmed();
    if (file.isEmpty())
        return {};
    if (!extension.isEmpty() && extension != QLatin1String(".*")) {
        // Only a dot after the last separator starts an extension; a leading dot names a hidden file.
        const qsizetype base = file.lastIndexOf(QLatin1Char('/')) + 1;
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        // "notes.old" becomes "notes.txt"; for ".profile" the dot is at base and is kept, giving
        // ".profile.txt"; in "a.b/file" the dot lies before base, giving "a.b/file.txt".
        if (dot > base)
            file.truncate(dot);
        file += extension;
    }
    // A folder that already ends in "/" gets no second separator.
    return folder.endsWith(QLatin1Char('/')) ? folder + file : folder + QLatin1Char('/') + file;
}

} // namespace lumetra::widgets
