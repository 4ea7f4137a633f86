/*
 * Builds and drives the "Line conf." page, where the spin boxes, check box, height buttons and
 * four line combos write straight into the shared SystemLayout and each edit emits edited(). The
 * preview group holds one PreviewTile for every possible display. Those tiles are created once,
 * then only shown, shaped and placed by layoutPreview() and placeTiles() as the counts, heights
 * and page size change. tick() copies the layout back into the controls and repaints the visible
 * tiles, and sets updating_ around the writes whose signals would otherwise feed back into the
 * layout.
 */
#include "lineconfpage.h"

#include "appsettings.h"
#include "previewtile.h"
#include "quietupdate.h"
#include "systemlayout.h"
#include "tfrmcrealinee.h"
#include "tfrmdisplay.h"
#include "tiletext.h"
#include "whilebusy.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumetra::config {

namespace {

// Dim and lit colours of a tile: the Selected pair marks the tile at the layout's SelectedColumn
// and SelectedRow, and the Normal pair is used for every other shown tile (see tick()).
const QColor NormalLow(0x3A, 0x0C, 0x0C);
const QColor NormalHigh(0xFF, 0x3C, 0x28);
const QColor SelectedLow(0x0C, 0x2A, 0x0C);
const QColor SelectedHigh(0x5C, 0xFF, 0x3C);

// Around the tiles: the group's margins (its title above) and the gap between two tiles.
const QMargins PreviewMargins(12, 24, 12, 12);
constexpr int TileGap = 8;
// A tile is 16 x 2 characters of 6 x 8 dots: below 3 pixels a dot its line numbers no longer read
// at a glance, so the preview asks for at least that much and the page scrolls in a smaller window.
constexpr int MinTileWidth = 16 * 6 * 3 + 12;

QPushButton* createButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// Every control is built and given its range and items before any signal is connected, so setting
// them up fires no edit. layoutPreview() runs last so that only the tiles within the layout's
// counts are shown when the page first appears.
LineConfPage::LineConfPage(SystemLayout& layout, const ledfont::LedFont& font, QWidget* parent)
    : WindowPage(parent), layout_(layout), font_(font)
{
    setObjectName(QStringLiteral("TSConf"));

    auto* display = new QGroupBox(QStringLiteral("Display"), this);
    display_ = display;
    rows_ = new QSpinBox(display);
    rows_->setObjectName(QStringLiteral("CSVert"));
    rows_->setRange(1, SystemLayout::MaxRows);
    rows_->setMaximumWidth(80);
    columns_ = new QSpinBox(display);
    columns_->setObjectName(QStringLiteral("CSHor"));
    columns_->setRange(1, SystemLayout::MaxColumns);
    columns_->setMaximumWidth(80);
    vertical_ = new QCheckBox(QStringLiteral("Vertical Display Option"), display);
    vertical_->setObjectName(QStringLiteral("CHVerticale"));
    x1_ = new QToolButton(display);
    x1_->setObjectName(QStringLiteral("TBx1"));
    x1_->setText(QStringLiteral("x1"));
    x1_->setCheckable(true);
    x2_ = new QToolButton(display);
    x2_->setObjectName(QStringLiteral("TBx2"));
    x2_->setText(QStringLiteral("x2"));
    x2_->setCheckable(true);
    applyToAll_ = new QCheckBox(QStringLiteral("Apply to all"), display);
    applyToAll_->setObjectName(QStringLiteral("CHTutti"));
    auto* heights = new QHBoxLayout;
    heights->addWidget(x1_);
    heights->addWidget(x2_);
    heights->addWidget(applyToAll_);
    heights->addStretch();

    auto* lines = new QGridLayout;
    // The four combos sit in a 2 x 2 grid (k = 0 at row 0, column 0 and k = 3 at row 1, column 1).
    // Item i stands for line MinLine + i, and both the activated handler and tick() rely on that
    // mapping.
    for (int k = 0; k < 4; ++k) {
        lineCombos_[k] = new QComboBox(display);
        lineCombos_[k]->setObjectName(QStringLiteral("CBLinea%1").arg(k + 1));
        lineCombos_[k]->setMaximumWidth(90);
        for (int n = SystemLayout::MinLine; n <= SystemLayout::MaxLine; ++n)
            lineCombos_[k]->addItem(QString::number(n));
        lines->addWidget(lineCombos_[k], k / 2, k % 2);
    }
    lines->setColumnStretch(2, 1);

    auto* form = new QFormLayout(display);
    form->addRow(QStringLiteral("Vertical"), rows_);
    form->addRow(QStringLiteral("Horizontal"), columns_);
    form->addRow(vertical_);
    form->addRow(QStringLiteral("Height"), heights);
    form->addRow(QStringLiteral("Lines"), lines);

    createLines_ = createButton(QStringLiteral("Automatic creation of lines"), "GBCreaLinee", this);
    read_ = createButton(QStringLiteral("Read"), "GBRead", this);
    send_ = createButton(QStringLiteral("Send"), "GBSend", this);
    auto* configuration = new QGroupBox(QStringLiteral("Configuration"), this);
    auto* exchange = new QVBoxLayout(configuration);
    exchange->addWidget(createLines_);
    auto* readSend = new QHBoxLayout;
    readSend->addWidget(read_);
    readSend->addWidget(send_);
    exchange->addLayout(readSend);
    showRepetition_ = new QCheckBox(QStringLiteral("Show repetition"), configuration);
    showRepetition_->setObjectName(QStringLiteral("CHMostraRip"));
    showCrono_ = new QCheckBox(QStringLiteral("Show DO540 (*)"), configuration);
    showCrono_->setObjectName(QStringLiteral("CHCP540"));
    exchange->addWidget(showRepetition_);
    exchange->addWidget(showCrono_);
    // What the tiles show: the view only.
    widgets::declareWhileBusy({showRepetition_, showCrono_}, widgets::WhileBusy::Safe);
    exchange->addStretch();

    pixels_ = new QLabel(this);
    pixels_->setObjectName(QStringLiteral("GLPixel"));
    offlineHint_ = new QLabel(
        QStringLiteral("OFFLINE - Read/Send graphic display configuration to select online modality"), this);
    offlineHint_->setObjectName(QStringLiteral("GLOnline"));
    offlineHint_->setStyleSheet(QStringLiteral("color: #FF0000; font-weight: bold;"));

    preview_ = new QGroupBox(this);
    // Reading, sending and every edit of the layout (the counts, the lines, the tiles) wait.
    idle_.add({read_, send_, createLines_, display_, preview_});
    preview_->setObjectName(QStringLiteral("GBPreview"));
    // A tile is made and hidden now for every position the spin boxes allow. tiles_ is filled row
    // by row, so the tile at (column, row) is tiles_[row * MaxColumns + column], as pressTile()
    // assumes.
    for (int r = 0; r < SystemLayout::MaxRows; ++r) {
        for (int c = 0; c < SystemLayout::MaxColumns; ++c) {
            auto* tile = new PreviewTile(c, r, font_, preview_);
            tile->hide();
            connect(tile, &PreviewTile::pressed, this, &LineConfPage::pressTile);
            tiles_.append(tile);
        }
    }

    auto* top = new QHBoxLayout;
    top->addWidget(display, 3);
    top->addWidget(configuration, 2);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(pixels_);
    page->addWidget(offlineHint_);
    page->addWidget(preview_, 1);

    // valueChanged also fires for the values tick() writes, and countsChanged() drops those while
    // updating_ is set.
    connect(rows_, &QSpinBox::valueChanged, this, [this] { countsChanged(false); });
    connect(columns_, &QSpinBox::valueChanged, this, [this] { countsChanged(true); });
    connect(vertical_, &QCheckBox::toggled, this, [this](bool on) {
        if (updating_)
            return;
        layout_.VerticalMode = on;
        layout_.LayoutModified = true;
        emit edited();
    });
    // The x1 and x2 buttons pass height 1 or 2 and the Apply to all box to the layout. clicked is
    // not sent by the setChecked() calls in tick(), so no guard is needed here. The tiles are laid
    // out again because a double-height tile has another shape.
    for (int dim : {1, 2}) {
        connect(dim == 1 ? x1_ : x2_, &QToolButton::clicked, this, [this, dim] {
            layout_.SetDisplayHeight(dim, applyToAll_->isChecked());
            layoutPreview();
            emit edited();
        });
    }
    for (int k = 0; k < 4; ++k) {
        // activated is sent only for a choice the user makes, not for setCurrentIndex() in tick().
        // For example, index 0 stores MinLine.
        connect(lineCombos_[k], &QComboBox::activated, this, [this, k](int index) {
            layout_.selected().CellLine[k] = index + SystemLayout::MinLine;
            layout_.LayoutModified = true;
            emit edited();
        });
    }
    // choose() returns -1 on Cancel, and then the layout and the page's state are left unchanged.
    connect(createLines_, &QPushButton::clicked, this, [this] {
        TFrmCreaLinee dialog(this);
        const int mode = dialog.choose();
        if (mode >= 0) {
            layout_.AutoNumberLines(mode);
            emit edited();
        }
    });
    connect(read_, &QPushButton::clicked, this, &LineConfPage::readRequested);
    connect(send_, &QPushButton::clicked, this, &LineConfPage::sendRequested);
    layoutPreview();
}

// Copies the changed spin box into the layout, the column count or the row count as the flag says,
// then lays the tiles out again because which tiles show and how big they are both depend on the
// counts.
void LineConfPage::countsChanged(bool columns)
{
    if (updating_)
        return;
    if (columns)
        layout_.SetColumnCount(columns_->value());
    else
        layout_.SetRowCount(rows_->value());
    layoutPreview();
    emit edited();
}

// tilePressed() goes out first. The layout then gets the press point together with the tile's
// current size. When pressPreviewTile() returns true, the display dialog edits the selected
// display and the tiles are laid out again for any height it changed. edited() is emitted for
// every press.
void LineConfPage::pressTile(int column, int row, int x, int y, bool left)
{
    PreviewTile* tile = tiles_[row * SystemLayout::MaxColumns + column];
    emit tilePressed();
    if (layout_.pressPreviewTile(column, row, x, y, tile->width(), tile->height(), left)) {
        TFrmDisplay dialog(font_, this);
        dialog.edit(layout_.selected());
        layoutPreview();
    }
    emit edited();
}

// Shows only the tiles inside RowCount x ColumnCount and shapes each one for its display's height.
// The preview's minimum size is then set from MinTileWidth, which is 300, and a tile height of 300
// / 6 = 50. For example, 2 columns and 3 rows with no extra contents margins need 2*300 + 8 + 24 =
// 632 pixels of width and max(240, 3*50 + 16 + 36) = 240 of height.
void LineConfPage::layoutPreview()
{
    for (PreviewTile* tile : std::as_const(tiles_)) {
        const bool shown = tile->row() < layout_.RowCount && tile->column() < layout_.ColumnCount;
        const bool doubleHeight = layout_.slot(tile->column(), tile->row()).Dim == 2;
        tile->setShape(doubleHeight ? 8 : 16, doubleHeight ? 1 : 2);
        tile->setVisible(shown);
    }
    const int columns = layout_.ColumnCount;
    const int rows = layout_.RowCount;
    const QMargins around = PreviewMargins + preview_->contentsMargins();
    preview_->setMinimumSize(
        columns * MinTileWidth + (columns - 1) * TileGap + around.left() + around.right(),
        qMax(240, rows * (MinTileWidth / 6) + (rows - 1) * TileGap + around.top() + around.bottom()));
    placeTiles();
}

// Makes the tiles as large as the area allows and centres the grid horizontally at the top of the
// area. For example, an area of 800 x 100 with 2 x 2 tiles gives width min((800 - 8) / 2, 6 * (100
// - 8) / 2) = min(396, 276) = 276 and height 46. The left offset is then (800 - 552 - 8) / 2 =
// 120.
void LineConfPage::placeTiles()
{
    // Every tile keeps the display's 6 : 1 shape and the grid fills the group.
    const QRect area = preview_->contentsRect() - PreviewMargins;
    const int gap = TileGap;
    const int columns = layout_.ColumnCount;
    const int rows = layout_.RowCount;
    const int width =
        qMin((area.width() - gap * (columns - 1)) / columns, 6 * (area.height() - gap * (rows - 1)) / rows);
    const int height = width / 6;
    const int left = area.left() + (area.width() - columns * width - (columns - 1) * gap) / 2;
    for (PreviewTile* tile : std::as_const(tiles_))
        tile->setGeometry(left + tile->column() * (width + gap), area.top() + tile->row() * (height + gap),
                          width, height);
}

// The tiles are placed by hand rather than by a layout, so every resize must place them again.
void LineConfPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

// Only the spin boxes and the Vertical box are set under updating_, because their change signals
// edit the layout. The combos and tool buttons listen to signals that these setters do not send.
void LineConfPage::tick(const widgets::PageState& state)
{
    updating_ = true;
    widgets::updateValue(rows_, layout_.RowCount);
    widgets::updateValue(columns_, layout_.ColumnCount);
    vertical_->setChecked(layout_.VerticalMode);
    updating_ = false;

    const DisplaySlot& selected = layout_.selected();
    for (int k = 0; k < 4; ++k) {
        QComboBox* combo = lineCombos_[k];
        // A double-height display uses only CellLine[0], so only the first combo stays editable
        // for it.
        combo->setEnabled(k == 0 || selected.Dim == 1);
        // A combo whose list is open is left alone so the tick does not move the user's choice. A
        // line outside MinLine..MaxLine shows as no selection (index -1).
        if (!combo->view()->isVisible()) {
            const int line = selected.CellLine[k];
            if (line >= SystemLayout::MinLine && line <= SystemLayout::MaxLine)
                combo->setCurrentIndex(line - SystemLayout::MinLine);
            else
                combo->setCurrentIndex(-1);
        }
    }
    x1_->setEnabled(!layout_.VerticalMode);
    x2_->setEnabled(!layout_.VerticalMode);
    x1_->setChecked(selected.Dim == 1);
    x2_->setChecked(selected.Dim == 2);
    widgets::updateText(pixels_, QStringLiteral("Pixel Width : %1        Pixel Height : %2")
                                     .arg(layout_.pixelWidth())
                                     .arg(layout_.pixelHeight()));

    // The tiles are drawn only where they are seen, and not while an operation works on the layout.
    if (state.busy || !state.current)
        return;
    const bool blinkOff = state.blinkPhase >= 5;
    for (PreviewTile* tile : std::as_const(tiles_)) {
        if (!tile->isVisible())
            continue;
        const bool isSelected =
            tile->column() == layout_.SelectedColumn && tile->row() == layout_.SelectedRow;
        tile->setColors(isSelected ? SelectedLow : NormalLow, isSelected ? SelectedHigh : NormalHigh);
        tile->setBevel(isSelected);
        // The text is rebuilt from the layout and the two view boxes on every tick, so toggling a
        // box shows on the next tick without any connection of its own.
        tile->setLines(TileText(layout_, tile->column(), tile->row(), showRepetition_->isChecked(),
                                showCrono_->isChecked(), blinkOff));
    }
}

// shownOnline_ starts empty, so the first call always styles the preview.
void LineConfPage::showOnline(bool online)
{
    // Asked on every tick: restyling is costly, so only a change of state is applied.
    if (shownOnline_ == online)
        return;
    shownOnline_ = online;
    preview_->setTitle(
        online
            ? QStringLiteral("  ONLINE  -  In this modality you can send image/text to the graphic display")
            : QStringLiteral("  OFFLINE"));
    preview_->setStyleSheet(online ? QStringLiteral("QGroupBox { color: #008000; font-weight: bold; }")
                                   : QStringLiteral("QGroupBox { color: #FF0000; font-weight: bold; }"));
    offlineHint_->setVisible(!online);
}

void LineConfPage::applyDeviceState(const widgets::PageState& state)
{
    idle_.apply(state);
    showOnline(state.online);
}

void LineConfPage::layoutChanged(widgets::LayoutChange)
{
    layoutPreview();
}

// Only the view options and Apply to all come from the settings, and the layout is not touched
// here.
void LineConfPage::loadSettings(const AppSettings& settings)
{
    showRepetition_->setChecked(settings.ShowRepetition);
    showCrono_->setChecked(settings.ShowDO540);
    applyToAll_->setChecked(settings.ResizeAll);
}

void LineConfPage::saveSettings(AppSettings& settings) const
{
    settings.ShowRepetition = showRepetition_->isChecked();
    settings.ShowDO540 = showCrono_->isChecked();
    settings.ResizeAll = applyToAll_->isChecked();
}

} // namespace lumetra::config
