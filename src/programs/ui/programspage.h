#pragma once

#include "configfwd.h"
#include "devicefwd.h"
#include "graphicsfwd.h"
#include "programfolder.h"
#include "programpreviewpanel.h"
#include "whilebusy.h"
#include "widgetsfwd.h"
#include "windowpage.h"

#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QTableWidget;
class QToolBar;

namespace lumetra::programs {

class ProgramPaths;
class StepGrid;
class StepPreview;

// The page "Programs": the program files of the images folder, the steps of the selected one in
// an editable grid, a preview that plays the program on the PC, and the buttons that show one step
// on the display or save the program's image to a file. What may be done with the files is the
// program folder's to say.
class ProgramsPage : public widgets::WindowPage {
    Q_OBJECT
public:
    // The navigator's buttons, in their order.
    using Navigate = ProgramPreviewPanel::Navigate;
    // Chooses page files for new steps: the chosen full paths, none when cancelled.
    using FileChooser = std::function<QStringList(const QString& title, const QString& folder)>;

    ProgramsPage(const config::SystemLayout& layout, device::WindowState& state,
                 device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
                 graphics::TGrafici& grafici, ProgramPaths& programs, QWidget* parent = nullptr);

    // By default the program's own file dialog; tests answer it.
    FileChooser chooseFiles;
    // The displays' brightness level (1..3) that steps are shown with.
    std::function<int()> brightness = [] { return 3; };

    QTableWidget* programList() const;
    StepGrid* steps() const { return grid_; }
    StepPreview* preview() const;
    const PreviewPlayer& player() const;
    // The selected program's lines as they will be saved.
    const QStringList& ProgramLines() const { return lines_; }
    // The program file the step grid shows; empty when none.
    const QString& selectedProgram() const { return selected_; }
    bool isModified() const;
    QString missingFilesWarning() const;

    void ListPrograms();
    // Shows the program of list row `row` (0-based); a row past the programs empties the grid.
    void SelectProgram(int row);
    void BuildProgramLines();
    // Previews a step's file; with no path, the current row's.
    void ShowStepPreview(const QString& path = {});

    void NuovoProgrammaExecute();
    bool SalvaProgrammaExecute();
    void EliminaProgrammaExecute();
    void RinominaProgrammaExecute();
    void InserisciFileExecute();
    void AggiungiFileExecute();
    void SpostaSuExecute();
    void SpostaGiuExecute();
    // One second of the preview player.
    void TmFileTimer();
    void Nav(Navigate button);
    void GBStopClick();
    // "Send file": the current step shown on the display at once.
    void GBInviaClick();
    // A click in a step's "Play file" cell while online: the step is shown, and the next click
    // on the same row clears the display.
    void playRow(int row);
    // "Save program": the selected program's image, beside it as ".bin".
    void GBInviaProgrammaClick();

    // --- Its share of the window
    QString caption() const override { return QStringLiteral("Programs"); }
    void tick(const widgets::PageState& state) override;
    void applyDeviceState(const widgets::PageState& state) override;
    void layoutChanged(widgets::LayoutChange change) override;
    QString unsavedWork() const override;
    void entered() override;
    QList<widgets::PageMenu> menus() override;

private:
    QToolBar* buildToolBar();
    QWidget* buildPreview(graphics::TGrafici& grafici);
    void setModified(bool modified);
    void placeFiles(bool insert);
    // Shows a row's step on the display; false when nothing was sent.
    bool showOnDisplay(int row);
    // The folder of the program in the grid (the listed one when none is).
    QString programFolder() const;

    const config::SystemLayout& layout_;
    device::WindowState& state_;
    device::OperationGuard& guard_;
    device::Clock& clock_;
    device::Prompter& prompter_;
    ProgramPaths& programs_;
    ProgramFolder folder_;
    widgets::NamedFileList* list_;
    StepGrid* grid_;
    QLabel* warning_;
    ProgramPreviewPanel* preview_ = nullptr;
    QList<QAction*> actions_;
    widgets::IdleControls idle_;
    int playedRow_ = -1; // the row whose step the last "Play file" click showed
    bool online_ = false;
    QStringList lines_;
    QString selected_;
    QString listedFolder_;
};

} // namespace lumetra::programs
