#pragma once

#include "cellboxgrid.h"
#include "configfwd.h"
#include "counterengine.h"
#include "devicefwd.h"
#include "ledfont.h"
#include "textpage.h"
#include "textsender.h"
#include "whilebusy.h"
#include "windowpage.h"

#include <QTimer>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolBar;

namespace lumetra::text {

class CounterPanel;
class ScrollRowPanel;
class TextSendPanel;

// The page "Text": one box per display cell laid out like the sign, with live fields, blinking,
// alignment, counters, the scrolling row and the sending buttons. It owns the text page, its
// sender and the counters that run on the PC, keeps the text page file and the tool bar, and
// composes its panels: the cell boxes, the sending, the counters and the scrolling row.
class TextPageView : public widgets::WindowPage {
    Q_OBJECT
public:
    static constexpr int TextRows = CellBoxGrid::TextRows;
    static constexpr int BoxColumns = CellBoxGrid::BoxColumns;

    TextPageView(const config::SystemLayout& layout, device::WindowState& state,
                 device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
                 const ledfont::LedFont& font, QWidget* parent = nullptr);

    // Where text pages are kept (created when missing).
    std::function<QString()> textFolder;
    QString currentFile() const { return currentFile_; }
    // Loads a text page; false, having said why, when the file cannot be read or is not a page.
    bool loadFile(const QString& path);

    TextPage& page() { return page_; }
    TextSender& sender() { return sender_; }
    CounterEngine& counters() { return counters_; }

    // --- Its share of the window
    QString caption() const override { return QStringLiteral("Text"); }
    // The field texts, the counter panel and the counters' whole seconds.
    void tick(const widgets::PageState& state) override;
    void applyDeviceState(const widgets::PageState& state) override;
    void layoutChanged(widgets::LayoutChange change) override;
    QString unsavedWork() const override;
    // The first visit loads the last text page.
    void entered() override;
    void loadSettings(const config::AppSettings& settings) override;
    void saveSettings(config::AppSettings& settings) const override;
    QList<widgets::PageMenu> menus() override;

    // Places and shows the boxes for the current counts and heights.
    void layoutBoxes();
    // Shows the cells' texts and fields, with blinking cells in the given phase.
    void refresh(int blinkPhase);
    // The cell whose box has the focus, if any; and the current cell (the first when none has).
    std::optional<CellRef> focusedCell() const;
    CellRef currentCell() const;

    QLineEdit* box(const CellRef& at) const;
    void setSliders(int brightness, int scrollSpeed, bool autoSend);
    int brightness() const;
    int scrollSpeed() const;
    bool autoSend() const;

private:
    QWidget* buildToolBar();
    void edited(bool sendCurrent);
    void insertField(int kind);
    void editCounterField(int kind);
    void align(int mode);
    void newFile();
    void openFile();
    bool saveFile(bool askName);
    bool confirmLoss();

    const config::SystemLayout& layout_;
    device::WindowState& state_;
    device::Clock& clock_;
    device::Prompter& prompter_;
    ledfont::LedFont font_; // for the field dialogs' LED previews
    TextPage page_;
    TextSender sender_;
    CounterEngine counters_;
    QTimer tmUpDs_;
    QString currentFile_;
    QString lastTextFile_; // from the settings, loaded on the first visit
    QList<QAction*> fileActions_;
    QToolBar* toolBar_;
    // Everything that sends, edits what is sent or opens a dialog waits for the running operation;
    // sending everything also needs the sign online. The send panel's controls are here too; the
    // scrolling row's and the counters' are their own.
    widgets::IdleControls idle_;

    CellBoxGrid* grid_;
    TextSendPanel* sendPanel_ = nullptr;
    ScrollRowPanel* scrollPanel_;
    CounterPanel* counterPanel_;
    QLabel* hint_;
};

} // namespace lumetra::text
