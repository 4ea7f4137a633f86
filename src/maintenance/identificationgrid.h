#pragma once

#include <QList>
#include <QString>
#include <Qt>

namespace lumetra::maintenance {

// The identification grid as the System check page shows it: four columns, a fixed header row,
// then for every display asked a row with its address and identity text ("----" when it did not
// answer), and behind every display that answered six rows, one per LED module. The model holds
// each cell's text and alignment; the page only draws it.
class IdentificationGrid {
public:
    static constexpr int ColAddress = 0;
    static constexpr int ColDisplay = 1;
    static constexpr int ColLed = 2;
    static constexpr int ColumnCount = 4;
    static constexpr int InitialRows = 11; // the header and ten displays

    struct Cell {
        QString text;
        Qt::Alignment alignment = Qt::AlignLeft;
        bool operator==(const Cell&) const = default;
    };

    IdentificationGrid() { reset(); }

    // Empties the grid, sets it to InitialRows rows and writes the centred headers "Address",
    // "Display" and "Led".
    void reset();
    int rowCount() const { return static_cast<int>(rows_.size()); }
    void addRows(int count);
    // Writes a cell; a row past the end is an error of the caller and is ignored.
    void setCell(int column, int row, const QString& text, Qt::Alignment alignment = Qt::AlignHCenter);
    Cell cell(int column, int row) const;
    QString text(int column, int row) const { return cell(column, row).text; }

private:
    QList<QList<Cell>> rows_;
};

} // namespace lumetra::maintenance
