#include "ledmatrixwidget.h"

#include <QFont>
#include <QPainter>

namespace lumetra::widgets {

namespace {

constexpr int DotsAcross = 6;
constexpr int DotsDown = 8;

} // namespace

LedMatrixWidget::LedMatrixWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    renderDots();
}

void LedMatrixWidget::setShape(int columns, int rows)
{
    if (columns == columns_ && rows == rows_)
        return;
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
        if (blinking_)
            update();
    }
}

QSize LedMatrixWidget::sizeHint() const
{
    return {columns_ * DotsAcross * 3, rows_ * DotsDown * 3};
}

void LedMatrixWidget::renderDots()
{
    // The text is drawn once in a small pixel font; each pixel of the result is one LED.
    QImage image(columns_ * DotsAcross, rows_ * DotsDown, QImage::Format_Grayscale8);
    image.fill(Qt::black);
    QPainter painter(&image);
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(DotsDown);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int row = 0; row < rows_; ++row) {
        const QString text = lines_.value(row).leftJustified(columns_, QLatin1Char(' '), true);
        // Capitals and digits stand on the sixth dot row; an underscore falls on the eighth.
        for (int column = 0; column < columns_; ++column)
            painter.drawText(QPoint(column * DotsAcross, row * DotsDown + 6), text.mid(column, 1));
    }
    painter.end();
    dots_ = image;
}

void LedMatrixWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x14, 0x14, 0x14));
    const int frame = bevel_ ? 3 : 1;
    if (bevel_) {
        painter.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    const QRectF area = QRectF(rect()).adjusted(frame, frame, -frame, -frame);
    const double pitchX = area.width() / dots_.width();
    const double pitchY = area.height() / dots_.height();
    const double diameter = qMax(1.0, qMin(pitchX, pitchY) * 0.8);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool dark = blinking_ && blinkOff_;
    for (int y = 0; y < dots_.height(); ++y) {
        const uchar* line = dots_.constScanLine(y);
        for (int x = 0; x < dots_.width(); ++x) {
            const bool lit = line[x] > 127 && !dark;
            painter.setBrush(lit ? high_ : low_);
            painter.drawEllipse(QPointF(area.left() + (x + 0.5) * pitchX, area.top() + (y + 0.5) * pitchY), diameter / 2,
                                diameter / 2);
        }
    }
}

} // namespace lumetra::widgets
