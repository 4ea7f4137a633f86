#pragma once

#include "configfwd.h"
#include "devicefwd.h"
#include "textpage.h"

#include <QGroupBox>

#include <optional>

class QLineEdit;

namespace lumetra::text {

// The "Text" group of the Text page: one box per display cell, laid out like the sign. The boxes
// show the page's cells (fields as their samples, blinking cells in the blink phase), write what
// is typed into the cells, refuse what the sign cannot show and move the focus with the arrow
// keys. What a change means to the page, the sending and the field dialogs are the page's: the
// grid asks for them through its signals.
class CellBoxGrid : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int TextRows = 10;
    static constexpr int BoxColumns = 6;

    CellBoxGrid(TextPage& page, const config::SystemLayout& layout, const device::OperationGuard& guard,
                const device::Clock& clock, QWidget* parent = nullptr);

    // The cell of the box in a text row (0..9) and a box column (0..5).
    static CellRef cellOf(int textRow, int column);
    // Whether the sign has the box's cell: its display is there and, at double height, it is the first.
    bool boxShown(int textRow, int column) const;
    QLineEdit* box(const CellRef& at) const;

    // Places and shows the boxes for the current counts and heights.
    void layoutBoxes();
    // Shows the cells' texts and fields, with blinking cells in the given phase.
    void refresh(int blinkPhase);
    // The cell whose box has the focus, if any; and the current cell (the first when none has).
    std::optional<CellRef> focusedCell() const;
    CellRef currentCell() const;

signals:
    // A key changed the current cell: the page has unsaved changes, and the cell goes to the sign
    // when the page sends on change.
    void edited();
    // "Send selected line" of a box's menu.
    void sendLineRequested(const CellRef& at);
    // A double click on a counter, lap or radar cell (the current one) asks for its dialog again.
    void fieldDialogRequested(int kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveFocus(int textRow, int column, int rowStep, int columnStep);
    QString fieldSample(const TextCell& cell) const;

    TextPage& page_;
    const config::SystemLayout& layout_;
    const device::OperationGuard& guard_;
    const device::Clock& clock_;
    CellRef lastFocused_;
    QWidget* canvas_;
    QLineEdit* boxes_[TextRows][BoxColumns];
};

} // namespace lumetra::text
