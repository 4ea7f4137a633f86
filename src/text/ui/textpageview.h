#pragma once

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

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;
class QToolBar;

namespace lumetra::text {

class CounterPanel;
class ScrollRowPanel;

// The page "Text": one box per display cell laid out like the sign, with live fields, blinking,
// alignment, counters, the scrolling row and the sending buttons. It owns the text page, its
// sender and the counters that run on the PC.
class TextPageView : public widgets::WindowPage {
    Q_OBJECT
public:
    static constexpr int TextRows = 10;
    static constexpr int BoxColumns = 6;

    TextPageView(const config::SystemLayout& layout, device::WindowState& state,
                 device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
                 const graphics::LedFont& font, QWidget* parent = nullptr);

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildToolBar();
    QWidget* buildSendGroup();
    void edited(bool sendCurrent);
    void insertField(int kind);
    void editCounterField(int kind);
    void align(int mode);
    void moveFocus(int textRow, int column, int rowStep, int columnStep);
    bool boxShown(int textRow, int column) const;
    CellRef cellOf(int textRow, int column) const;
    void newFile();
    void openFile();
    bool saveFile(bool askName);
    bool confirmLoss();
    void prepareSend();
    // "TBLum", "GBUpdateLux": the level; "TBScroll": the scroll speed.
    void sendLevel(QSlider* slider);
    QString fieldSample(const TextCell& cell) const;

    const config::SystemLayout& layout_;
    device::WindowState& state_;
    device::OperationGuard& guard_;
    device::Clock& clock_;
    device::Prompter& prompter_;
    graphics::LedFont font_; // for the field dialogs' LED previews
    TextPage page_;
    TextSender sender_;
    CounterEngine counters_;
    QTimer tmUpDs_;
    QString currentFile_;
    QString lastTextFile_; // from the settings, loaded on the first visit
    CellRef lastFocused_;
    QList<QAction*> fileActions_;
    QToolBar* toolBar_;
    // Everything that sends, edits what is sent or opens a dialog waits for the running operation;
    // sending everything also needs the sign online. The scrolling row's and the counters' are their own.
    widgets::IdleControls idle_;
    std::optional<CellRef> pendingSend_; // a line typed while an operation ran, sent once it ended

    QGroupBox* editing_;
    QWidget* canvas_;
    QLineEdit* boxes_[TextRows][BoxColumns];
    QCheckBox* autoSend_;
    QSlider* brightness_;
    QSlider* scrollSpeed_;
    ScrollRowPanel* scrollPanel_;
    CounterPanel* counterPanel_;
    QLabel* hint_;
    QLabel* sending_;
};

} // namespace lumetra::text
