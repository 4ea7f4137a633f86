/*
 * Shows the layout's grid of result cells, where a click marks or unmarks the display that shows
 * the timing result, with the unit and height picked in two combo boxes. The unit goes straight
 * into the layout's CronoMode, while clicks and height go through CronoChoice, and each applied
 * change emits edited. showCells repaints every cell from the layout's CronoMark values, and
 * showHeightChoices brings the combos into line with the layout. The names file buttons and
 * actions are forwarded to a NamesPanel beside the grid, and tick and layoutChanged keep the marks
 * normalised.
 */
#include "do540page.h"

#include "newaction.h"
#include "operationguard.h"
#include "systemlayout.h"
#include "tfrmfile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra::timing {

namespace {

// Shown under the grid while the layout has no crono display; showCells and tick clear it once one
// is marked.
const QString NoDisplayWarning =
    QStringLiteral("! No display selected for DO540 property (Click a display if you want select a display)");
// The look of a result cell: unused, the display that shows the result, or covered by it.
const QString UnusedStyle =
    QStringLiteral("QPushButton { background: #1c1c1c; color: #707070; border: 1px solid #3a3a3a; }");
const QString ChosenStyle = QStringLiteral(
    "QPushButton { background: #000080; color: #ffd040; border: 1px solid #8080ff; font-weight: bold; }");
const QString CoveredStyle =
    QStringLiteral("QPushButton { background: #2c3c8c; color: #c0c8ff; border: 1px solid #5060b0; }");

QPushButton* createButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* createLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

Do540Page::Do540Page(config::SystemLayout& layout, device::OperationGuard& guard, device::Clock& clock,
                     device::Prompter& prompter, const ledfont::LedFont& font, QWidget* parent)
    : WindowPage(parent), layout_(layout), guard_(guard), choice_(layout)
{
    setObjectName(QStringLiteral("TSCP540"));
    // By default, File setup runs modally through exec.
    runDialog = [](TFrmFile& dialog) { dialog.exec(); };

    auto* hint = new QLabel(
        QStringLiteral("Set the serial output of the DO540 to \"RS232 / TAGHeuer HL960 / 990 - RS232\"."),
        this);
    hint->setWordWrap(true);
    warning_ = createLabel("GLWarning", this);
    warning_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
    warning_->setWordWrap(true);

    auto* columns = new QHBoxLayout;
    // buildCells must run before the idle_ lists below, since it creates unit_, height_, read1_,
    // send1_ and the cells they add.
    columns->addWidget(buildCells());
    namesPanel_ = new NamesPanel(guard, clock, prompter, font, this);
    // Asked at the time of use, so that what is set on the page holds.
    namesPanel_->runDialog = [this](TFrmFile& dialog) { runDialog(dialog); };
    namesPanel_->brightness = [this] { return brightness(); };
    columns->addWidget(namesPanel_, 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(hint);
    all->addLayout(columns);
    all->addWidget(warning_);
    all->addStretch(1);

    // The action calls the page's XlsExecute, which hands the work to the panel.
    QAction* xls = widgets::newAction(this, QStringLiteral("Read from Xls"), "Xls");
    xls->setToolTip(QStringLiteral("Send the spreadsheet's rows to the text lines"));
    connect(xls, &QAction::triggered, this, &Do540Page::XlsExecute);
    QAction* setupAction = widgets::newAction(this, QStringLiteral("Names file setup"), "NamesSetup");
    // showRequested is emitted before the modal dialog opens; GBSetupClick's result is not used
    // here.
    connect(setupAction, &QAction::triggered, this, [this] {
        emit showRequested();
        GBSetupClick();
    });
    actions_ = {setupAction, xls};
    // idle_ gathers the controls that follow the device state; applyDeviceState hands it each new
    // state.
    idle_.add({setupAction, xls, read1_, send1_});
    namesPanel_->addIdleControls(idle_);
    idle_.add({unit_, height_});
    for (QPushButton* cell : cells_)
        idle_.add({cell});
    // Paints the marks and fills the height and unit combos once, before the page is first shown.
    showCells();
    showHeightChoices();
}

Do540Page::~Do540Page() = default;

QWidget* Do540Page::buildCells()
{
    auto* box = new QGroupBox(QStringLiteral("Display of the timing result"), this);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    // Tags run row by row, so tag = row × CellColumns + column.
    for (int tag = 0; tag < CronoChoice::CellCount; ++tag) {
        const int row = tag / CronoChoice::CellColumns;
        const int column = tag % CronoChoice::CellColumns;
        auto* cell = new QPushButton(box);
        // "CR" and the cell's row and column digits, the row left out on the first row: CR0 .. CR95.
        cell->setObjectName(QStringLiteral("CR%1").arg(row * 10 + column));
        cell->setProperty("Tag", tag);
        cell->setFixedSize(64, 24);
        cell->setFocusPolicy(Qt::NoFocus);
        // Each lambda holds its own tag, so one handler serves all the cells.
        connect(cell, &QPushButton::clicked, this, [this, tag] { CR0Click(tag); });
        cells_[static_cast<size_t>(tag)] = cell;
        // A gap between displays: every second row and column leaves a little room.
        grid->addWidget(cell, row + row / 2, column + column / 2);
    }
    // row + row / 2 puts rows 0 and 1 at grid rows 0 and 1, rows 2 and 3 at 3 and 4, and rows 4
    // and 5 at 6 and 7. That leaves grid rows 2, 5, 8 and 11 empty, and the same holds for
    // columns. These empty tracks get a 6-pixel minimum so the gaps stay visible.
    for (int gap = 2; gap < 14; gap += 3) {
        grid->setRowMinimumHeight(gap, 6);
        grid->setColumnMinimumWidth(gap, 6);
    }

    unit_ = new QComboBox(box);
    unit_->setObjectName(QStringLiteral("CBMisura"));
    unit_->addItems({QStringLiteral("Time"), QStringLiteral("Speed (Km/h)"), QStringLiteral("Speed (MPH)"),
                     QStringLiteral("Speed (m/s)")});
    height_ = new QComboBox(box);
    height_->setObjectName(QStringLiteral("CBH"));
    // activated fires only on the user's choice, so the setCurrentIndex calls in showHeightChoices
    // neither re-enter these handlers nor emit edited.
    connect(unit_, &QComboBox::activated, this, &Do540Page::CBMisuraChange);
    connect(height_, &QComboBox::activated, this, &Do540Page::CBHClick);
    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("Unit"), box));
    choices->addWidget(unit_);
    choices->addSpacing(12);
    choices->addWidget(new QLabel(QStringLiteral("Height"), box));
    choices->addWidget(height_);
    choices->addStretch(1);

    read1_ = createButton(QStringLiteral("Read"), "GBRead1", box);
    send1_ = createButton(QStringLiteral("Send"), "GBSend1", box);
    read1_->setToolTip(QStringLiteral("Read the configuration of the graphic display"));
    send1_->setToolTip(QStringLiteral("Send the configuration to the graphic display"));
    // Read and Send only raise signals; whoever connects to them does the exchange with the
    // graphic display.
    connect(read1_, &QPushButton::clicked, this, &Do540Page::readRequested);
    connect(send1_, &QPushButton::clicked, this, &Do540Page::sendRequested);
    auto* exchange = new QHBoxLayout;
    exchange->addWidget(read1_);
    exchange->addWidget(send1_);
    exchange->addStretch(1);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new QLabel(
        QStringLiteral("Click the display that shows the result; click it again to remove it."), box));
    // The cells keep their size; the room left goes to the right.
    auto* cells = new QHBoxLayout;
    cells->addLayout(grid);
    cells->addStretch(1);
    layout->addLayout(cells);
    layout->addLayout(choices);
    layout->addLayout(exchange);
    return box;
}

// For each tag, cellOfTag gives a column a, a row b and an index k into the slot's CronoMark. A
// cell is shown only inside the layout's ColumnCount by RowCount, and its mark picks one of three
// looks.
void Do540Page::showCells()
{
    // These short unit names are indexed by CronoMode; value() yields an empty string for an index
    // out of range.
    static const QStringList Units{QStringLiteral("Time"), QStringLiteral("Km/h"), QStringLiteral("MPH"),
                                   QStringLiteral("m/s")};
    for (int tag = 0; tag < CronoChoice::CellCount; ++tag) {
        const CronoChoice::Cell at = CronoChoice::cellOfTag(tag);
        QPushButton* cell = cells_[static_cast<size_t>(tag)];
        const bool inLayout = at.a < layout_.ColumnCount && at.b < layout_.RowCount;
        cell->setVisible(inLayout);
        const int mark = layout_.slot(at.a, at.b).CronoMark[static_cast<size_t>(at.k)];
        if (mark == CronoChoice::Chosen) {
            cell->setStyleSheet(ChosenStyle);
            cell->setText(QStringLiteral(" Crono"));
            cell->setToolTip(QStringLiteral("Shows the result (%1) at height %2")
                                 .arg(Units.value(layout_.CronoMode))
                                 .arg(choice_.height()));
        } else {
            cell->setStyleSheet(mark == CronoChoice::Unused ? UnusedStyle : CoveredStyle);
            // Only the first cell (k 0) of an unused display is labelled, 1-based, with row then
            // column: a 2 and b 0 give "1.3".
            cell->setText(mark == CronoChoice::Unused && at.k == 0
                              ? QStringLiteral("%1.%2").arg(at.b + 1).arg(at.a + 1)
                              : QString());
            cell->setToolTip(mark == CronoChoice::Unused
                                 ? QStringLiteral("Display row %1, column %2").arg(at.b + 1).arg(at.a + 1)
                                 : QStringLiteral("Covered by the result"));
        }
    }
    warning_->setText(layout_.HasCronoDisplay() ? QString() : NoDisplayWarning);
}

// Two heights are offered only when the layout allows a double crono height. The list is rebuilt
// only when its size changes, so an unchanged list keeps its selection.
void Do540Page::showHeightChoices()
{
    const int items = layout_.doubleCronoHeightAllowed() ? 2 : 1;
    if (height_->count() != items) {
        height_->clear();
        for (int h = 1; h <= items; ++h)
            height_->addItem(QString::number(h));
    }
    // Heights are 1-based, so height 2 selects index 1; height 2 against a one-item list leaves
    // the index as it is.
    if (choice_.height() - 1 < height_->count())
        height_->setCurrentIndex(choice_.height() - 1);
    // The unit combo follows CronoMode only when CronoMode names one of its four items.
    if (layout_.CronoMode >= 0 && layout_.CronoMode < unit_->count())
        unit_->setCurrentIndex(layout_.CronoMode);
}

// Clicks are ignored while an operation runs. When click returns false nothing changed, so there
// is no repaint and no edited.
void Do540Page::CR0Click(int tag)
{
    if (guard_.Busy() || !choice_.click(tag))
        return;
    showCells();
    emit edited();
}

// Choosing the unit already set changes nothing and emits nothing.
void Do540Page::CBMisuraChange(int index)
{
    if (index < 0 || index == layout_.CronoMode)
        return;
    layout_.CronoMode = index;
    showCells();
    emit edited();
}

// The combo index is 0-based and the height 1-based, so index 1 sets height 2; edited is emitted
// even when the height is unchanged.
void Do540Page::CBHClick(int index)
{
    if (index < 0)
        return;
    choice_.setHeight(index + 1);
    showCells();
    emit edited();
}

// These handlers forward to the names panel, which holds the names file's state.
bool Do540Page::GBSetupClick()
{
    return namesPanel_->GBSetupClick();
}

void Do540Page::GBInviaFileClick()
{
    namesPanel_->GBInviaFileClick();
}

void Do540Page::GBLeggiFileClick()
{
    namesPanel_->GBLeggiFileClick();
}

void Do540Page::GBSalvaFileClick()
{
    namesPanel_->GBSalvaFileClick();
}

void Do540Page::CHSincroClick(bool on)
{
    namesPanel_->CHSincroClick(on);
}

void Do540Page::XlsExecute()
{
    namesPanel_->XlsExecute();
}

// Marks are normalised only when no operation runs, and repainted only when normalise changed
// something. The combos are refreshed on every tick, and the warning only while the page is
// current.
void Do540Page::tick(const widgets::PageState& state)
{
    if (!state.busy && choice_.normalise())
        showCells();
    showHeightChoices();
    if (state.current)
        warning_->setText(layout_.HasCronoDisplay() ? QString() : NoDisplayWarning);
    namesPanel_->tick(state);
}

// idle_ switches the page's own controls, and the panel handles its Save button.
void Do540Page::applyDeviceState(const widgets::PageState& state)
{
    idle_.apply(state);
    namesPanel_->applyDeviceState(state);
}

void Do540Page::left()
{
    namesPanel_->left();
}

void Do540Page::signChanged()
{
    namesPanel_->signChanged();
}

// Rows, columns or the allowed heights may differ now, so the marks are normalised and everything
// is repainted whatever normalise returns.
void Do540Page::layoutChanged(widgets::LayoutChange)
{
    choice_.normalise();
    showCells();
    showHeightChoices();
}

// Settings are kept only by the names panel; the page loads and saves none of its own.
void Do540Page::loadSettings(const config::AppSettings& settings)
{
    namesPanel_->loadSettings(settings);
}

void Do540Page::saveSettings(config::AppSettings& settings) const
{
    namesPanel_->saveSettings(settings);
}

QList<widgets::PageMenu> Do540Page::menus()
{
    return {{QStringLiteral("Timing"), actions_}};
}

} // namespace lumetra::timing
