#pragma once

#include "textpage.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;

namespace lumetra::config {
class Prompter;
class SystemLayout;
struct WindowState;
} // namespace lumetra::config

namespace lumetra::text {

class CounterEngine;
class TextSender;

// The page "Text": one box per display cell laid out like the sign, with live fields, blinking,
// alignment, counters, the scrolling row and the sending buttons.
class TextPageView : public QWidget {
    Q_OBJECT
public:
    static constexpr int TextRows = 10;
    static constexpr int BoxColumns = 6;

    TextPageView(const config::SystemLayout& layout, TextPage& page, config::WindowState& state, TextSender& sender,
                 CounterEngine& counters, config::Prompter& prompter, QWidget* parent = nullptr);

    // Where text pages are kept (created when missing).
    std::function<QString()> textFolder;
    QString currentFile() const { return currentFile_; }
    void setCurrentFile(const QString& path) { currentFile_ = path; }
    void loadFile(const QString& path);

    // Places and shows the boxes for the current counts and heights.
    void layoutBoxes();
    // The main timer's duties for this page.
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
    QWidget* buildCounterGroup();
    QWidget* buildScrollGroup();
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

    const config::SystemLayout& layout_;
    TextPage& page_;
    config::WindowState& state_;
    TextSender& sender_;
    CounterEngine& counters_;
    config::Prompter& prompter_;
    QString currentFile_;
    CellRef lastFocused_;

    QWidget* canvas_;
    QLineEdit* boxes_[TextRows][BoxColumns];
    QCheckBox* autoSend_;
    QSlider* brightness_;
    QSlider* scrollSpeed_;
    QLineEdit* scrollText_;
    QCheckBox* scrollEnabled_;
    QRadioButton* scrollRows_[TextRows];
    QToolButton* scrollX1_;
    QToolButton* scrollX2_;
    QCheckBox* allCounters_;
    QLabel* counterKind_;
    QLabel* counterStop_;
    QLabel* counterState_;
    QWidget* counterButtons_;
    QLabel* hint_;
    QLabel* sending_;
};

} // namespace lumetra::text
