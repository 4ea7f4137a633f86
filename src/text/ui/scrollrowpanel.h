#pragma once

#include <QGroupBox>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace lumetra::text {

class TextPage;

// The "Scrolling Row" group of the Text page: the scrolling text, the row it runs on, its height,
// and the start and stop buttons.
class ScrollRowPanel : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int TextRows = 10;

    ScrollRowPanel(TextPage& page, QWidget* parent = nullptr);

    // Shows the page's scrolling row.
    void refresh();
    // Rows beyond the sign's are not offered.
    void setRowCount(int displayRows);
    // While an operation runs nothing here may send or change the row: the buttons wait and the
    // text is read-only (it keeps the focus).
    void setBusy(bool busy);

signals:
    // The text or the row changed: the page has unsaved changes.
    void edited();
    void sendRequested(bool start);
    void heightChanged();

private:
    void applyEnabled();

    TextPage& page_;
    int displayRows_ = 1;
    bool busy_ = false;
    QLineEdit* text_;
    QCheckBox* enabled_;
    QRadioButton* rows_[TextRows];
    QToolButton* x1_;
    QToolButton* x2_;
    QPushButton* start_;
    QPushButton* stop_;
};

} // namespace lumetra::text
