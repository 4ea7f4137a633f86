/*
 * Runs the Programs page: the program list, the StepGrid with the selected program's steps, and
 * the preview panel. SelectProgram reads a program file into the grid, and grid changes, navigator
 * clicks, sends and saves rebuild lines_ from the grid through BuildProgramLines and hand it to
 * the preview, so the preview plays the grid as it now stands. The modified flag is kept in the
 * shared WindowState rather than in the page. Most actions call commitEdit first so a cell still
 * being typed is included. The toolbar actions, list, grid and buttons are registered with idle_,
 * which applyDeviceState updates.
 */
#include "programspage.h"

#include "displayclearer.h"
#include "namedfilelist.h"
#include "operationguard.h"
#include "programfile.h"
#include "programpaths.h"
#include "prompter.h"
#include "stepgrid.h"
#include "steppreview.h"
#include "stepshow.h"
#include "systemlayout.h"
#include "tfrmselect.h"
#include "waitcursor.h"
#include "windowstate.h"

#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumetra::programs {

namespace {

const QString StepFilter = QStringLiteral("Text File (*.txt)|Bmp File (*.bmp)|All file (*.txt;*.bmp)");
const QString Missing = QStringLiteral("!   some files don't exist");
using Answer = device::Prompter::Answer;

// The warning above the steps: first a step that names a path, which the build refuses (a
// program from another computer), else files that are missing.
QString stepsWarning(const QList<StepRow>& rows, bool allThere)
{
    // A step naming a path is reported ahead of missing files, with its 1-based number: row 2 is
    // reported as "step 3".
    if (const int row = ProgramFolder::firstPathStep(rows); row >= 0)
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
      programs_(programs), folder_(grafici, layout),
      list_(new widgets::NamedFileList(QStringLiteral("SGProgrammi"), prompter, this)),
      grid_(new StepGrid(this)), warning_(new QLabel(this))
{
    setObjectName(QStringLiteral("TSProgrammi"));
    // The default chooser opens TFrmSelect with multi-select in the given folder and returns its
    // Files only when Result is set; the empty list it returns otherwise makes placeFiles add
    // nothing.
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

    QTableWidget* table = list_->table();
    table->setHorizontalHeaderLabels({QStringLiteral("Programs")});
    table->setFixedWidth(180);
    // Another program is shown once the steps' changes are settled; a time or speed still being
    // typed counts.
    list_->shownFile = [this] { return selected_; };
    list_->unsaved = [this] {
        grid_->commitEdit();
        return isModified();
    };
    // The list's save hook reuses the toolbar's save and passes back whether the write succeeded.
    list_->save = [this] { return SalvaProgrammaExecute(); };
    connect(list_, &widgets::NamedFileList::fileChosen, this, &ProgramsPage::SelectProgram);
    connect(list_, &widgets::NamedFileList::deleteKeyPressed, this, &ProgramsPage::EliminaProgrammaExecute);

    warning_->setObjectName(QStringLiteral("GLWarning"));
    warning_->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold"));
    // Any edit marks the program unsaved, forgets the row last played on the display so the next
    // "Play file" click shows rather than clears, and rebuilds the lines.
    connect(grid_, &StepGrid::changed, this, [this] {
        setModified(true);
        playedRow_ = -1;
        BuildProgramLines();
    });
    // A click on a step's file cell previews that file directly, without rebuilding lines_.
    connect(grid_, &StepGrid::fileClicked, this, [this](int row) { ShowStepPreview(grid_->pathAt(row)); });
    connect(grid_, &StepGrid::playClicked, this, &ProgramsPage::playRow);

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
    middle->addWidget(table);
    middle->addWidget(group, 1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildToolBar());
    column->addLayout(middle, 3);
    column->addWidget(buildPreview(grafici), 2);

    // The preview plays on the screen alone; everything else edits programs or sends.
    for (QAction* action : std::as_const(actions_))
        idle_.add({action});
    idle_.add({table, grid_, preview_->saveImageButton()});
    idle_.addOnline({preview_->sendFileButton()});

    // The list is filled before the first selection, which then shows row 0, or an empty grid when
    // the folder holds no program.
    ListPrograms();
    SelectProgram(0);
}

QToolBar* ProgramsPage::buildToolBar()
{
    auto* bar = new QToolBar(QStringLiteral("Programs"), this);
    bar->setObjectName(QStringLiteral("TBProgrammi"));
    // Every action made through add is kept in actions_, which the constructor registers with
    // idle_ and menus() offers.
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

QWidget* ProgramsPage::buildPreview(graphics::TGrafici& grafici)
{
    preview_ = new ProgramPreviewPanel(layout_, grafici, guard_, this);
    // The preview asks the page for the folder on each shown step, so it follows the selected
    // program's folder rather than the listed one.
    preview_->pagesFolder = [this] { return programFolder(); };
    connect(preview_, &ProgramPreviewPanel::navigationClicked, this, &ProgramsPage::Nav);
    connect(preview_->stopButton(), &QPushButton::clicked, this, &ProgramsPage::GBStopClick);
    connect(preview_->sendFileButton(), &QPushButton::clicked, this, &ProgramsPage::GBInviaClick);
    connect(preview_->saveImageButton(), &QPushButton::clicked, this, &ProgramsPage::GBInviaProgrammaClick);
    return preview_;
}

QTableWidget* ProgramsPage::programList() const
{
    return list_->table();
}

StepPreview* ProgramsPage::preview() const
{
    return preview_->preview();
}

const PreviewPlayer& ProgramsPage::player() const
{
    return preview_->player();
}

QString ProgramsPage::programFolder() const
{
    // With no program selected the listed folder is used; otherwise the selected file's own
    // folder, which differs from the listed one when layoutChanged keeps an unsaved program from
    // another folder.
    return selected_.isEmpty() ? listedFolder_ : ProgramFolder::folderOf(selected_);
}

bool ProgramsPage::isModified() const
{
    return state_.ProgramsModified;
}

void ProgramsPage::setModified(bool modified)
{
    state_.ProgramsModified = modified;
}

QString ProgramsPage::missingFilesWarning() const
{
    return warning_->text();
}

void ProgramsPage::ListPrograms()
{
    const widgets::WaitCursor hourglass;
    // The folder is remembered so layoutChanged can tell when the layout points to another one.
    listedFolder_ = folder_.current();
    warning_->clear();
    programs_.list(listedFolder_);
    // One row a program, and no row for none.
    list_->setFiles(programs_.paths());
    // selectRow receives -1 when selected_ is empty or no longer listed.
    list_->selectRow(programs_.indexOf(selected_));
}

void ProgramsPage::SelectProgram(int row)
{
    list_->selectRow(row);
    // A program just shown has no step on the display from this page, so the next "Play file"
    // click shows rather than clears.
    playedRow_ = -1;
    warning_->clear();
    preview_->status()->clear(); // what was said of the program shown before
    // Any row outside the list, including -1, empties the grid and leaves no program selected.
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
            // The grid is still loaded from whatever Read left in lines, but with selected_
            // cleared a save only reports "Error" instead of overwriting the file.
            selected_.clear();
        }
        const QList<StepRow> rows = ProgramFile::LoadProgramGrid(lines);
        // setSteps' result is passed as allThere, and stepsWarning turns it, together with any
        // path step, into the warning text.
        warning_->setText(stepsWarning(rows, grid_->setSteps(rows, listedFolder_)));
    }
    BuildProgramLines();
    ShowStepPreview();
    // The flag is cleared after the grid and lines are set up, so a freshly shown program starts
    // unchanged.
    setModified(false);
}

void ProgramsPage::BuildProgramLines()
{
    // lines_ is regenerated from the grid on every call and handed to the preview, so the
    // navigator plays exactly these lines.
    lines_ = ProgramFile::BuildProgramLines(grid_->steps());
    preview_->setProgram(lines_);
}

void ProgramsPage::ShowStepPreview(const QString& path)
{
    preview()->showStep(path.isEmpty() ? grid_->pathAt(grid_->currentRow()) : path);
}

bool ProgramsPage::SalvaProgrammaExecute()
{
    // The edit is committed first so a value still being typed is saved.
    grid_->commitEdit();
    const widgets::WaitCursor hourglass;
    if (selected_.isEmpty()) {
        // Without a selected program (none listed, or one that could not be read) saving only
        // reports "Error".
        prompter_.message(QStringLiteral("Error"));
        return false;
    }
    BuildProgramLines();
    QString error;
    if (!ProgramFile::Write(selected_, lines_, error)) {
        prompter_.message(error);
        return false;
    }
    // The flag is cleared only after a successful write, and true tells the list that the save
    // worked.
    setModified(false);
    return true;
}

void ProgramsPage::NuovoProgrammaExecute()
{
    // When the list's settleChanges refuses, nothing is created and the unsaved steps stay.
    if (!list_->settleChanges())
        return;
    const widgets::WaitCursor hourglass;
    const QString path = folder_.create(prompter_);
    // Without a name the page stays as it was.
    if (path.isEmpty())
        return;
    setModified(false);
    // selected_ is set before relisting so ListPrograms selects the new file's row.
    selected_ = path;
    ListPrograms();
    const int row = programs_.indexOf(path);
    // If the new file is not found in the list, the last row is shown instead.
    SelectProgram(row >= 0 ? row : programList()->rowCount() - 1);
}

void ProgramsPage::EliminaProgrammaExecute()
{
    grid_->commitEdit();
    if (prompter_.question(QStringLiteral("Delete program?")) != Answer::Yes)
        return;
    // The row is taken before deleting, so after relisting the same index shows the program that
    // moved into it, or an empty grid when the deleted one was last.
    const int row = programs_.indexOf(selected_);
    if (row < 0) {
        prompter_.message(QStringLiteral("Error"));
        return;
    }
    if (QString error; !ProgramFolder::remove(selected_, error)) {
        prompter_.message(error);
        return;
    }
    // selected_ is cleared before relisting so the deleted file is not looked for in the list.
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
    // An empty result means no rename took place, and the page stays as it was.
    const QString renamed = ProgramFolder::rename(selected_, prompter_);
    if (renamed.isEmpty())
        return;
    selected_ = renamed;
    // Only the list is refreshed: the grid keeps its steps, and selected_ now names the renamed
    // file, whose row ListPrograms selects.
    ListPrograms();
}

void ProgramsPage::placeFiles(bool insert)
{
    grid_->commitEdit();
    // ensureCurrent supplies the folder the chooser opens in.
    const QString folder = folder_.ensureCurrent();
    const QString title = insert ? QStringLiteral("Select file to insert (text or image)")
                                 : QStringLiteral("Select file to add (text or image)");
    const QStringList chosen = chooseFiles(title, folder);
    if (chosen.isEmpty())
        return;
    if (insert)
        grid_->insertFiles(chosen);
    else
        grid_->addFiles(chosen);
    // The preview then shows the current row's file.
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
    // -1 moves the current step up one row; SpostaGiuExecute passes +1 to move it down.
    grid_->moveCurrent(-1);
}

void ProgramsPage::SpostaGiuExecute()
{
    grid_->commitEdit();
    grid_->moveCurrent(+1);
}

void ProgramsPage::TmFileTimer()
{
    // Forwards to the panel, which also calls tick from its own timer.
    preview_->tick();
}

void ProgramsPage::Nav(Navigate button)
{
    // The lines are rebuilt before navigating so the player uses the grid as it stands, including
    // a cell still being typed.
    grid_->commitEdit();
    BuildProgramLines();
    preview_->navigate(button);
}

void ProgramsPage::GBStopClick()
{
    Nav(Navigate::Stop);
}

bool ProgramsPage::showOnDisplay(int row)
{
    const QString path = grid_->pathAt(row);
    // A row whose file does not exist sends nothing and returns false, so playRow keeps playedRow_
    // as it was.
    if (!ProgramFolder::exists(path))
        return false;
    // Only that row's step is turned into a line and parsed back, so the display gets the same
    // fields a saved line would carry.
    const QStringList line = ProgramFile::BuildProgramLines({grid_->steps().value(row)});
    StepShow show(guard_, clock_, layout_, prompter_);
    // brightness is the page's callback, 3 unless it is replaced.
    show.textSettings.brightness = brightness();
    return show.Show(path, ProgramFile::ParseStepLine(line.value(0)));
}

void ProgramsPage::GBInviaClick()
{
    grid_->commitEdit();
    BuildProgramLines();
    // The result is not used here, so playedRow_ is left as it was.
    showOnDisplay(grid_->currentRow());
}

void ProgramsPage::playRow(int row)
{
    // Clicks are ignored while offline or while an operation holds the guard.
    if (!online_ || guard_.Busy())
        return;
    grid_->commitEdit();
    BuildProgramLines();
    // A second click on the row last played clears the display instead of showing the step again.
    if (row == playedRow_) {
        // As "Clear display": the preview stops, then the displays are cleared.
        GBStopClick();
        // playedRow_ is reset only when clearing succeeded, so after a failed clear the next click
        // on that row tries to clear again.
        if (text::DisplayClearer(guard_, clock_, prompter_).clear(brightness(), 1))
            playedRow_ = -1;
        return;
    }
    if (showOnDisplay(row))
        playedRow_ = row;
}

void ProgramsPage::GBInviaProgrammaClick()
{
    // Changes are settled first; when settleChanges refuses, no image is saved.
    if (!list_->settleChanges())
        return;
    const widgets::WaitCursor hourglass;
    QString target;
    qsizetype size = 0;
    QString message;
    // On success saveImage fills target and size, and the status shows the target's file name with
    // its byte count.
    if (!folder_.saveImage(selected_, target, size, message)) {
        prompter_.message(message);
        return;
    }
    preview_->status()->setText(
        QStringLiteral("%1 saved (%2 bytes)").arg(QFileInfo(target).fileName()).arg(size));
}

void ProgramsPage::tick(const widgets::PageState&)
{
    // On each window tick the grid's cells are validated, and the lines are rebuilt only when
    // validateCells returns true.
    if (grid_->validateCells())
        BuildProgramLines();
}

void ProgramsPage::applyDeviceState(const widgets::PageState& state)
{
    // online_ is kept for playRow, which does nothing while offline.
    online_ = state.online;
    idle_.apply(state);
}

void ProgramsPage::layoutChanged(widgets::LayoutChange)
{
    // Nothing happens unless the layout now points to another images folder.
    if (folder_.current() == listedFolder_)
        return;
    // Unsaved steps stay with their own program; otherwise the other folder's first program shows.
    const bool keep = isModified();
    ListPrograms();
    if (!keep)
        SelectProgram(0);
}

QString ProgramsPage::unsavedWork() const
{
    // A time or speed still being typed is work too.
    grid_->commitEdit();
    // commitEdit can be called from this const method because grid_ is a pointer; the page's name
    // is the answer whenever the program is unsaved.
    return isModified() ? QStringLiteral("Programs") : QString();
}

void ProgramsPage::entered()
{
    // Image and text pages may have changed elsewhere.
    const QString current = selected_;
    ListPrograms();
    // After relisting, the first program is shown only when nothing is unsaved and the program
    // shown before has gone from the folder; otherwise the grid stays as it is.
    if (!isModified() && !current.isEmpty() && programs_.indexOf(current) < 0)
        SelectProgram(0);
}

QList<widgets::PageMenu> ProgramsPage::menus()
{
    // One menu titled "Programs" holding every toolbar action.
    return {{QStringLiteral("Programs"), actions_}};
}

} // namespace lumetra::programs
