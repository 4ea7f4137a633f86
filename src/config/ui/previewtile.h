#pragma once

#include "ledmatrixwidget.h"

namespace lumetra::config {

// One display of the sign in the preview: an LED matrix that reports where it was pressed.
class PreviewTile : public widgets::LedMatrixWidget {
    Q_OBJECT
public:
    PreviewTile(int column, int row, const ledfont::LedFont& font, QWidget* parent = nullptr);
    int column() const { return column_; }
    int row() const { return row_; }

signals:
    void pressed(int column, int row, int x, int y, bool leftButton);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int column_;
    int row_;
};

} // namespace lumetra::config
