#include "programspage.h"

#include "displayclearer.h"
#include "operationguard.h"
#include "programfile.h"
#include "programimage.h"
#include "programpaths.h"
#include "prompter.h"
#include "stepgrid.h"
#include "steppreview.h"
#include "stepshow.h"
#include "systemlayout.h"
#include "tfrmselect.h"
#include "tgrafici.h"
#include "uniquename.h"
#include "userfile.h"
#include "waitcursor.h"
#include "windowstate.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumetra::programs {

namespace {

const QString StepFilter = QStringLiteral("Text File (*.txt)|Bmp File (*.bmp)|All file (*.txt;*.bmp)");
const QString Missing = QStringLiteral("!   some files don't exist");
using Answer = device::Prompter::Answer;

QString WithProgramExtension(const QString& name)
{
    const QFileInfo file(name);
    const QString base = file.suffix().isEmpty() ? name : file.completeBaseName();
    return base + QLatin1String(ProgramFile::Extension);
}

// The warning above the steps: first a step that names a path, which the build refuses (a
// program from another computer), else files that are missing.
QString StepsWarning(const QList<StepRow>& rows, bool allThere)
{
    for (int row = 0; row < rows.size(); ++row)
        if (ProgramFile::NamesPage(rows[row].File) && !graphics::IsBareFileName(rows[row].File))
            return QStringLiteral("!   step %1 (%2) names a path, not a file of the images folder: the "
                                  "program is not built")
                .arg(row + 1)
                .arg(rows[row].File);
    return allThere ? QString() : Missing;
}

} // namespace

ProgramsPage::ProgramsPage(const config::SystemLayout& layout, device::WindowState& state,
                           device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
                           graphics::TGrafici& grafici, ProgramPaths& programs, QWidget* parent)
    : WindowPage(parent), layout_(layout), state_(state), guard_(guard), clock_(clock), prompter_(prompter),
      grafici_(grafici), programs_(programs), list_(new QTableWidget(0, 1, this)), grid_(new StepGrid(this)),
      preview_(new StepPreview(layout, grafici, this)), warning_(new QLabel(this)), status_(new QLabel(this))
{
    setObjectName(QStringLiteral("TSProgrammi"));
    chooseFiles = [this](const QString& title, const QString& folder) {
        widgets::TFrmSelect dialog(prompter_, this);
        dialog.Title = title;
        dialog.Folder = folder;
        dialog.Filter = StepFilter;
        dialog.FilterIndex = 2;
        dialog.MultiSelect = true;
        dialog.exec();
        return dialog.Result ? dialog.Files : QStringList();
    };

    list_->setObjectName(QStringLiteral("SGProgrammi"));
    list_->setHorizontalHeaderLabels({QStringLiteral("Programs")});
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->verticalHeader()->hide();
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setFixedWidth(180);
    list_->installEventFilter(this);
    connect(list_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous) { rowChosen(row, previous); });

    warning_->setObjectName(QStringLiteral("GLWarning"));
    warning_->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold"));
    status_->setObjectName(QStringLiteral("GLStatus"));
    connect(grid_, &StepGrid::changed, this, [this] {
        setModified(true);
        playedRow_ = -1;
        BuildProgramLines();
    });
    connect(grid_, &StepGrid::fileClicked, this, [this](int row) { ShowStepPreview(grid_->pathAt(row)); });
    connect(grid_, &StepGrid::playClicked, this, &ProgramsPage::PlayFileClick);

    auto* group = new QGroupBox(QStringLiteral("Build your programs "), this);
    auto* steps = new QVBoxLayout(group);
    steps->addWidget(warning_);
    steps->addWidget(grid_, 1);
    auto* help = new QLabel(
        QStringLiteral("Click left/right mouse button to change Effect. Click left button to change Canc "
                       "Previous, if choose YES previous page will be cancelled.  "),
        group);
    help->setWordWrap(true);
    steps->addWidget(help);

    auto* middle = new QHBoxLayout;
    middle->addWidget(list_);
    middle->addWidget(group, 1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildToolBar());
    column->addLayout(middle, 3);
    column->addWidget(buildPreview(), 2);

    tmFile_.setObjectName(QStringLiteral("TmFile"));
    tmFile_.setInterval(PreviewPlayer::IntervalMs);
    connect(&tmFile_, &QTimer::timeout, this, &ProgramsPage::TmFileTimer);

    // The preview plays on the screen alone; everything else edits programs or sends.
    for (QAction* action : std::as_const(actions_))
        idle_.add({action});
    idle_.add({list_, grid_, saveImage_});
    idle_.addOnline({sendFile_});

    ListPrograms();
    SelectProgram(0);
}

QToolBar* ProgramsPage::buildToolBar()
{
    auto* bar = new QToolBar(QStringLiteral("Programs"), this);
    bar->setObjectName(QStringLiteral("TBProgrammi"));
    const auto add = [&](const QString& text, const char* name, auto slot, const QString& hint = {}) {
        QAction* action = bar->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty())
            action->setToolTip(hint);
        actions_.append(action);
        return action;
    };
    add(QStringLiteral("New program"), "NuovoProgramma", [this] { NuovoProgrammaExecute(); });
    add(QStringLiteral("Save program"), "SalvaProgramma", [this] { SalvaProgrammaExecute(); });
    add(QStringLiteral("Delete program"), "EliminaProgramma", [this] { EliminaProgrammaExecute(); });
    add(QStringLiteral("Rename program"), "RinominaProgramma", [this] { RinominaProgrammaExecute(); });
    bar->addSeparator();
    add(
        QStringLiteral("Insert file"), "InserisciFile", [this] { InserisciFileExecute(); },
        QStringLiteral("Insert text and image in the program"));
    add(
        QStringLiteral("Add file"), "AggiungiFile", [this] { AggiungiFileExecute(); },
        QStringLiteral("Add text and image in the program"));
    add(QStringLiteral("Move file up"), "SpostaSu", [this] { SpostaSuExecute(); });
    add(QStringLiteral("Move file down"), "SpostaGiu", [this] { SpostaGiuExecute(); });
    return bar;
}

QWidget* ProgramsPage::buildPreview()
{
    auto* box = new QGroupBox(QStringLiteral("Preview"), this);
    auto* row = new QHBoxLayout(box);
    row->addWidget(preview_, 1);
    auto* buttons = new QVBoxLayout;
    auto* nav = new QHBoxLayout;
    const struct {
        QStyle::StandardPixmap icon;
        const char* hint;
        Navigate button;
    } navigator[] = {
        {QStyle::SP_MediaPlay, "Play", Navigate::Play},
        {QStyle::SP_MediaPause, "Pause", Navigate::Pause},
        {QStyle::SP_MediaStop, "Stop", Navigate::Stop},
        {QStyle::SP_MediaSkipBackward, "First step", Navigate::First},
        {QStyle::SP_MediaSeekBackward, "Previous step", Navigate::Previous},
        {QStyle::SP_MediaSeekForward, "Next step", Navigate::Next},
        {QStyle::SP_MediaSkipForward, "Last step", Navigate::Last},
    };
    for (const auto& entry : navigator) {
        auto* button = new QPushButton(style()->standardIcon(entry.icon), QString(), box);
        button->setObjectName(QStringLiteral("Nav") +
                              QString::fromLatin1(entry.hint).remove(QLatin1Char(' ')));
        button->setToolTip(QString::fromLatin1(entry.hint));
        connect(button, &QPushButton::clicked, this, [this, which = entry.button] { Nav(which); });
        widgets::DeclareWhileBusy(button, widgets::WhileBusy::Safe);
        nav->addWidget(button);
    }
    buttons->addLayout(nav);
    auto* stop = new QPushButton(QStringLiteral("Stop preview"), box);
    stop->setObjectName(QStringLiteral("GBStop"));
    connect(stop, &QPushButton::clicked, this, &ProgramsPage::GBStopClick);
    widgets::DeclareWhileBusy(stop, widgets::WhileBusy::Safe);
    buttons->addWidget(stop);
    sendFile_ = new QPushButton(QStringLiteral("Send file"), box);
    sendFile_->setObjectName(QStringLiteral("GBInvia"));
    sendFile_->setToolTip(QStringLiteral("Show the selected step on the display"));
    connect(sendFile_, &QPushButton::clicked, this, &ProgramsPage::GBInviaClick);
    buttons->addWidget(sendFile_);
    // Beside the steps' "Save program", this one saves what the display's bank would hold.
    buttons->addSpacing(8);
    buttons->addWidget(new QLabel(QStringLiteral("Program image for a bank (.bin):"), box));
    saveImage_ = new QPushButton(QStringLiteral("Save program"), box);
    saveImage_->setObjectName(QStringLiteral("GBInviaProgramma"));
    saveImage_->setToolTip(QStringLiteral("Save the program as the display stores it (.bin)"));
    connect(saveImage_, &QPushButton::clicked, this, &ProgramsPage::GBInviaProgrammaClick);
    buttons->addWidget(saveImage_);
    buttons->addWidget(status_);
    buttons->addStretch(1);
    row->addLayout(buttons);
    return box;
}

QString ProgramsPage::imagesFolder() const
{
    grafici_.setGeometry(layout_);
    return grafici_.ImagesFolder();
}

QString ProgramsPage::programFolder() const
{
    return selected_.isEmpty() ? listedFolder_ : QFileInfo(selected_).absolutePath();
}

bool ProgramsPage::Modified() const
{
    return state_.ProgramsModified;
}

void ProgramsPage::setModified(bool modified)
{
    state_.ProgramsModified = modified;
}

QString ProgramsPage::MissingFilesWarning() const
{
    return warning_->text();
}

void ProgramsPage::ListPrograms()
{
    const widgets::WaitCursor hourglass;
    listedFolder_ = imagesFolder();
    warning_->clear();
    programs_.List(listedFolder_);
    const QStringList names = programs_.names();
    const QSignalBlocker quiet(list_);
    list_->clearContents();
    // One row a program, and no row for none.
    list_->setRowCount(int(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        auto* item = new QTableWidgetItem(names[row]);
        item->setToolTip(QDir::toNativeSeparators(programs_.paths()[row]));
        list_->setItem(row, 0, item);
    }
    const int row = programs_.indexOf(selected_);
    list_->setCurrentCell(row < 0 ? -1 : row, 0);
}

void ProgramsPage::selectRow(int row)
{
    const QSignalBlocker quiet(list_);
    list_->setCurrentCell(row, 0);
}

void ProgramsPage::SelectProgram(int row)
{
    selectRow(row);
    playedRow_ = -1;
    warning_->clear();
    status_->clear(); // what was said of the program shown before
    if (row < 0 || row >= programs_.paths().size()) {
        selected_.clear();
        lines_.clear();
        grid_->setSteps({}, listedFolder_);
    } else {
        selected_ = programs_.paths()[row];
        QStringList lines;
        QString error;
        // A file that cannot be read is no program to edit: saving would replace it.
        if (!ProgramFile::Read(selected_, lines, error)) {
            prompter_.message(error);
            selected_.clear();
        }
        const QList<StepRow> rows = ProgramFile::LoadProgramGrid(lines);
        warning_->setText(StepsWarning(rows, grid_->setSteps(rows, listedFolder_)));
    }
    BuildProgramLines();
    ShowStepPreview();
    setModified(false);
}

void ProgramsPage::BuildProgramLines()
{
    lines_ = ProgramFile::BuildProgramLines(grid_->steps());
    times_.clear();
    for (const QString& line : lines_)
        times_.append(ProgramFile::ParseStepLine(line).Time);
}

void ProgramsPage::ShowStepPreview(const QString& path)
{
    preview_->ShowStep(path.isEmpty() ? grid_->pathAt(grid_->currentRow()) : path);
}

bool ProgramsPage::settleChanges()
{
    grid_->commitEdit();
    if (!Modified())
        return true;
    switch (prompter_.question(QStringLiteral("Save changes?"), true)) {
    case Answer::Yes:
        return SalvaProgrammaExecute();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void ProgramsPage::rowChosen(int row, int previous)
{
    if (row < 0 || programs_.indexOf(selected_) == row)
        return;
    if (!settleChanges()) {
        selectRow(previous);
        return;
    }
    SelectProgram(row);
}

bool ProgramsPage::SalvaProgrammaExecute()
{
    grid_->commitEdit();
    const widgets::WaitCursor hourglass;
    if (selected_.isEmpty()) {
        prompter_.message(QStringLiteral("Error"));
        return false;
    }
    BuildProgramLines();
    QString error;
    if (!ProgramFile::Write(selected_, lines_, error)) {
        prompter_.message(error);
        return false;
    }
    setModified(false);
    return true;
}

void ProgramsPage::NuovoProgrammaExecute()
{
    if (!settleChanges())
        return;
    const widgets::WaitCursor hourglass;
    const QString path = grafici_.NewProgramFile(prompter_);
    // Without a name the page stays as it was.
    if (path.isEmpty())
        return;
    setModified(false);
    selected_ = path;
    ListPrograms();
    const int row = programs_.indexOf(path);
    SelectProgram(row >= 0 ? row : list_->rowCount() - 1);
}

void ProgramsPage::EliminaProgrammaExecute()
{
    grid_->commitEdit();
    if (prompter_.question(QStringLiteral("Delete program?")) != Answer::Yes)
        return;
    const int row = programs_.indexOf(selected_);
    if (row < 0) {
        prompter_.message(QStringLiteral("Error"));
        return;
    }
    if (QString error; !files::RemoveUserFile(selected_, error)) {
        prompter_.message(error);
        return;
    }
    setModified(false);
    selected_.clear();
    ListPrograms();
    SelectProgram(row);
}

void ProgramsPage::RinominaProgrammaExecute()
{
    grid_->commitEdit();
    if (selected_.isEmpty()) {
        prompter_.message(QStringLiteral("Error"));
        return;
    }
    const QDir folder(programFolder());
    for (;;) {
        const std::optional<QString> answer =
            prompter_.input(QStringLiteral("Lumetra"), QStringLiteral("Digit a new name"), QString());
        if (!answer)
            return;
        const QString typed = answer->trimmed();
        const QString renamed = folder.filePath(WithProgramExtension(typed));
        // The words asked for, and why.
        if (!graphics::IsBareFileName(typed)) {
            prompter_.message(graphics::NoFileNameMessage(typed));
            continue;
        }
        if (QFileInfo::exists(renamed)) {
            prompter_.message(QStringLiteral("Choose another name\r\n%1 already exists.")
                                  .arg(QFileInfo(renamed).fileName()));
            continue;
        }
        if (QString error; !files::RenameUserFile(selected_, renamed, error)) {
            prompter_.message(QStringLiteral("The program has not been renamed"));
            return;
        }
        selected_ = renamed;
        ListPrograms();
        return;
    }
}

void ProgramsPage::placeFiles(bool insert)
{
    grid_->commitEdit();
    const QString folder = imagesFolder();
    QDir().mkpath(folder);
    const QString title = insert ? QStringLiteral("Select file to insert (text or image)")
                                 : QStringLiteral("Select file to add (text or image)");
    const QStringList chosen = chooseFiles(title, folder);
    if (chosen.isEmpty())
        return;
    if (insert)
        grid_->insertFiles(chosen);
    else
        grid_->addFiles(chosen);
    ShowStepPreview();
}

void ProgramsPage::InserisciFileExecute()
{
    placeFiles(true);
}

void ProgramsPage::AggiungiFileExecute()
{
    placeFiles(false);
}

void ProgramsPage::SpostaSuExecute()
{
    grid_->commitEdit();
    grid_->moveCurrent(-1);
}

void ProgramsPage::SpostaGiuExecute()
{
    grid_->commitEdit();
    grid_->moveCurrent(+1);
}

QString ProgramsPage::stepCaption(int step) const
{
    const QString file = ProgramFile::ParseStepLine(lines_.value(step)).FileName;
    return QStringLiteral("%1   (step %2 of %3)").arg(file).arg(step + 1).arg(lines_.size());
}

void ProgramsPage::TmFileTimer()
{
    if (guard_.Busy())
        return;
    const int step = player_.Tick(times_);
    if (step < 0)
        return;
    const QString file = ProgramFile::ParseStepLine(lines_[step]).FileName;
    // A step names a file of the images folder; one that names a path is not looked for elsewhere.
    preview_->ShowStep(graphics::IsBareFileName(file) ? QDir(programFolder()).filePath(file) : QString(),
                       stepCaption(step));
}

void ProgramsPage::Nav(Navigate button)
{
    grid_->commitEdit();
    BuildProgramLines();
    const int count = int(lines_.size());
    switch (button) {
    case Navigate::Play:
        player_.Play();
        break;
    case Navigate::Pause:
        player_.Pause();
        break;
    case Navigate::Stop:
        player_.Stop();
        break;
    case Navigate::First:
        player_.First();
        break;
    case Navigate::Previous:
        player_.Previous(count);
        break;
    case Navigate::Next:
        player_.Next();
        break;
    case Navigate::Last:
        player_.Last(count);
        break;
    }
    // The timer runs only while the preview plays; a step chosen while playing shows at once.
    if (!player_.playing()) {
        tmFile_.stop();
        return;
    }
    if (!tmFile_.isActive() || button != Navigate::Play) {
        TmFileTimer();
        tmFile_.start();
    }
}

void ProgramsPage::GBStopClick()
{
    Nav(Navigate::Stop);
}

bool ProgramsPage::showOnDisplay(int row)
{
    const QString path = grid_->pathAt(row);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    const QStringList line = ProgramFile::BuildProgramLines({grid_->steps().value(row)});
    StepShow show(guard_, clock_, layout_, prompter_);
    show.textSettings.brightness = brightness();
    return show.Show(path, ProgramFile::ParseStepLine(line.value(0)));
}

void ProgramsPage::GBInviaClick()
{
    grid_->commitEdit();
    BuildProgramLines();
    showOnDisplay(grid_->currentRow());
}

void ProgramsPage::PlayFileClick(int row)
{
    if (!online_ || guard_.Busy())
        return;
    grid_->commitEdit();
    BuildProgramLines();
    if (row == playedRow_) {
        // As "Clear display": the preview stops, then the displays are cleared.
        GBStopClick();
        if (text::DisplayClearer(guard_, clock_, prompter_).Clear(brightness(), 1))
            playedRow_ = -1;
        return;
    }
    if (showOnDisplay(row))
        playedRow_ = row;
}

void ProgramsPage::GBInviaProgrammaClick()
{
    if (!settleChanges())
        return;
    const widgets::WaitCursor hourglass;
    const QString name = QFileInfo(selected_).fileName();
    if (selected_.isEmpty() || !QFileInfo(selected_).isFile()) {
        prompter_.message(QStringLiteral("File program doesn't exist!"));
        return;
    }
    ProgramImage builder(programFolder(), layout_);
    QByteArray image;
    QString error;
    if (!builder.BuildProgramImage(name, image, error)) {
        prompter_.message(QStringLiteral("Error creating program") + QStringLiteral("\r\n") + error);
        return;
    }
    const QString target =
        QDir(programFolder()).filePath(QFileInfo(selected_).completeBaseName() + QStringLiteral(".bin"));
    if (!files::WriteUserFile(target, image, error)) {
        prompter_.message(error);
        return;
    }
    status_->setText(
        QStringLiteral("%1 saved (%2 bytes)").arg(QFileInfo(target).fileName()).arg(image.size()));
}

void ProgramsPage::tick(const widgets::PageState&)
{
    if (grid_->ValidateCells())
        BuildProgramLines();
}

void ProgramsPage::applyDeviceState(const widgets::PageState& state)
{
    online_ = state.online;
    idle_.apply(state);
}

void ProgramsPage::layoutChanged(widgets::LayoutChange)
{
    if (imagesFolder() == listedFolder_)
        return;
    // Unsaved steps stay with their own program; otherwise the other folder's first program shows.
    const bool keep = Modified();
    ListPrograms();
    if (!keep)
        SelectProgram(0);
}

QString ProgramsPage::unsavedWork() const
{
    // A time or speed still being typed is work too.
    grid_->commitEdit();
    return Modified() ? QStringLiteral("Programs") : QString();
}

void ProgramsPage::entered()
{
    // Image and text pages may have changed elsewhere.
    const QString current = selected_;
    ListPrograms();
    if (!Modified() && !current.isEmpty() && programs_.indexOf(current) < 0)
        SelectProgram(0);
}

QList<widgets::PageMenu> ProgramsPage::menus()
{
    return {{QStringLiteral("Programs"), actions_}};
}

bool ProgramsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        EliminaProgrammaExecute();
        return true;
    }
    return WindowPage::eventFilter(watched, event);
}

} // namespace lumetra::programs
