#include "do540page.h"

#include "appsettings.h"
#include "clock.h"
#include "namescheck.h"
#include "newaction.h"
#include "operationguard.h"
#include "prompter.h"
#include "sheetlinesender.h"
#include "systemlayout.h"
#include "tfrmfile.h"
#include "waitcursor.h"
#include "xlswriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra::timing {

namespace {

const QString NoDisplayWarning =
    QStringLiteral("! No display selected for DO540 property (Click a display if you want select a display)");
const QString CommunicationError = QStringLiteral("Communication error");
const QString XlsFilter = QStringLiteral("File xls (*.xls)");
// The characters a question lists at most; the rest are counted.
constexpr int ShownLines = 10;

// The look of a result cell: unused, the display that shows the result, or covered by it.
const QString UnusedStyle =
    QStringLiteral("QPushButton { background: #1c1c1c; color: #707070; border: 1px solid #3a3a3a; }");
const QString ChosenStyle = QStringLiteral(
    "QPushButton { background: #000080; color: #ffd040; border: 1px solid #8080ff; font-weight: bold; }");
const QString CoveredStyle =
    QStringLiteral("QPushButton { background: #2c3c8c; color: #c0c8ff; border: 1px solid #5060b0; }");

QPushButton* Button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* Label(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

Do540Page::Do540Page(config::SystemLayout& layout, device::OperationGuard& guard, device::Clock& clock,
                     device::Prompter& prompter, const graphics::LedFont& font, QWidget* parent)
    : WindowPage(parent), layout_(layout), guard_(guard), clock_(clock), prompter_(prompter), font_(font),
      choice_(layout), sender_(guard, prompter), sync_(guard, clock, font)
{
    setObjectName(QStringLiteral("TSCP540"));
    runDialog = [](TFrmFile& dialog) { dialog.exec(); };
    sync_.settings = [this] { return settings_; };
    sync_.statusChanged = [this](NamesSync::Status status) { showSync(status); };
    sync_.built = [this](const NamesBuild& build) { syncUnshowable_ = build.unshowable.size(); };

    auto* hint = new QLabel(
        QStringLiteral("Set the serial output of the DO540 to \"RS232 / TAGHeuer HL960 / 990 - RS232\"."),
        this);
    hint->setWordWrap(true);
    warning_ = Label("GLWarning", this);
    warning_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
    warning_->setWordWrap(true);

    auto* columns = new QHBoxLayout;
    columns->addWidget(buildCells());
    columns->addWidget(buildNames(), 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(hint);
    all->addLayout(columns);
    all->addWidget(warning_);
    all->addStretch(1);

    QAction* xls = widgets::NewAction(this, QStringLiteral("Read from Xls"), "Xls");
    xls->setToolTip(QStringLiteral("Send the spreadsheet's rows to the text lines"));
    connect(xls, &QAction::triggered, this, &Do540Page::XlsExecute);
    QAction* setupAction = widgets::NewAction(this, QStringLiteral("Names file setup"), "NamesSetup");
    connect(setupAction, &QAction::triggered, this, [this] {
        emit showRequested();
        GBSetupClick();
    });
    actions_ = {setupAction, xls};
    idle_.add({setupAction, xls, read1_, send1_, setup_, load_, readNames_, syncBox_, unit_, height_});
    for (QPushButton* cell : cells_)
        idle_.add({cell});
    widgets::DeclareWhileBusy(save_, widgets::WhileBusy::Disabled); // and while there is nothing to save
    showCells();
    showHeightChoices();
    showNames();
}

Do540Page::~Do540Page() = default;

QWidget* Do540Page::buildCells()
{
    auto* box = new QGroupBox(QStringLiteral("Display of the timing result"), this);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    for (int tag = 0; tag < CronoChoice::CellCount; ++tag) {
        const int row = tag / CronoChoice::CellColumns;
        const int column = tag % CronoChoice::CellColumns;
        auto* cell = new QPushButton(box);
        // "CR" and the cell's row and column digits, the row left out on the first row: CR0 .. CR95.
        cell->setObjectName(QStringLiteral("CR%1").arg(row * 10 + column));
        cell->setProperty("Tag", tag);
        cell->setFixedSize(64, 24);
        cell->setFocusPolicy(Qt::NoFocus);
        connect(cell, &QPushButton::clicked, this, [this, tag] { CR0Click(tag); });
        cells_[static_cast<size_t>(tag)] = cell;
        // A gap between displays: every second row and column leaves a little room.
        grid->addWidget(cell, row + row / 2, column + column / 2);
    }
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
    connect(unit_, &QComboBox::activated, this, &Do540Page::CBMisuraChange);
    connect(height_, &QComboBox::activated, this, &Do540Page::CBHClick);
    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("Unit"), box));
    choices->addWidget(unit_);
    choices->addSpacing(12);
    choices->addWidget(new QLabel(QStringLiteral("Height"), box));
    choices->addWidget(height_);
    choices->addStretch(1);

    read1_ = Button(QStringLiteral("Read"), "GBRead1", box);
    send1_ = Button(QStringLiteral("Send"), "GBSend1", box);
    read1_->setToolTip(QStringLiteral("Read the configuration of the graphic display"));
    send1_->setToolTip(QStringLiteral("Send the configuration to the graphic display"));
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

QWidget* Do540Page::buildNames()
{
    auto* box = new QGroupBox(QStringLiteral("Names file"), this);
    setup_ = Button(QStringLiteral("Setup"), "GBSetup", box);
    setup_->setToolTip(QStringLiteral("Choose the spreadsheet and how its columns are read"));
    load_ = Button(QStringLiteral("Load"), "GBInviaFile", box);
    load_->setToolTip(QStringLiteral("Store the names file in the graphic display"));
    readNames_ = Button(QStringLiteral("Read names file"), "GBLeggiFile", box);
    save_ = Button(QStringLiteral("Save"), "GBSalvaFile", box);
    save_->setToolTip(QStringLiteral("Save the names list as a spreadsheet"));
    syncBox_ = new QCheckBox(QStringLiteral("File syncronization"), box);
    syncBox_->setObjectName(QStringLiteral("CHSincro"));
    syncBox_->setToolTip(QStringLiteral("Send the names again whenever the spreadsheet changes"));
    syncLabel_ = Label("GLSinc", box);
    readLabel_ = Label("GLRead", box);
    info1_ = Label("GLInfo1", box);
    storedLabel_ = Label("GLStored", box);
    namesLabel_ = Label("GLNames", box);
    namesLabel_->setWordWrap(true);
    connect(setup_, &QPushButton::clicked, this, &Do540Page::GBSetupClick);
    connect(load_, &QPushButton::clicked, this, &Do540Page::GBInviaFileClick);
    connect(readNames_, &QPushButton::clicked, this, &Do540Page::GBLeggiFileClick);
    connect(save_, &QPushButton::clicked, this, &Do540Page::GBSalvaFileClick);
    connect(syncBox_, &QCheckBox::clicked, this, &Do540Page::CHSincroClick);

    auto* buttons = new QGridLayout;
    buttons->addWidget(setup_, 0, 0);
    buttons->addWidget(load_, 0, 1);
    buttons->addWidget(readNames_, 1, 0);
    buttons->addWidget(save_, 1, 1);
    auto* stored = new QGridLayout;
    stored->addWidget(new QLabel(QStringLiteral("In the display:"), box), 0, 0);
    stored->addWidget(readLabel_, 0, 1);
    stored->addWidget(info1_, 1, 1);
    stored->addWidget(storedLabel_, 2, 1);
    stored->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(namesLabel_);
    layout->addLayout(buttons);
    layout->addLayout(stored);
    layout->addSpacing(8);
    layout->addWidget(syncBox_);
    layout->addWidget(syncLabel_);
    layout->addStretch(1);
    return box;
}

void Do540Page::showCells()
{
    static const QStringList Units{QStringLiteral("Time"), QStringLiteral("Km/h"), QStringLiteral("MPH"),
                                   QStringLiteral("m/s")};
    for (int tag = 0; tag < CronoChoice::CellCount; ++tag) {
        const CronoChoice::Cell at = CronoChoice::CellOfTag(tag);
        QPushButton* cell = cells_[static_cast<size_t>(tag)];
        const bool inLayout = at.a < layout_.ColumnCount && at.b < layout_.RowCount;
        cell->setVisible(inLayout);
        const int mark = layout_.slot(at.a, at.b).CronoMark[static_cast<size_t>(at.k)];
        if (mark == CronoChoice::Chosen) {
            cell->setStyleSheet(ChosenStyle);
            cell->setText(QStringLiteral(" Crono"));
            cell->setToolTip(QStringLiteral("Shows the result (%1) at height %2")
                                 .arg(Units.value(layout_.CronoMode))
                                 .arg(choice_.Height()));
        } else {
            cell->setStyleSheet(mark == CronoChoice::Unused ? UnusedStyle : CoveredStyle);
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

void Do540Page::showHeightChoices()
{
    const int items = layout_.DoubleCronoHeightAllowed() ? 2 : 1;
    if (height_->count() != items) {
        height_->clear();
        for (int h = 1; h <= items; ++h)
            height_->addItem(QString::number(h));
    }
    if (choice_.Height() - 1 < height_->count())
        height_->setCurrentIndex(choice_.Height() - 1);
    if (layout_.CronoMode >= 0 && layout_.CronoMode < unit_->count())
        unit_->setCurrentIndex(layout_.CronoMode);
}

void Do540Page::CR0Click(int tag)
{
    if (guard_.Busy() || !choice_.Click(tag))
        return;
    showCells();
    emit edited();
}

void Do540Page::CBMisuraChange(int index)
{
    if (index < 0 || index == layout_.CronoMode)
        return;
    layout_.CronoMode = index;
    showCells();
    emit edited();
}

void Do540Page::CBHClick(int index)
{
    if (index < 0)
        return;
    choice_.SetHeight(index + 1);
    showCells();
    emit edited();
}

Do540Page::SetupResult Do540Page::showSetup()
{
    TFrmFile dialog(prompter_, font_, this);
    dialog.setSettings(settings_);
    runDialog(dialog);
    // Cancel goes back to the settings kept before; Save and Load keep the new ones.
    settings_ = dialog.keptSettings();
    names_ = NamesBuild::FromSettings(settings_, font_);
    showNames();
    if (dialog.result() != QDialog::Accepted)
        return SetupResult::Cancelled;
    return dialog.loaded() ? SetupResult::Loaded : SetupResult::Saved;
}

bool Do540Page::GBSetupClick()
{
    const SetupResult result = showSetup();
    // The dialog's own "Load" sends as the page's does.
    if (result == SetupResult::Loaded)
        loadNames();
    // New columns or alignment make other names of the same spreadsheet: the synchronisation sends
    // them at its next step.
    if (result == SetupResult::Saved && sync_.enabled())
        sync_.resend();
    return result != SetupResult::Cancelled;
}

bool Do540Page::namesToSend()
{
    names_ = NamesBuild::FromSettings(settings_, font_);
    showNames();
    if (!names_.read || names_.image.isEmpty()) {
        prompter_.message(QStringLiteral("Error loading file"));
        return false;
    }
    if (names_.unshowable.isEmpty())
        return true;
    return prompter_.question(QStringLiteral("The display cannot show these characters:\r\n") +
                              FirstLines(names_.unshowable, ShownLines).join(QStringLiteral("\r\n")) +
                              QStringLiteral("\r\nSend the names anyway?")) == device::Prompter::Answer::Yes;
}

void Do540Page::GBInviaFileClick()
{
    if (guard_.Busy() || showSetup() == SetupResult::Cancelled)
        return;
    loadNames();
}

void Do540Page::loadNames()
{
    if (guard_.Busy() || !namesToSend())
        return;
    // Stored as a file in the display's bank, and given to the timing display, which shows the names
    // it holds in its own memory: so that what the page says of the display is what it shows.
    if (!sender_.LoadNamesFile(names_.image, settings_.sheetFile) || !sender_.SendNamesFile(names_.image)) {
        if (sender_.failure() == NamesSender::Failure::Reply)
            prompter_.message(CommunicationError);
        return;
    }
    GBLeggiFileClick();
}

void Do540Page::GBLeggiFileClick()
{
    StoredNamesFile stored;
    if (!sender_.ReadNamesFile(stored)) {
        if (sender_.failure() == NamesSender::Failure::Reply)
            prompter_.message(CommunicationError);
        return;
    }
    readLabel_->setText(stored.fileName.isEmpty() ? QStringLiteral("no names file") : stored.fileName);
    info1_->setText(stored.info);
    if (stored.fileName.isEmpty()) {
        storedLabel_->clear();
        return;
    }
    const QString competitors =
        QStringLiteral("%1 competitors").arg(NamesList::FromImage(stored.image).size());
    if (stored.fileName != NamesProgramName(settings_.sheetFile))
        storedLabel_->setText(competitors + QStringLiteral(", not from the chosen spreadsheet"));
    else if (stored.image != names_.image)
        storedLabel_->setText(competitors + QStringLiteral(", not the same as the spreadsheet now"));
    else
        storedLabel_->setText(competitors + QStringLiteral(", the same as the spreadsheet"));
}

void Do540Page::GBSalvaFileClick()
{
    if (names_.entries.isEmpty())
        return;
    QString path = prompter_.saveFileName(QFileInfo(saveFile_).absolutePath(), XlsFilter);
    if (path.isEmpty())
        return;
    path = QFileInfo(path).path() + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral(".xls");
    const bool exists = QFileInfo::exists(path);
    if (exists &&
        prompter_.question(QStringLiteral("Save in the existing file?")) != device::Prompter::Answer::Yes)
        return;
    XlsWriter writer;
    if (!writer.write(path, NamesList::ToSheet(names_.entries))) {
        // The reason (a full disk, a FIFO standing at the path) follows the operator's words.
        prompter_.message(exists ? QStringLiteral("It's not possible to write in the exisiting file\r\n") +
                                       writer.error()
                                 : writer.error());
        return;
    }
    saveFile_ = path;
}

void Do540Page::CHSincroClick(bool on)
{
    sync_.CHSincroClick(on);
    syncBox_->setChecked(on);
}

void Do540Page::XlsExecute()
{
    if (guard_.Busy())
        return;
    if (!QFileInfo(settings_.sheetFile).isFile()) {
        prompter_.message(QStringLiteral("Check the file"));
        return;
    }
    names_ = NamesBuild::FromSettings(settings_, font_);
    showNames();
    SheetLineSender(guard_, prompter_).XlsExecute(names_.entries, brightness());
}

void Do540Page::showSync(NamesSync::Status status)
{
    QString text = NamesSync::StatusText(status);
    if (status == NamesSync::Status::Sent && syncUnshowable_ > 0)
        text += QStringLiteral(" (") + UnshowableCount(syncUnshowable_) + u')';
    syncLabel_->setText(text);
    // Navy when sent, red when it failed.
    const bool failed = status == NamesSync::Status::Failed || status == NamesSync::Status::Unreadable;
    syncLabel_->setStyleSheet(failed ? QStringLiteral("color: #ff0000") : QStringLiteral("color: #000080"));
}

void Do540Page::showNames()
{
    if (settings_.sheetFile.isEmpty()) {
        namesLabel_->setText(QStringLiteral("No spreadsheet chosen: \"Setup\" chooses one."));
        return;
    }
    const QString file = QFileInfo(settings_.sheetFile).fileName();
    if (!names_.read) {
        namesLabel_->setText(names_.error);
        return;
    }
    QString text = file + QStringLiteral(": %1 competitors").arg(names_.entries.size());
    if (!names_.unshowable.isEmpty())
        text += QStringLiteral(", ") + UnshowableCount(names_.unshowable.size());
    // The name "Load" stores the names under, when the bank cannot hold the spreadsheet's own.
    if (const QString note = NamesProgramNameNote(settings_.sheetFile); !note.isEmpty())
        text += u'\n' + note;
    namesLabel_->setText(text);
}

void Do540Page::tick(const widgets::PageState& state)
{
    if (!state.busy && choice_.Normalise())
        showCells();
    showHeightChoices();
    if (state.current) {
        warning_->setText(layout_.HasCronoDisplay() ? QString() : NoDisplayWarning);
        save_->setEnabled(!names_.entries.isEmpty() && !state.busy);
    }
    // The names file's synchronisation is a step of the one-second timer.
    const qint64 now = clock_.now();
    if (now - lastSecond_ < NamesSync::TickMs)
        return;
    lastSecond_ = now;
    if (syncBox_->isChecked() != sync_.enabled())
        syncBox_->setChecked(sync_.enabled());
    sync_.Step();
}

void Do540Page::applyDeviceState(const widgets::PageState& state)
{
    idle_.apply(state);
    save_->setEnabled(!names_.entries.isEmpty() && !state.busy);
}

void Do540Page::left()
{
    // The synchronisation belongs to this page: another page shown ends it, and says so.
    if (sync_.enabled()) {
        CHSincroClick(false);
        prompter_.notice(
            QStringLiteral("File syncronization stopped: it runs while the DO540 conf. page is shown."));
    }
}

void Do540Page::signChanged()
{
    for (QLabel* label : {readLabel_, info1_, storedLabel_})
        label->clear();
}

void Do540Page::layoutChanged(widgets::LayoutChange)
{
    choice_.Normalise();
    showCells();
    showHeightChoices();
}

void Do540Page::loadSettings(const config::AppSettings& settings)
{
    settings_ = NamesSettings::FromApp(settings);
    saveFile_ = settings.NamesSaveFile;
    names_ = settings_.sheetFile.isEmpty() ? NamesBuild{} : NamesBuild::FromSettings(settings_, font_);
    showNames();
}

void Do540Page::saveSettings(config::AppSettings& settings) const
{
    settings_.toApp(settings);
    settings.NamesSaveFile = saveFile_;
}

QList<widgets::PageMenu> Do540Page::menus()
{
    return {{QStringLiteral("Timing"), actions_}};
}

} // namespace lumetra::timing
