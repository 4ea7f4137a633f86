/*
 * Draws lines of text as an LED dot matrix. A change of font, shape or lines renders the text into
 * dots_, a grayscale image with one pixel per LED set to 0 or 0xFF. paintEvent only scales that
 * image to round dots in high_ or low_, so colour, bevel and blink changes need only a repaint.
 * While blinking_ and blinkOff_ are both set, every dot is drawn in low_.
 */
#include "ledmatrixwidget.h"

#include "charmap.h"
#include "cp1252.h"

#include <QPainter>

namespace lumetra::widgets {

LedMatrixWidget::LedMatrixWidget(QWidget* parent) : LedMatrixWidget(ledfont::LedFont(), parent) {}

LedMatrixWidget::LedMatrixWidget(const ledfont::LedFont& font, QWidget* parent) : QWidget(parent), font_(font)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    renderDots();
}

void LedMatrixWidget::setLedFont(const ledfont::LedFont& font)
{
    // Fonts sharing the same data() count as equal, and the rerender is skipped.
    if (font.data() == font_.data())
        return;
    font_ = font;
    renderDots();
    update();
}

void LedMatrixWidget::setShape(int columns, int rows)
{
    if (columns == columns_ && rows == rows_)
        return;
    // The shape is kept at least 1 by 1, so dots_ is never empty and the pitch in paintEvent never
    // divides by zero.
    columns_ = qMax(1, columns);
    rows_ = qMax(1, rows);
    renderDots();
    updateGeometry();
    update();
}

void LedMatrixWidget::setLines(const QStringList& lines)
{
    if (lines == lines_)
        return;
    lines_ = lines;
    renderDots();
    update();
}

void LedMatrixWidget::setColors(const QColor& low, const QColor& high)
{
    if (low == low_ && high == high_)
        return;
    low_ = low;
    high_ = high;
    update();
}

void LedMatrixWidget::setBevel(bool bevel)
{
    if (bevel != bevel_) {
        bevel_ = bevel;
        update();
    }
}

void LedMatrixWidget::setBlinking(bool blinking)
{
    if (blinking != blinking_) {
        blinking_ = blinking;
        update();
    }
}

void LedMatrixWidget::setBlinkOff(bool off)
{
    if (off != blinkOff_) {
        blinkOff_ = off;
        // Toggling the off phase changes nothing drawn unless blinking is on, so no repaint is
        // needed then.
        if (blinking_)
            update();
    }
}

QSize LedMatrixWidget::sizeHint() const
{
    return sizeForPitch(4);
}

QSize LedMatrixWidget::sizeForPitch(int pixels) const
{
    const int frame = bevel_ ? 3 : 1;
    // The frame is 3 pixels on each side with the bevel and 1 without, so the bevel adds 4 pixels
    // to each dimension.
    return {columns_ * DotsAcross * pixels + 2 * frame, rows_ * DotsDown * pixels + 2 * frame};
}

bool LedMatrixWidget::isLit(int x, int y) const
{
    // Coordinates outside the image read as unlit.
    return dots_.valid(x, y) && dots_.constScanLine(y)[x] != 0;
}

void LedMatrixWidget::renderDots()
{
    // Each character cell shows its glyph's 6 x 7 dots; the cell's eighth row stays dark.
    static const ledfont::CharMap charMap = ledfont::BuildCharMap();
    QImage image(columns_ * DotsAcross, rows_ * DotsDown, QImage::Format_Grayscale8);
    image.fill(0);
    if (!font_.isEmpty()) {
        for (int row = 0; row < rows_; ++row) {
            // A row past the end of lines_ reads as an empty string and stays dark; text longer
            // than columns_ is cut.
            const QByteArray text = device::toCp1252(lines_.value(row)).left(columns_);
            for (int column = 0; column < text.size(); ++column) {
                // charMap turns each CP1252 byte into a glyph index of the font.
                const int glyph = charMap[quint8(text[column])];
                for (int y = 0; y < ledfont::LedFont::GlyphHeight; ++y) {
                    const quint8 bits = font_.glyphRow(glyph, y);
                    uchar* line = image.scanLine(row * DotsDown + y) + column * DotsAcross;
                    for (int x = 0; x < DotsAcross; ++x)
                        line[x] = (bits >> x) & 1 ? 0xFF : 0;
                }
            }
        }
    }
    dots_ = image;
}

void LedMatrixWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // With WA_OpaquePaintEvent set, Qt does not erase the widget first, so the whole rect is
    // filled here.
    painter.fillRect(rect(), QColor(0x14, 0x14, 0x14));
    const int frame = bevel_ ? 3 : 1;
    if (bevel_) {
        painter.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    // The dots stay round and evenly spaced: the matrix keeps its shape, centred in the widget.
    const QRectF area = QRectF(rect()).adjusted(frame, frame, -frame, -frame);
    // The smaller ratio keeps the dots square: an area of 200 x 50 over dots 100 x 16 gives pitch
    // 2, and the 200 x 32 matrix is centred vertically.
    const double pitch = qMin(area.width() / dots_.width(), area.height() / dots_.height());
    const QPointF origin = area.center() - QPointF(pitch * dots_.width(), pitch * dots_.height()) / 2;
    // Dots take 80% of the pitch to leave gaps, but never less than 1 pixel.
    const double diameter = qMax(1.0, pitch * 0.8);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool dark = blinking_ && blinkOff_;
    for (int y = 0; y < dots_.height(); ++y) {
        const uchar* line = dots_.constScanLine(y);
        for (int x = 0; x < dots_.width(); ++x) {
            const bool lit = line[x] != 0 && !dark;
            painter.setBrush(lit ? high_ : low_);
            painter.drawEllipse(origin + QPointF((x + 0.5) * pitch, (y + 0.5) * pitch), diameter / 2,
                                diameter / 2);
        }
    }
}

} // namespace lumetra::widgets
