#pragma once

#include <QImage>
#include <QRasterWindow>

namespace lumetra::sim {

// A window that shows the sign's face, scaled to fit with its proportions kept.
class FaceWindow : public QRasterWindow {
    Q_OBJECT
public:
    FaceWindow();
    void setPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

} // namespace lumetra::sim
