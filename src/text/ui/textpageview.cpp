#include "textpageview.h"

#include "appsettings.h"
#include "clock.h"
#include "counterpanel.h"
#include "cp1252.h"
#include "displayclearer.h"
#include "fielddialogs.h"
#include "fieldformat.h"
#include "levelsender.h"
#include "operationguard.h"
#include "pagebutton.h"
#include "prompter.h"
#include "quietupdate.h"
#include "scrollrowpanel.h"
#include "systemlayout.h"
#include "userfile.h"
#include "waitcursor.h"
#include "windowstate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace lumetra::text {

namespace {

constexpr int BoxWidth = 104;
constexpr int BoxHeight = 30;
constexpr int Gap = 4;
constexpr int DisplayGap = 14;
const QString TextFilter = QStringLiteral("Text File (*.txt)");

QFont BoxFont(int pointSize)
{
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(pointSize);
    return font;
}

} // namespace

// The sample a field shows in its box.
QString TextPageView::fieldSample(const TextCell& c) const
{
    const QDateTime now = clock_.currentDateTime();
    switch (c.Type) {
    case FieldKind::Time:
        return now.toString(QStringLiteral("hh:mm:ss"));
    case FieldKind::Date:
        return now.toString(QStringLiteral("dd/MM/yy"));
    case FieldKind::Temperature:
        return QStringLiteral(" +24\u00B0C");
    case FieldKind::Humidity:
        return QStringLiteral(" RH99%");
    case FieldKind::Radar:
        return FormatRadarPreview({c.RadarDecimal != 0, c.RadarSpeedUnit, c.RadarAll, c.RadarText});
    default:
        return c.Text;
    }
}

namespace {

// Text the sign can show: every character must have a Windows-1252 byte.
bool Showable(const QString& text)
{
    return device::FromCp1252(device::ToCp1252(text)) == text;
}

} // namespace

TextPageView::TextPageView(const config::SystemLayout& layout, device::WindowState& state,
                           device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
                           const graphics::LedFont& font, QWidget* parent)
    : WindowPage(parent), layout_(layout), state_(state), guard_(guard), clock_(clock), prompter_(prompter),
      font_(font), sender_(guard, clock, layout, page_, state, prompter), counters_(page_, layout)
{
    setObjectName(QStringLiteral("TSTesto"));
    counters_.send = [this](const CellRef& at) {
        prepareSend();
        sender_.SendCounter(at);
    };
    // The tenths run only while a counter does.
    tmUpDs_.setInterval(20);
    connect(&tmUpDs_, &QTimer::timeout, this, [this] { counters_.TickTenths(clock_.now()); });
    auto* editing = new QGroupBox(QStringLiteral("Text"), this);
    editing->setObjectName(QStringLiteral("GBTesto"));
    editing_ = editing;
    canvas_ = new QWidget(editing);
    canvas_->setMinimumSize(3 * (2 * BoxWidth + Gap) + 2 * DisplayGap + 8, 10 * BoxHeight + 5 * DisplayGap);
    for (int tr = 0; tr < TextRows; ++tr) {
        for (int col = 0; col < BoxColumns; ++col) {
            auto* box = new QLineEdit(canvas_);
            box->setObjectName(QStringLiteral("ED%1").arg(tr * 10 + col));
            box->setMaxLength(8);
            box->installEventFilter(this);
            box->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(box, &QLineEdit::customContextMenuRequested, this, [this, tr, col](const QPoint& at) {
                QMenu menu(boxes_[tr][col]);
                QAction* sendLine = menu.addAction(QStringLiteral("Send selected line"));
                sendLine->setObjectName(QStringLiteral("InviaLinea"));
                sendLine->setEnabled(!guard_.Busy());
                if (menu.exec(boxes_[tr][col]->mapToGlobal(at)) == sendLine) {
                    prepareSend();
                    sender_.SendLine(cellOf(tr, col));
                }
            });
            connect(box, &QLineEdit::textEdited, this, [this, tr, col](const QString& text) {
                TextCell& c = page_.cell(cellOf(tr, col));
                if (!Showable(text)) {
                    boxes_[tr][col]->setText(c.Text);
                    QToolTip::showText(boxes_[tr][col]->mapToGlobal(QPoint(0, BoxHeight)),
                                       QStringLiteral("The sign cannot show that character."),
                                       boxes_[tr][col]);
                    return;
                }
                c.Text = text;
                if (text.size() == 8)
                    moveFocus(tr, col, 0, 1);
            });
            boxes_[tr][col] = box;
        }
    }
    (new QVBoxLayout(editing))->addWidget(canvas_);
    // Typing goes on while an operation runs; a send it asks for waits for the operation's end.
    for (auto& row : boxes_)
        for (QLineEdit* box : row)
            widgets::DeclareWhileBusy(box, widgets::WhileBusy::Queued);

    hint_ = new QLabel(QStringLiteral("Green font color : controlled by pc      Red : display slave"), this);
    auto* right = new QVBoxLayout;
    right->addWidget(buildSendGroup());
    counterPanel_ = new CounterPanel(counters_, this);
    counterPanel_->currentCell = [this] { return currentCell(); };
    connect(counterPanel_, &CounterPanel::edited, this, [this] { state_.TextModified = true; });
    right->addWidget(counterPanel_);
    right->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(editing, 1);
    middle->addLayout(right);
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildToolBar());
    column->addLayout(middle, 1);
    column->addWidget(hint_);
    scrollPanel_ = new ScrollRowPanel(page_, this);
    connect(scrollPanel_, &ScrollRowPanel::edited, this, [this] { state_.TextModified = true; });
    connect(scrollPanel_, &ScrollRowPanel::sendRequested, this, [this](bool start) {
        prepareSend();
        sender_.SendScrollRow(start);
    });
    connect(scrollPanel_, &ScrollRowPanel::heightChanged, this, [this] {
        if (autoSend() && page_.scroll().Enabled) {
            prepareSend();
            sender_.SendScrollRow(true);
        }
    });
    column->addWidget(scrollPanel_);
    layoutBoxes();
}

QWidget* TextPageView::buildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("TBTesto"));
    toolBar_ = bar;
    idle_.add({bar});
    const auto add = [&](const QString& text, const char* name, auto slot) {
        QAction* action = bar->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    fileActions_ = {add(QStringLiteral("New"), "NuovoFile", [this] { newFile(); }),
                    add(QStringLiteral("Open"), "ApriTesto", [this] { openFile(); }),
                    add(QStringLiteral("Save"), "SalvaTesto", [this] { saveFile(false); }),
                    add(QStringLiteral("Save As"), "SalvaTestoConNome", [this] { saveFile(true); })};
    for (QAction* action : std::as_const(fileActions_))
        idle_.add({action}); // in the window's menu too
    bar->addSeparator();
    add(QStringLiteral("Time"), "InserisciOra", [this] { insertField(FieldKind::Time); });
    add(QStringLiteral("Date"), "InserisciData", [this] { insertField(FieldKind::Date); });
    add(QStringLiteral("Temperature"), "InserisciTemperatura",
        [this] { insertField(FieldKind::Temperature); });
    add(QStringLiteral("Humidity"), "InserisciUmidita", [this] { insertField(FieldKind::Humidity); });
    bar->addSeparator();
    add(QStringLiteral("Counter-Up"), "InserisciUp", [this] { editCounterField(FieldKind::CountUp); });
    add(QStringLiteral("Counter-Down"), "InserisciDown", [this] { editCounterField(FieldKind::CountDown); });
    add(QStringLiteral("Lap"), "LapUp", [this] { editCounterField(FieldKind::Lap); });
    add(QStringLiteral("Radar"), "InserisciRadar", [this] { editCounterField(FieldKind::Radar); });
    bar->addSeparator();
    QAction* blink = add(QStringLiteral("Lampeggio"), "Lampeggio", [this] {
        TextCell& c = page_.cell(currentCell());
        c.Blink = !c.Blink;
        edited(true);
    });
    blink->setToolTip(QStringLiteral("Enable/Disable blink property"));
    const auto blinkAll = [this](bool on) {
        page_.SetBlinkAll(on);
        state_.TextModified = true;
        refresh(0);
        if (autoSend()) {
            prepareSend();
            sender_.SendCells(false);
        }
    };
    add(QStringLiteral("Blink all"), "AbilitaBlink", [blinkAll] { blinkAll(true); });
    add(QStringLiteral("No blink"), "DisabilitaBlink", [blinkAll] { blinkAll(false); });
    add(QStringLiteral("Left"), "AllineaSx", [this] { align(0); });
    add(QStringLiteral("Centre"), "Giustifica", [this] { align(1); });
    add(QStringLiteral("Right"), "AllineaDx", [this] { align(2); });
    QAction* clear = add(QStringLiteral("Clear"), "CancellaTesto", [this] {
        if (prompter_.question(QStringLiteral("Clear all lines?")) != device::Prompter::Answer::Yes)
            return;
        page_.ClearCells();
        edited(false);
        if (autoSend()) {
            prepareSend();
            sender_.SendCells(false);
        }
    });
    clear->setToolTip(QStringLiteral("Clear al lines"));
    return bar;
}

QWidget* TextPageView::buildSendGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Send"), this);
    QPushButton* selected = PageButton(QStringLiteral("Send selected text"), "GBSelTesto", group);
    QPushButton* notEmpty = PageButton(QStringLiteral("Send not empty lines"), "GBInviaTuttiTesti", group);
    notEmpty->setToolTip(QStringLiteral("Send not empty lines"));
    QPushButton* all = PageButton(QStringLiteral("All"), "GBInviaTutti", group);
    all->setToolTip(QStringLiteral("Send all lines"));
    autoSend_ = new QCheckBox(QStringLiteral("Send  on changing text"), group);
    autoSend_->setObjectName(QStringLiteral("CHAuto"));
    brightness_ = new QSlider(Qt::Horizontal, group);
    brightness_->setObjectName(QStringLiteral("TBLum"));
    brightness_->setRange(1, 3);
    brightness_->setValue(3);
    scrollSpeed_ = new QSlider(Qt::Horizontal, group);
    scrollSpeed_->setObjectName(QStringLiteral("TBScroll"));
    scrollSpeed_->setRange(1, 9);
    // A level or speed goes to the sign as soon as it is chosen: once a drag ends, at once for a
    // key or a click.
    for (QSlider* slider : {brightness_, scrollSpeed_}) {
        connect(slider, &QSlider::valueChanged, this, [this, slider] {
            if (!slider->isSliderDown())
                sendLevel(slider);
        });
        connect(slider, &QSlider::sliderReleased, this, [this, slider] { sendLevel(slider); });
    }
    QPushButton* updateLevel = PageButton(QStringLiteral("Update "), "GBUpdateLux", group);
    updateLevel->setToolTip(QStringLiteral("Send the brightness level again"));
    connect(updateLevel, &QPushButton::clicked, this, [this] { sendLevel(brightness_); });
    QPushButton* clearDisplay = PageButton(QStringLiteral("Clear display"), "GBReset", group);
    clearDisplay->setToolTip(QStringLiteral("Clear what every display shows"));
    connect(clearDisplay, &QPushButton::clicked, this, [this] {
        const widgets::WaitCursor busy;
        DisplayClearer(guard_, clock_, prompter_).Clear(brightness(), page_.scroll().Height);
    });
    sending_ = new QLabel(QStringLiteral("\u27A4 sending"), group);
    sending_->setObjectName(QStringLiteral("ISend"));
    sending_->setStyleSheet(QStringLiteral("color: #008000; font-weight: bold;"));
    sending_->hide();
    connect(selected, &QPushButton::clicked, this, [this] {
        sending_->show();
        sending_->repaint();
        prepareSend();
        sender_.SendSelected(focusedCell());
        sending_->hide();
    });
    connect(notEmpty, &QPushButton::clicked, this, [this] {
        prepareSend();
        sender_.SendCells(true);
    });
    connect(all, &QPushButton::clicked, this, [this] {
        prepareSend();
        sender_.SendCells(false);
    });
    idle_.add({selected, brightness_, scrollSpeed_, updateLevel, clearDisplay});
    idle_.addOnline({notEmpty, all, autoSend_});
    auto* form = new QFormLayout(group);
    form->addRow(selected, sending_);
    form->addRow(notEmpty);
    form->addRow(all);
    form->addRow(autoSend_);
    auto* level = new QHBoxLayout;
    level->addWidget(brightness_, 1);
    level->addWidget(updateLevel);
    form->addRow(QStringLiteral("Brightness"), level);
    form->addRow(QStringLiteral("Scroll speed"), scrollSpeed_);
    form->addRow(clearDisplay);
    return group;
}

CellRef TextPageView::cellOf(int textRow, int column) const
{
    return {column / 2, textRow / 2, (textRow % 2) * 2 + column % 2};
}

bool TextPageView::boxShown(int textRow, int column) const
{
    const CellRef at = cellOf(textRow, column);
    return at.column < layout_.ColumnCount && at.row < layout_.RowCount &&
           (layout_.slot(at.column, at.row).Dim == 1 || at.cell == 0);
}

QLineEdit* TextPageView::box(const CellRef& at) const
{
    return boxes_[2 * at.row + at.cell / 2][2 * at.column + at.cell % 2];
}

void TextPageView::layoutBoxes()
{
    for (int tr = 0; tr < TextRows; ++tr) {
        for (int col = 0; col < BoxColumns; ++col) {
            QLineEdit* b = boxes_[tr][col];
            const CellRef at = cellOf(tr, col);
            const bool shown = boxShown(tr, col);
            b->setVisible(shown);
            if (!shown)
                continue;
            const int x = at.column * (2 * BoxWidth + Gap + DisplayGap) + (col % 2) * (BoxWidth + Gap);
            const int y = at.row * (2 * BoxHeight + Gap + DisplayGap) + (tr % 2) * (BoxHeight + Gap);
            const bool doubleHeight = layout_.slot(at.column, at.row).Dim == 2;
            b->setFont(BoxFont(doubleHeight ? 20 : 11));
            if (doubleHeight)
                b->setGeometry(x, y, 2 * BoxWidth + Gap, 2 * BoxHeight + Gap);
            else
                b->setGeometry(x, y, BoxWidth, BoxHeight);
        }
    }
    scrollPanel_->setRowCount(layout_.RowCount);
}

std::optional<CellRef> TextPageView::focusedCell() const
{
    for (int tr = 0; tr < TextRows; ++tr)
        for (int col = 0; col < BoxColumns; ++col)
            if (boxes_[tr][col]->hasFocus())
                return cellOf(tr, col);
    return std::nullopt;
}

CellRef TextPageView::currentCell() const
{
    return focusedCell().value_or(lastFocused_);
}

void TextPageView::edited(bool sendCurrent)
{
    state_.TextModified = true;
    refresh(0);
    if (!sendCurrent || !autoSend())
        return;
    if (guard_.Busy()) {
        pendingSend_ = currentCell();
        return;
    }
    prepareSend();
    sender_.SendSelected(currentCell());
}

void TextPageView::insertField(int kind)
{
    page_.ToggleField(currentCell(), kind);
    edited(true);
}

void TextPageView::editCounterField(int kind)
{
    TextCell& cell = page_.cell(currentCell());
    bool accepted = false;
    if (kind == FieldKind::Lap) {
        TFrmLap dialog(this);
        accepted = dialog.edit(cell);
    } else if (kind == FieldKind::Radar) {
        TFrmRadar dialog(font_, this);
        accepted = dialog.edit(cell);
    } else {
        TFrmCount dialog(this);
        accepted = dialog.edit(cell, kind);
    }
    if (accepted)
        edited(true);
}

void TextPageView::align(int mode)
{
    const CellRef at = currentCell();
    const int textRow = 2 * at.row + at.cell / 2;
    if (!page_.AlignRow(layout_, textRow, mode)) {
        prompter_.message(QStringLiteral("It's not possible to align text. There is an ODT field."));
        return;
    }
    state_.TextModified = true;
    refresh(0);
    if (autoSend()) {
        for (int col = 0; col < BoxColumns; ++col) {
            if (boxShown(textRow, col)) {
                prepareSend();
                sender_.SendLine(cellOf(textRow, col));
            }
        }
    }
}

void TextPageView::moveFocus(int textRow, int column, int rowStep, int columnStep)
{
    int tr = textRow;
    int col = column;
    for (;;) {
        if (columnStep != 0) {
            col += columnStep;
            if (col >= BoxColumns) {
                col = 0;
                ++tr;
            }
            if (col < 0) {
                col = BoxColumns - 1;
                --tr;
            }
        }
        tr += rowStep;
        if (tr < 0 || tr >= TextRows)
            return; // the move stops at the first or last box
        if (boxShown(tr, col)) {
            boxes_[tr][col]->setFocus();
            return;
        }
        if (rowStep == 0 && columnStep == 0)
            return;
    }
}

bool TextPageView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int tr = 0; tr < TextRows; ++tr)
            for (int col = 0; col < BoxColumns; ++col)
                if (boxes_[tr][col] == watched)
                    lastFocused_ = cellOf(tr, col);
    }
    if (event->type() == QEvent::MouseButtonDblClick && !guard_.Busy()) {
        // A double click on a counter, lap or radar cell opens its dialog again.
        const int kind = page_.cell(currentCell()).Type;
        if (kind == FieldKind::CountUp || kind == FieldKind::CountDown || kind == FieldKind::Lap ||
            kind == FieldKind::Radar) {
            editCounterField(kind);
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    int tr = -1;
    int col = -1;
    for (int r = 0; r < TextRows && tr < 0; ++r)
        for (int c = 0; c < BoxColumns; ++c)
            if (boxes_[r][c] == watched) {
                tr = r;
                col = c;
            }
    if (tr < 0)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QLineEdit* b = boxes_[tr][col];
    TextCell& cell = page_.cell(cellOf(tr, col));
    if (event->type() == QEvent::KeyRelease) {
        const bool editing =
            !key->text().isEmpty() || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
        if (editing)
            edited(true);
        return false;
    }
    const bool removing = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
    if (cell.isField() && (removing || (!key->text().isEmpty() && key->text().at(0).isPrint()))) {
        cell.clear();
        b->clear();
        return true; // the key itself is discarded
    }
    switch (key->key()) {
    case Qt::Key_Down:
        moveFocus(tr, col, 1, 0);
        return true;
    case Qt::Key_Up:
        moveFocus(tr, col, -1, 0);
        return true;
    case Qt::Key_Right:
        if (b->cursorPosition() == b->text().size()) {
            moveFocus(tr, col, 0, 1);
            return true;
        }
        break;
    case Qt::Key_Left:
        if (b->cursorPosition() == 0) {
            moveFocus(tr, col, 0, -1);
            return true;
        }
        break;
    case Qt::Key_Backspace:
        if (b->cursorPosition() == 0 && !b->hasSelectedText()) {
            moveFocus(tr, col, 0, -1);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TextPageView::refresh(int blinkPhase)
{
    for (int tr = 0; tr < TextRows; ++tr) {
        for (int col = 0; col < BoxColumns; ++col) {
            QLineEdit* b = boxes_[tr][col];
            if (!b->isVisible())
                continue;
            const CellRef at = cellOf(tr, col);
            const TextCell& c = page_.cell(at);
            const bool crono = layout_.slot(at.column, at.row).CronoMark[at.cell] > 0;
            const QString shown = crono ? QStringLiteral("DO540") : c.isField() ? fieldSample(c) : c.Text;
            if (b->text() != shown && !(b->hasFocus() && !c.isField()))
                b->setText(shown);
            QString style;
            if (crono)
                style = QStringLiteral("background: #000080; color: white;");
            else if (FieldKind::IsCounter(c.Type))
                style = QStringLiteral("color: #008000; font-weight: bold;");
            else if (c.isField())
                style = QStringLiteral("color: #FF0000; font-weight: bold;");
            if (c.Blink)
                style += blinkPhase < 5 ? QStringLiteral("font-style: italic; text-decoration: underline;")
                                        : QString();
            if (b->styleSheet() != style)
                b->setStyleSheet(style);
        }
    }
    scrollPanel_->refresh();
    counterPanel_->refresh(page_.cell(currentCell()));
}

void TextPageView::setSliders(int brightness, int scrollSpeed, bool autoSend)
{
    // Taken from the settings: nothing is sent.
    const QSignalBlocker quietLevel(brightness_);
    const QSignalBlocker quietSpeed(scrollSpeed_);
    brightness_->setValue(brightness);
    scrollSpeed_->setValue(scrollSpeed);
    autoSend_->setChecked(autoSend);
}

void TextPageView::sendLevel(QSlider* slider)
{
    const widgets::WaitCursor busy;
    LevelSender sender(guard_, prompter_);
    if (slider == scrollSpeed_)
        sender.SendScrollSpeed(scrollSpeed(), brightness(), page_.scroll().Height);
    else
        sender.SendLevel(brightness(), page_.scroll().Height);
}

int TextPageView::brightness() const
{
    return brightness_->value();
}

int TextPageView::scrollSpeed() const
{
    return scrollSpeed_->value();
}

bool TextPageView::autoSend() const
{
    return state_.Online && autoSend_->isChecked();
}

bool TextPageView::confirmLoss()
{
    return !state_.TextModified ||
           prompter_.question(QStringLiteral("All changes will be lost.\r\nContinue?")) ==
               device::Prompter::Answer::Yes;
}

void TextPageView::newFile()
{
    if (!confirmLoss())
        return;
    page_.ClearCells();
    page_.scroll() = ScrollRow{};
    currentFile_.clear();
    state_.TextModified = false;
    refresh(0);
}

bool TextPageView::loadFile(const QString& path)
{
    QByteArray bytes;
    QString error;
    bool replaced = false;
    if (!files::ReadUserFile(path, bytes, error) || !page_.loadFileData(bytes, &replaced)) {
        prompter_.message(error.isEmpty() ? QStringLiteral("%1 is not a text page").arg(path) : error);
        return false;
    }
    if (replaced)
        prompter_.message(
            QStringLiteral("%1 holds characters the sign cannot show; they read as '?'.").arg(path));
    currentFile_ = path;
    state_.TextModified = false;
    editing_->setTitle(QStringLiteral("Text - ") + QFileInfo(path).fileName());
    refresh(0);
    return true;
}

void TextPageView::openFile()
{
    if (!confirmLoss())
        return;
    const QString folder = textFolder ? textFolder() : QString();
    QDir().mkpath(folder);
    const QString path = prompter_.openFileName(folder, TextFilter);
    if (path.isEmpty())
        return;
    boxes_[0][0]->setFocus();
    if (loadFile(path) && autoSend()) {
        prepareSend();
        sender_.SendCells(true);
    }
}

bool TextPageView::saveFile(bool askName)
{
    QString path = currentFile_;
    if (askName || path.isEmpty()) {
        const QString folder = textFolder ? textFolder() : QString();
        QDir().mkpath(folder);
        path = prompter_.saveFileName(folder, TextFilter);
        if (path.isEmpty())
            return false;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".txt");
    }
    if (QString error; !files::WriteUserFile(path, page_.toFileData(layout_), error)) {
        prompter_.message(error);
        return false;
    }
    currentFile_ = path;
    state_.TextModified = false;
    return true;
}

void TextPageView::prepareSend()
{
    sender_.settings = {brightness(), scrollSpeed()};
}

void TextPageView::tick(const widgets::PageState& state)
{
    // The boxes are refreshed only where they are seen; the counters run whatever page shows.
    if (state.current)
        refresh(state.blinkPhase);
    counters_.TickSeconds(clock_.now());
    // A line typed while another operation ran goes now.
    if (pendingSend_ && !state.busy && autoSend()) {
        const CellRef at = *std::exchange(pendingSend_, std::nullopt);
        prepareSend();
        sender_.SendSelected(at);
    }
    if (counters_.AnyRunning() != tmUpDs_.isActive()) {
        if (counters_.AnyRunning())
            tmUpDs_.start();
        else
            tmUpDs_.stop();
    }
}

void TextPageView::applyDeviceState(const widgets::PageState& state)
{
    idle_.apply(state);
    scrollPanel_->setBusy(state.busy);
    counterPanel_->setButtonsEnabled(state.online && !state.busy);
}

void TextPageView::layoutChanged(widgets::LayoutChange change)
{
    if (change == widgets::LayoutChange::Renewed) {
        // "New" starts a new text page too (the window asked about the old one).
        page_.ClearCells();
        page_.scroll() = ScrollRow{};
        currentFile_.clear();
        editing_->setTitle(QStringLiteral("Text"));
        state_.TextModified = false;
    }
    layoutBoxes();
    refresh(0);
}

QString TextPageView::unsavedWork() const
{
    return state_.TextModified ? QStringLiteral("Text") : QString();
}

void TextPageView::entered()
{
    refresh(0);
    if (state_.TextPageVisited)
        return;
    state_.TextPageVisited = true;
    if (!lastTextFile_.isEmpty() && QFileInfo::exists(lastTextFile_))
        loadFile(lastTextFile_);
}

void TextPageView::loadSettings(const config::AppSettings& settings)
{
    setSliders(settings.Brightness, settings.ScrollingSpeed, settings.SendOnChange);
    lastTextFile_ = settings.CurrentTextFile;
}

void TextPageView::saveSettings(config::AppSettings& settings) const
{
    settings.Brightness = brightness();
    settings.ScrollingSpeed = scrollSpeed();
    settings.SendOnChange = autoSend_->isChecked();
    if (!currentFile_.isEmpty())
        settings.CurrentTextFile = currentFile_;
}

QList<widgets::PageMenu> TextPageView::menus()
{
    return {{QStringLiteral("Text"), fileActions_}};
}

} // namespace lumetra::text
