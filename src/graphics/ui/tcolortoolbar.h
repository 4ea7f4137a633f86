#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

class QIODevice;

namespace lumetra::graphics {

class TImageEditor;

// Which way the cells follow each other; they wrap into the next column (up/down) or row
// (left/right) when the bar is full.
enum TColorDirection { cdUpToDown, cdDownToUp, cdLeftToRight, cdRightToLeft };
// The preset colour sets.
enum TDefaultColors { dcGrayScaleSmall, dcGrayScaleLarge, dcVGAColors, dcAdvanced };

// The palette bar: a grid of colour cells. A left click on a cell makes it the surface's fore
// colour, a right click its back colour; a double click beside the cells asks for any colour,
// which joins the bar and becomes the fore colour.
class TColorToolbar : public QWidget {
    Q_OBJECT
public:
    explicit TColorToolbar(QWidget* parent = nullptr);

    // The surface whose colours the cells set (may be none: the signals still tell).
    void SetEditor(TImageEditor* editor) { editor_ = editor; }
    TColorDirection Direction() const { return direction_; }
    void SetDirection(TColorDirection direction);
    int CellSize() const { return cellSize_; }
    void SetCellSize(int size);
    // How many rows (left/right) or columns (up/down) the bar asks room for.
    int Lines() const { return lines_; }
    void SetLines(int lines);
    const QList<QColor>& Colors() const { return colors_; }
    void SetColors(const QList<QColor>& colors);
    void SetDefaultColors(TDefaultColors preset);
    static QList<QColor> DefaultColors(TDefaultColors preset);
    void AddColor(const QColor& colour);

    // The cells as text, one "#rrggbb" a line. Loading refuses a list with a line that is not a
    // colour, and leaves the bar as it was.
    bool SaveToStream(QIODevice& stream) const;
    bool LoadFromStream(QIODevice& stream);
    bool SaveToFile(const QString& fileName) const;
    bool LoadFromFile(const QString& fileName);

    // The cell at a point of the bar; -1 beside the cells.
    int CellAt(QPoint point) const;
    QRect CellRect(int index) const;

    // Asks for a colour on a double click beside the cells; the system colour dialog unless set.
    std::function<QColor(const QColor& initial)> askColor;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void ColorPicked(const QColor& colour, bool fore);
    void ColorsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Cells per column (up/down) or per row (left/right) at the current size.
    int perLine() const;
    void pick(const QColor& colour, bool fore);

    TImageEditor* editor_ = nullptr;
    TColorDirection direction_ = cdLeftToRight;
    int cellSize_ = 16;
    int lines_ = 2;
    QList<QColor> colors_;
};

} // namespace lumetra::graphics
