#pragma once

#include <QString>
#include <QStringList>

namespace lumetra::widgets {

// The type filter of the file dialog: items such as "Text File (*.txt)" separated by "|", each with
// its mask in parentheses. One item is selected; its mask filters the file list, and when the mask
// holds a single pattern its extension is the one a typed name receives.
class FileFilter {
public:
    static constexpr int MaxItems = 100;

    FileFilter() = default;
    explicit FileFilter(const QString& filter);

    const QStringList& items() const { return items_; }
    // Selects item `index`, or item 0 when out of range; nothing to select without items.
    void select(int index);
    int selected() const { return selected_; }
    // "*.*" without items.
    QString mask() const;
    // The mask's patterns, as a name filter for a folder listing.
    QStringList patterns() const;
    // The extension typed names receive: ".txt" for "*.txt", empty for a mask of several patterns.
    QString extension() const;

    // The filter's non-empty items, from at most its first MaxItems pieces.
    static QStringList itemsOf(const QString& filter);
    // The text between "(" and ")" of an item; "*.*" when it has none.
    static QString maskOf(const QString& item);
    // The extension of a mask of exactly one pattern ("*.txt" -> ".txt", "*.*" -> ".*"), else empty.
    static QString extensionOf(const QString& mask);
    // Where a typed name is saved or opened: empty for an empty name; otherwise `folder` + "/" +
    // the name, its extension replaced by `extension` unless that is empty or ".*".
    static QString fullPath(const QString& folder, const QString& name, const QString& extension);

private:
    QStringList items_;
    int selected_ = -1;
};

} // namespace lumetra::widgets
