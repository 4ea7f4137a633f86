#pragma once

#include "configfwd.h"

#include <QString>

namespace lumetra::timing {

// How the competitors' names are read from a spreadsheet: which columns, which rows, in which
// order the two names go, and how the text sits in its 16 characters.
struct NamesSettings {
    enum Alignment { Left = 0, Centre = 1, Right = 2 };
    static constexpr int NoColumn = -1;
    static constexpr int ColumnCount = 26; // "A".."Z"
    static constexpr int MaxRow = 999;

    QString sheetFile;      // the spreadsheet ("EdtXls")
    int numberColumn = 0;   // 0 = "A"; NoColumn: the rows are numbered in order
    int nameColumn = 1;     // NoColumn: no name
    int lastNameColumn = 2; // NoColumn: no last name
    int fromRow = 1;        // 1-based, used only without a number column
    int toRow = MaxRow;
    bool nameFirst = true; // "Write name before the last name"
    Alignment alignment = Centre;

    bool operator==(const NamesSettings&) const = default;

    // "A".."Z" for 0..25, "-" for NoColumn; and back (case-insensitive), NoColumn for "-" and
    // std::nullopt-like -2 for anything else.
    static QString columnLetter(int column);
    static int columnOf(const QString& letter);
    static constexpr int BadColumn = -2;

    // The settings file keeps the combos' item indices: the number column's list starts with "-".
    static NamesSettings fromApp(const config::AppSettings& app);
    void toApp(config::AppSettings& app) const;
};

} // namespace lumetra::timing
