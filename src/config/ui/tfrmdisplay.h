#pragma once

#include "ledfont.h"
#include "systemlayout.h"
#include "widgetsfwd.h"

#include <QDialog>

class QComboBox;
class QStackedWidget;
class QTimer;
class QPushButton;

namespace lumetra::config {

// The display dialog: a display's height and the line numbers of its cells, each previewed in the
// sign's font.
class TFrmDisplay : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDisplay(const ledfont::LedFont& font, QWidget* parent = nullptr);

    // Loads the dialog from a display; shows it modally; true when closed with OK.
    bool edit(DisplaySlot& slot);

    int dim() const;
    std::array<int, 4> lines() const;

private:
    void tick();
    QComboBox* lineCombo(const char* name);

    QStackedWidget* panels_;
    QComboBox* combos_[5];
    widgets::LedMatrixWidget* previews_[5];
    QPushButton* ok_;
    QPushButton* cancel_;
    QTimer* timer_;
    int ticks_ = 0;
};

} // namespace lumetra::config
