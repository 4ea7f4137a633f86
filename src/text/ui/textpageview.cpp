/*
 * Assembles the Text page from the cell grid, the send panel, the counter panel and the
 * scrolling-row panel, and routes their signals. Edits set state_.TextModified, repaint the boxes
 * and, when auto-send is on, push the affected cells through the send panel. The tool bar toggles
 * fields, opens the counter dialogs, sets blinking, aligns rows and clears cells in page_. The
 * file actions load and save page_ with the user-file helpers and ask before discarding changes.
 * The window drives the page through tick (repaint, counter seconds, pending sends, tenths timer)
 * and applyDeviceState (enabling by busy and online state).
 */
#include "textpageview.h"

#include "appsettings.h"
#include "clock.h"
#include "counterpanel.h"
#include "fielddialogs.h"
#include "prompter.h"
#include "scrollrowpanel.h"
#include "systemlayout.h"
#include "textsendpanel.h"
#include "userfile.h"
#include "windowstate.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace lumetra::text {

namespace {

const QString TextFilter = QStringLiteral("Text File (*.txt)");

} // namespace

// page_ is declared before sender_ and counters_, so it is already constructed when they receive
// it.
TextPageView::TextPageView(const config::SystemLayout& layout, device::WindowState& state,
                           device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
                           const ledfont::LedFont& font, QWidget* parent)
    : WindowPage(parent), layout_(layout), state_(state), clock_(clock), prompter_(prompter), font_(font),
      sender_(guard, clock, layout, page_, state, prompter), counters_(page_, layout)
{
    setObjectName(QStringLiteral("TSTesto"));
    // sendPanel_ is created further down. This callback reads it only when a counter actually
    // sends.
    counters_.send = [this](const CellRef& at) { sendPanel_->sendCounter(at); };
    // The tenths run only while a counter does.
    tmUpDs_.setInterval(20);
    connect(&tmUpDs_, &QTimer::timeout, this, [this] { counters_.tickTenths(clock_.now()); });
    grid_ = new CellBoxGrid(page_, layout_, guard, clock_, this);
    connect(grid_, &CellBoxGrid::sendLineRequested, this,
            [this](const CellRef& at) { sendPanel_->sendLine(at); });
    connect(grid_, &CellBoxGrid::edited, this, [this] { edited(true); });
    // Field requests from the grid go through the same dialog path as the tool bar's counter
    // buttons.
    connect(grid_, &CellBoxGrid::fieldDialogRequested, this, [this](int kind) { editCounterField(kind); });

    hint_ = new QLabel(QStringLiteral("Green font color : controlled by pc      Red : display slave"), this);
    auto* right = new QVBoxLayout;
    // The send panel gets idle_, so its controls are enabled and disabled together with the tool
    // bar's.
    sendPanel_ = new TextSendPanel(sender_, page_, state_, guard, clock_, prompter_, idle_, this);
    sendPanel_->focusedCell = [this] { return focusedCell(); };
    right->addWidget(sendPanel_);
    counterPanel_ = new CounterPanel(counters_, this);
    counterPanel_->currentCell = [this] { return currentCell(); };
    connect(counterPanel_, &CounterPanel::edited, this, [this] { state_.TextModified = true; });
    right->addWidget(counterPanel_);
    right->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(grid_, 1);
    middle->addLayout(right);
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildToolBar());
    column->addLayout(middle, 1);
    column->addWidget(hint_);
    scrollPanel_ = new ScrollRowPanel(page_, this);
    connect(scrollPanel_, &ScrollRowPanel::edited, this, [this] { state_.TextModified = true; });
    connect(scrollPanel_, &ScrollRowPanel::sendRequested, this,
            [this](bool start) { sendPanel_->sendScrollRow(start); });
    // A new height is resent only when auto-send is on and the row is enabled. Otherwise it waits
    // for the next Start.
    connect(scrollPanel_, &ScrollRowPanel::heightChanged, this, [this] {
        if (autoSend() && page_.scroll().Enabled)
            sendPanel_->sendScrollRow(true);
    });
    column->addWidget(scrollPanel_);
    // This runs only now because layoutBoxes also passes the row count to scrollPanel_, which must
    // already exist.
    layoutBoxes();
}

QWidget* TextPageView::buildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("TBTesto"));
    toolBar_ = bar;
    // Registering the whole bar disables all of its buttons while an operation runs.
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
    // Disabling the bar does not disable the QAction objects that the window's menu shows, so each
    // file action is registered on its own.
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
    // Flips Blink on the current cell only, then sends just that cell through edited(true).
    QAction* blink = add(QStringLiteral("Lampeggio"), "Lampeggio", [this] {
        TextCell& c = page_.cell(currentCell());
        c.Blink = !c.Blink;
        edited(true);
    });
    blink->setToolTip(QStringLiteral("Enable/Disable blink property"));
    // Applies to every cell, so it repaints with phase 0 and, under auto-send, sends all cells
    // instead of only the current one.
    const auto blinkAll = [this](bool on) {
        page_.SetBlinkAll(on);
        state_.TextModified = true;
        refresh(0);
        if (autoSend())
            sendPanel_->sendCells(false);
    };
    add(QStringLiteral("Blink all"), "AbilitaBlink", [blinkAll] { blinkAll(true); });
    add(QStringLiteral("No blink"), "DisabilitaBlink", [blinkAll] { blinkAll(false); });
    // Modes 0, 1 and 2 are passed unchanged to AlignRow as left, centre and right.
    add(QStringLiteral("Left"), "AllineaSx", [this] { align(0); });
    add(QStringLiteral("Centre"), "Giustifica", [this] { align(1); });
    add(QStringLiteral("Right"), "AllineaDx", [this] { align(2); });
    QAction* clear = add(QStringLiteral("Clear"), "CancellaTesto", [this] {
        // Any answer other than Yes leaves the cells untouched.
        if (prompter_.question(QStringLiteral("Clear all lines?")) != device::Prompter::Answer::Yes)
            return;
        page_.clearCells();
        // edited(false) skips sending the current cell, because the whole page is sent below.
        edited(false);
        if (autoSend())
            sendPanel_->sendCells(false);
    });
    clear->setToolTip(QStringLiteral("Clear al lines"));
    return bar;
}

QLineEdit* TextPageView::box(const CellRef& at) const
{
    return grid_->box(at);
}

void TextPageView::layoutBoxes()
{
    grid_->layoutBoxes();
    scrollPanel_->setRowCount(layout_.RowCount);
}

std::optional<CellRef> TextPageView::focusedCell() const
{
    return grid_->focusedCell();
}

CellRef TextPageView::currentCell() const
{
    return grid_->currentCell();
}

// Shared by most edits: it marks unsaved work, repaints with blink phase 0 and, when asked, sends
// only the current cell.
void TextPageView::edited(bool sendCurrent)
{
    state_.TextModified = true;
    refresh(0);
    if (sendCurrent)
        sendPanel_->sendChanged(currentCell());
}

void TextPageView::insertField(int kind)
{
    // The same action inserts the field, or removes it if the cell already has it.
    page_.ToggleField(currentCell(), kind);
    edited(true);
}

void TextPageView::editCounterField(int kind)
{
    // Each dialog writes straight into this cell reference. The page is marked edited and the cell
    // sent only when the dialog reports acceptance.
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
    // Worked example: at.row 1 and at.cell 3 give 2 * 1 + 3 / 2 = 3.
    const int textRow = 2 * at.row + at.cell / 2;
    // When AlignRow refuses, nothing is marked modified or sent.
    if (!page_.AlignRow(layout_, textRow, mode)) {
        prompter_.message(QStringLiteral("It's not possible to align text. There is an ODT field."));
        return;
    }
    state_.TextModified = true;
    refresh(0);
    if (autoSend()) {
        // Only the columns whose box is shown on that text row are sent, one line each.
        for (int col = 0; col < BoxColumns; ++col) {
            if (grid_->boxShown(textRow, col))
                sendPanel_->sendLine(CellBoxGrid::cellOf(textRow, col));
        }
    }
}

void TextPageView::refresh(int blinkPhase)
{
    grid_->refresh(blinkPhase);
    scrollPanel_->refresh();
    counterPanel_->refresh(page_.cell(currentCell()));
}

void TextPageView::setSliders(int brightness, int scrollSpeed, bool autoSend)
{
    sendPanel_->setSliders(brightness, scrollSpeed, autoSend);
}

int TextPageView::brightness() const
{
    return sendPanel_->brightness();
}

int TextPageView::scrollSpeed() const
{
    return sendPanel_->scrollSpeed();
}

bool TextPageView::autoSend() const
{
    return sendPanel_->autoSend();
}

// An unmodified page returns true without asking. Otherwise only Yes continues.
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
    // Besides the cells, the scrolling row is reset to a default ScrollRow. The cleared file name
    // makes the next Save ask for a name.
    page_.clearCells();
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
    // When the read fails its error text is shown. When the bytes are not a page, error stays
    // empty and the generic message is used instead.
    if (!files::readUserFile(path, bytes, error) || !page_.loadFileData(bytes, &replaced)) {
        prompter_.message(error.isEmpty() ? QStringLiteral("%1 is not a text page").arg(path) : error);
        return false;
    }
    // Replaced characters still load; the user is only told about them.
    if (replaced)
        prompter_.message(
            QStringLiteral("%1 holds characters the sign cannot show; they read as '?'.").arg(path));
    currentFile_ = path;
    state_.TextModified = false;
    grid_->setTitle(QStringLiteral("Text - ") + QFileInfo(path).fileName());
    refresh(0);
    return true;
}

void TextPageView::openFile()
{
    if (!confirmLoss())
        return;
    // Without a textFolder callback the folder falls back to an empty string.
    const QString folder = textFolder ? textFolder() : QString();
    QDir().mkpath(folder);
    const QString path = prompter_.openFileName(folder, TextFilter);
    if (path.isEmpty())
        return;
    // The focus goes to the first box before loading, so the current cell afterwards is the first
    // one. Under auto-send, a successful load sends every cell.
    grid_->box({0, 0, 0})->setFocus();
    if (loadFile(path) && autoSend())
        sendPanel_->sendCells(true);
}

bool TextPageView::saveFile(bool askName)
{
    QString path = currentFile_;
    // The dialog appears only for Save As or when no file is set yet. An empty answer means
    // cancelled.
    if (askName || path.isEmpty()) {
        const QString folder = textFolder ? textFolder() : QString();
        QDir().mkpath(folder);
        path = prompter_.saveFileName(folder, TextFilter);
        if (path.isEmpty())
            return false;
        // A name without a suffix gets one: "page" becomes "page.txt", while "page.dat" is kept as
        // it is.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".txt");
    }
    // A failed write keeps the old file name and leaves the page marked modified.
    if (QString error; !files::writeUserFile(path, page_.toFileData(layout_), error)) {
        prompter_.message(error);
        return false;
    }
    currentFile_ = path;
    state_.TextModified = false;
    return true;
}

void TextPageView::tick(const widgets::PageState& state)
{
    // The boxes are refreshed only where they are seen; the counters run whatever page shows.
    if (state.current)
        refresh(state.blinkPhase);
    // Seconds advance on every tick, whichever page is on screen.
    counters_.tickSeconds(clock_.now());
    // A line typed while another operation ran goes now.
    sendPanel_->sendPending(state.busy);
    // The timer is touched only when its state differs from the counters'. Calling start() on a
    // running timer would restart its interval on every tick.
    if (counters_.anyRunning() != tmUpDs_.isActive()) {
        if (counters_.anyRunning())
            tmUpDs_.start();
        else
            tmUpDs_.stop();
    }
}

void TextPageView::applyDeviceState(const widgets::PageState& state)
{
    idle_.apply(state);
    scrollPanel_->setBusy(state.busy);
    // The counter buttons need the sign online as well as idle.
    counterPanel_->setButtonsEnabled(state.online && !state.busy);
}

void TextPageView::layoutChanged(widgets::LayoutChange change)
{
    // Only a Renewed layout discards the page. Other changes just re-lay out the boxes.
    if (change == widgets::LayoutChange::Renewed) {
        // "New" starts a new text page too (the window asked about the old one).
        page_.clearCells();
        page_.scroll() = ScrollRow{};
        currentFile_.clear();
        grid_->setTitle(QStringLiteral("Text"));
        state_.TextModified = false;
    }
    layoutBoxes();
    refresh(0);
}

QString TextPageView::unsavedWork() const
{
    // A non-empty name tells the window that this page has unsaved work.
    return state_.TextModified ? QStringLiteral("Text") : QString();
}

// Repaints on every visit. TextPageVisited in the shared state makes the last file load only once,
// without a loss prompt and without sending; a missing file is skipped silently.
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
    // The name is only stored here; the file is loaded on the first visit.
    lastTextFile_ = settings.CurrentTextFile;
}

void TextPageView::saveSettings(config::AppSettings& settings) const
{
    settings.Brightness = brightness();
    settings.ScrollingSpeed = scrollSpeed();
    settings.SendOnChange = sendPanel_->autoSendChecked();
    // A page that was never saved leaves the stored file name unchanged.
    if (!currentFile_.isEmpty())
        settings.CurrentTextFile = currentFile_;
}

QList<widgets::PageMenu> TextPageView::menus()
{
    // Only the four file actions appear in the window's "Text" menu.
    return {{QStringLiteral("Text"), fileActions_}};
}

} // namespace lumetra::text
