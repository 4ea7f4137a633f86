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
enum ColorDirection { cdUpToDown, cdDownToUp, cdLeftToRight, cdRightToLeft };
// The preset colour sets.
enum ColorPreset { dcGrayScaleSmall, dcGrayScaleLarge, dcVGAColors, dcAdvanced };

// The palette bar: a grid of colour cells. A left click on a cell makes it the surface's fore
// colour, a right click its back colour; a double click beside the cells asks for any colour,
// which joins the bar and becomes the fore colour.
class TColorToolbar : public QWidget {
    Q_OBJECT
public:
    explicit TColorToolbar(QWidget* parent = nullptr);

    // The surface whose colours the cells set (may be none: the signals still tell).
    void setEditor(TImageEditor* editor) { editor_ = editor; }
    ColorDirection direction() const { return direction_; }
    void setDirection(ColorDirection direction);
    int cellSize() const { return cellSize_; }
    void setCellSize(int size);
    // How many rows (left/right) or columns (up/down) the bar asks room for.
    int lines() const { return lines_; }
    void setLines(int lines);
    const QList<QColor>& colors() const { return colors_; }
    void setColors(const QList<QColor>& colors);
    void setDefaultColors(ColorPreset preset);
    static QList<QColor> defaultColors(ColorPreset preset);
    void addColor(const QColor& colour);

    // The cells as text, one "#rrggbb" a line. Loading refuses a list with a line that is not a
    // colour, and leaves the bar as it was.
    bool saveToStream(QIODevice& stream) const;
    bool loadFromStream(QIODevice& stream);
    bool saveToFile(const QString& fileName) const;
    bool loadFromFile(const QString& fileName);

    // The cell at a point of the bar; -1 beside the cells.
    int cellAt(QPoint point) const;
    QRect cellRect(int index) const;

    // Asks for a colour on a double click beside the cells; the system colour dialog unless set.
    std::function<QColor(const QColor& initial)> askColor;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void colorPicked(const QColor& colour, bool fore);
    void colorsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Cells per column (up/down) or per row (left/right) at the current size.
    int perLine() const;
    void pick(const QColor& colour, bool fore);

    TImageEditor* editor_ = nullptr;
    ColorDirection direction_ = cdLeftToRight;
    int cellSize_ = 16;
    int lines_ = 2;
    QList<QColor> colors_;
};

} // namespace lumetra::graphics
