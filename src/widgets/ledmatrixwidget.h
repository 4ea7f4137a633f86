#pragma once

#include "ledfont.h"

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>

namespace lumetra::widgets {

// Text shown as lit LEDs: a matrix of character cells, each 6 x 8 dots, drawn as round dots on a
// dark panel, with a low (unlit) and a high (lit) colour, an optional bevel and blinking. The
// characters are the sign's own: each goes through the Windows-1252 character map to its glyph of
// the LED font. Without a font every dot stays unlit.
class LedMatrixWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int DotsAcross = ledfont::LedFont::GlyphWidth;
    static constexpr int DotsDown = ledfont::LedFont::CellHeight;

    explicit LedMatrixWidget(QWidget* parent = nullptr);
    explicit LedMatrixWidget(const ledfont::LedFont& font, QWidget* parent = nullptr);

    void setLedFont(const ledfont::LedFont& font);

    void setShape(int columns, int rows);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // One text per character row; longer texts are cut, shorter ones padded.
    void setLines(const QStringList& lines);
    QStringList lines() const { return lines_; }
    void setColors(const QColor& low, const QColor& high);
    void setBevel(bool bevel);
    // While blinking, the lit dots go dark in the off half of each period.
    void setBlinking(bool blinking);
    void setBlinkOff(bool off);
    // Whether the dot at (x, y), counted from the top left of the whole matrix, is lit by the text
    // (blinking aside).
    bool isLit(int x, int y) const;

    // Four pixels a dot.
    QSize sizeHint() const override;
    // The size that shows the current shape with dots `pixels` apart.
    QSize sizeForPitch(int pixels) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void renderDots();

    ledfont::LedFont font_;
    int columns_ = 8;
    int rows_ = 1;
    QStringList lines_;
    QColor low_ = QColor(0x40, 0x10, 0x10);
    QColor high_ = QColor(0xFF, 0x30, 0x20);
    bool bevel_ = false;
    bool blinking_ = false;
    bool blinkOff_ = false;
    QImage dots_; // one pixel per LED: lit where the text is
};

} // namespace lumetra::widgets
