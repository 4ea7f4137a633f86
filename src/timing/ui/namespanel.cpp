/*
 * Keeps the chosen spreadsheet's settings and the names built from them (names_), and uses them
 * three ways. It stores the names file in the graphic display through NamesSender and reads it
 * back, saves the names as an .xls file, and resends them through NamesSync on the one-second step
 * that tick runs. Apart from loadSettings, only the setup dialog changes the settings. names_ is
 * rebuilt before each send here, so a send carries the spreadsheet as it is at that moment. Labels
 * report the spreadsheet, the display's stored file and the synchronisation.
 */
#include "namespanel.h"

#include "appsettings.h"
#include "clock.h"
#include "namescheck.h"
#include "operationguard.h"
#include "prompter.h"
#include "sheetlinesender.h"
#include "tfrmfile.h"
#include "whilebusy.h"
#include "windowpage.h"
#include "xlswriter.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra::timing {

namespace {

// Shown only when the sender's failure is of kind Reply; other failures get no message here.
const QString CommunicationError = QStringLiteral("Communication error");
const QString XlsFilter = QStringLiteral("File xls (*.xls)");
// The characters a question lists at most; the rest are counted.
constexpr int ShownLines = 10;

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

// The sync callbacks read settings_ at each call, so settings changed by Setup or loadSettings
// reach its next step. built keeps the size of the last synchronised build's unshowable list for
// showSync.
NamesPanel::NamesPanel(device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
                       const ledfont::LedFont& font, QWidget* parent)
    : QGroupBox(QStringLiteral("Names file"), parent), guard_(guard), clock_(clock), prompter_(prompter),
      font_(font), sender_(guard, prompter), sync_(guard, clock, font)
{
    runDialog = [](TFrmFile& dialog) { dialog.exec(); };
    sync_.settings = [this] { return settings_; };
    sync_.statusChanged = [this](NamesSync::Status status) { showSync(status); };
    sync_.built = [this](const NamesBuild& build) { syncUnshowable_ = build.unshowable.size(); };

    setup_ = createButton(QStringLiteral("Setup"), "GBSetup", this);
    setup_->setToolTip(QStringLiteral("Choose the spreadsheet and how its columns are read"));
    load_ = createButton(QStringLiteral("Load"), "GBInviaFile", this);
    load_->setToolTip(QStringLiteral("Store the names file in the graphic display"));
    readNames_ = createButton(QStringLiteral("Read names file"), "GBLeggiFile", this);
    save_ = createButton(QStringLiteral("Save"), "GBSalvaFile", this);
    save_->setToolTip(QStringLiteral("Save the names list as a spreadsheet"));
    syncBox_ = new QCheckBox(QStringLiteral("File syncronization"), this);
    syncBox_->setObjectName(QStringLiteral("CHSincro"));
    syncBox_->setToolTip(QStringLiteral("Send the names again whenever the spreadsheet changes"));
    syncLabel_ = createLabel("GLSinc", this);
    readLabel_ = createLabel("GLRead", this);
    info1_ = createLabel("GLInfo1", this);
    storedLabel_ = createLabel("GLStored", this);
    namesLabel_ = createLabel("GLNames", this);
    namesLabel_->setWordWrap(true);
    connect(setup_, &QPushButton::clicked, this, &NamesPanel::GBSetupClick);
    connect(load_, &QPushButton::clicked, this, &NamesPanel::GBInviaFileClick);
    connect(readNames_, &QPushButton::clicked, this, &NamesPanel::GBLeggiFileClick);
    connect(save_, &QPushButton::clicked, this, &NamesPanel::GBSalvaFileClick);
    connect(syncBox_, &QCheckBox::clicked, this, &NamesPanel::CHSincroClick);

    auto* buttons = new QGridLayout;
    buttons->addWidget(setup_, 0, 0);
    buttons->addWidget(load_, 0, 1);
    buttons->addWidget(readNames_, 1, 0);
    buttons->addWidget(save_, 1, 1);
    auto* stored = new QGridLayout;
    stored->addWidget(new QLabel(QStringLiteral("In the display:"), this), 0, 0);
    stored->addWidget(readLabel_, 0, 1);
    stored->addWidget(info1_, 1, 1);
    stored->addWidget(storedLabel_, 2, 1);
    stored->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(namesLabel_);
    layout->addLayout(buttons);
    layout->addLayout(stored);
    layout->addSpacing(8);
    layout->addWidget(syncBox_);
    layout->addWidget(syncLabel_);
    layout->addStretch(1);

    widgets::declareWhileBusy(save_, widgets::WhileBusy::Disabled); // and while there is nothing to save
    showNames();
}

void NamesPanel::addIdleControls(widgets::IdleControls& idle)
{
    idle.add({setup_, load_, readNames_, syncBox_});
}

// settings_ and names_ are replaced after every run of the dialog, cancelled or not, so the label
// shows the settings in force. An accepted dialog reports Loaded after its own Load, and Saved
// otherwise.
NamesPanel::SetupResult NamesPanel::showSetup()
{
    TFrmFile dialog(prompter_, font_, this);
    dialog.setSettings(settings_);
    runDialog(dialog);
    // Cancel goes back to the settings kept before; Save and Load keep the new ones.
    settings_ = dialog.keptSettings();
    names_ = NamesBuild::fromSettings(settings_, font_);
    showNames();
    if (dialog.result() != QDialog::Accepted)
        return SetupResult::Cancelled;
    return dialog.loaded() ? SetupResult::Loaded : SetupResult::Saved;
}

bool NamesPanel::GBSetupClick()
{
    const SetupResult result = showSetup();
    // The dialog's own "Load" sends as the panel's does.
    if (result == SetupResult::Loaded)
        loadNames();
    // New columns or alignment make other names of the same spreadsheet: the synchronisation sends
    // them at its next step.
    if (result == SetupResult::Saved && sync_.enabled())
        sync_.resend();
    return result != SetupResult::Cancelled;
}

// A failed read or an empty image stops with a message. Names with unshowable characters are sent
// only when the answer is Yes.
bool NamesPanel::namesToSend()
{
    names_ = NamesBuild::fromSettings(settings_, font_);
    showNames();
    if (!names_.read || names_.image.isEmpty()) {
        prompter_.message(QStringLiteral("Error loading file"));
        return false;
    }
    if (names_.unshowable.isEmpty())
        return true;
    return prompter_.question(QStringLiteral("The display cannot show these characters:\r\n") +
                              firstLines(names_.unshowable, ShownLines).join(QStringLiteral("\r\n")) +
                              QStringLiteral("\r\nSend the names anyway?")) == device::Prompter::Answer::Yes;
}

// Load opens the setup dialog first and sends unless the dialog was cancelled.
void NamesPanel::GBInviaFileClick()
{
    if (guard_.Busy() || showSetup() == SetupResult::Cancelled)
        return;
    loadNames();
}

void NamesPanel::loadNames()
{
    // Busy is checked again because GBSetupClick reaches here without a check of its own.
    if (guard_.Busy() || !namesToSend())
        return;
    // Stored as a file in the display's bank, and given to the timing display, which shows the names
    // it holds in its own memory: so that what the panel says of the display is what it shows.
    if (!sender_.loadNamesFile(names_.image, settings_.sheetFile) || !sender_.SendNamesFile(names_.image)) {
        // If storing fails, handing the names to the timing display is never tried; only Reply
        // failures get a message.
        if (sender_.failure() == NamesSender::Failure::Reply)
            prompter_.message(CommunicationError);
        return;
    }
    // Reading back refreshes the "In the display" labels with what was just stored.
    GBLeggiFileClick();
}

void NamesPanel::GBLeggiFileClick()
{
    StoredNamesFile stored;
    if (!sender_.readNamesFile(stored)) {
        if (sender_.failure() == NamesSender::Failure::Reply)
            prompter_.message(CommunicationError);
        return;
    }
    // An empty fileName means the display holds no names file; the count and comparison line is
    // then cleared.
    readLabel_->setText(stored.fileName.isEmpty() ? QStringLiteral("no names file") : stored.fileName);
    info1_->setText(stored.info);
    if (stored.fileName.isEmpty()) {
        storedLabel_->clear();
        return;
    }
    // The count comes from the display's own image, not from names_.
    const QString competitors =
        QStringLiteral("%1 competitors").arg(NamesList::fromImage(stored.image).size());
    // The file name is compared first, so an image from another spreadsheet is reported as not
    // from the chosen one even when its bytes match names_.image.
    if (stored.fileName != namesProgramName(settings_.sheetFile))
        storedLabel_->setText(competitors + QStringLiteral(", not from the chosen spreadsheet"));
    else if (stored.image != names_.image)
        storedLabel_->setText(competitors + QStringLiteral(", not the same as the spreadsheet now"));
    else
        storedLabel_->setText(competitors + QStringLiteral(", the same as the spreadsheet"));
}

void NamesPanel::GBSalvaFileClick()
{
    // Nothing is saved when the list is empty; the dialog opens in the folder of the last saved
    // file.
    if (names_.entries.isEmpty())
        return;
    QString path = prompter_.saveFileName(QFileInfo(saveFile_).absolutePath(), XlsFilter);
    if (path.isEmpty())
        return;
    // The extension is forced to .xls: "heat.final.csv" becomes "heat.final.xls", and "names"
    // becomes "names.xls".
    path = QFileInfo(path).path() + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral(".xls");
    // The overwrite question comes after the rename, so it asks about the file that is really
    // written.
    const bool exists = QFileInfo::exists(path);
    if (exists &&
        prompter_.question(QStringLiteral("Save in the existing file?")) != device::Prompter::Answer::Yes)
        return;
    XlsWriter writer;
    if (!writer.write(path, NamesList::toSheet(names_.entries))) {
        // The reason (a full disk, a FIFO standing at the path) follows the operator's words.
        prompter_.message(exists ? QStringLiteral("It's not possible to write in the exisiting file\r\n") +
                                       writer.error()
                                 : writer.error());
        return;
    }
    // The path is kept only after a successful write, and saveSettings stores it.
    saveFile_ = path;
}

void NamesPanel::CHSincroClick(bool on)
{
    // The box takes the value asked for; tick later brings it into line with sync_ if the two
    // differ.
    sync_.CHSincroClick(on);
    syncBox_->setChecked(on);
}

void NamesPanel::XlsExecute()
{
    if (guard_.Busy())
        return;
    // A regular file must stand at the chosen path. The entries go to the text lines at the
    // brightness asked for now, and the count sent is not used.
    if (!QFileInfo(settings_.sheetFile).isFile()) {
        prompter_.message(QStringLiteral("Check the file"));
        return;
    }
    names_ = NamesBuild::fromSettings(settings_, font_);
    showNames();
    SheetLineSender(guard_, prompter_).XlsExecute(names_.entries, brightness());
}

void NamesPanel::showSync(NamesSync::Status status)
{
    QString text = NamesSync::statusText(status);
    // The unshowable count is added only to a Sent status.
    if (status == NamesSync::Status::Sent && syncUnshowable_ > 0)
        text += QStringLiteral(" (") + unshowableCount(syncUnshowable_) + u')';
    syncLabel_->setText(text);
    // Navy when sent, red when it failed.
    const bool failed = status == NamesSync::Status::Failed || status == NamesSync::Status::Unreadable;
    syncLabel_->setStyleSheet(failed ? QStringLiteral("color: #ff0000") : QStringLiteral("color: #000080"));
}

void NamesPanel::showNames()
{
    // There are three cases: no spreadsheet chosen, a spreadsheet that could not be read (its
    // error is shown), or the competitor count with any unshowable count and program-name note.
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
        text += QStringLiteral(", ") + unshowableCount(names_.unshowable.size());
    // The name "Load" stores the names under, when the bank cannot hold the spreadsheet's own.
    if (const QString note = namesProgramNameNote(settings_.sheetFile); !note.isEmpty())
        text += u'\n' + note;
    namesLabel_->setText(text);
}

void NamesPanel::tick(const widgets::PageState& state)
{
    // Save is enabled here only while the page is current; applyDeviceState does the same without
    // that condition.
    if (state.current)
        save_->setEnabled(!names_.entries.isEmpty() && !state.busy);
    // The names file's synchronisation is a step of the one-second timer.
    const qint64 now = clock_.now();
    // lastSecond_ takes the tick's time instead of adding TickMs, so a late tick moves the next
    // step later. Because it starts at 0, the first step comes on the first tick at least TickMs
    // past the clock's zero.
    if (now - lastSecond_ < NamesSync::TickMs)
        return;
    lastSecond_ = now;
    // The box is brought into line with sync_ before each step.
    if (syncBox_->isChecked() != sync_.enabled())
        syncBox_->setChecked(sync_.enabled());
    sync_.Step();
}

void NamesPanel::applyDeviceState(const widgets::PageState& state)
{
    save_->setEnabled(!names_.entries.isEmpty() && !state.busy);
}

void NamesPanel::left()
{
    // The synchronisation belongs to the page: another page shown ends it, and says so.
    if (sync_.enabled()) {
        CHSincroClick(false);
        prompter_.notice(
            QStringLiteral("File syncronization stopped: it runs while the DO540 conf. page is shown."));
    }
}

void NamesPanel::signChanged()
{
    // Only the read-back labels are cleared; the spreadsheet label stays.
    for (QLabel* label : {readLabel_, info1_, storedLabel_})
        label->clear();
}

void NamesPanel::loadSettings(const config::AppSettings& settings)
{
    settings_ = NamesSettings::fromApp(settings);
    saveFile_ = settings.NamesSaveFile;
    // With no spreadsheet chosen, nothing is read and names_ stays empty, which keeps Save
    // disabled.
    names_ = settings_.sheetFile.isEmpty() ? NamesBuild{} : NamesBuild::fromSettings(settings_, font_);
    showNames();
}

void NamesPanel::saveSettings(config::AppSettings& settings) const
{
    settings_.toApp(settings);
    settings.NamesSaveFile = saveFile_;
}

} // namespace lumetra::timing
