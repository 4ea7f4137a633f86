#pragma once

#include <QDialog>

class QRadioButton;

namespace lumetra::config {

// "Automatic creation of lines": which numbering to apply.
class TFrmCreaLinee : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCreaLinee(QWidget* parent = nullptr);
    // The chosen mode (SystemLayout::Numbering), or -1 when cancelled.
    int choose();

private:
    QRadioButton* leftToRight_;
    QRadioButton* topToBottom_;
    QRadioButton* clear_;
};

} // namespace lumetra::config
