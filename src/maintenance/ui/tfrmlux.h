#pragma once

#include <QDialog>
#include <QTimer>

#include <array>

class QLabel;
class QSlider;

namespace lumetra::maintenance {

// "Brightness": the percentage each of the three brightness levels stands for, from MinLux to
// MaxLux. A slider taken below MinLux is brought back to it on the dialog's next timer tick.
class TFrmLux : public QDialog {
    Q_OBJECT
public:
    static constexpr int TimerMs = 100;

    explicit TFrmLux(QWidget* parent = nullptr);

    int MinLux = 5;
    int MaxLux = 100;
    std::array<int, 3> Levels{40, 70, 100}; // Level1..Level3
    bool Accepted = false;

    QSlider* slider(int level) const { return sliders_[level]; }
    QLabel* valueLabel(int level) const { return values_[level]; }

    // One tick of the dialog's timer: sliders below MinLux snap to it, the labels show the values.
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void GBOkClick();

    std::array<QSlider*, 3> sliders_{};
    std::array<QLabel*, 3> values_{};
    QTimer timer_;
};

} // namespace lumetra::maintenance
