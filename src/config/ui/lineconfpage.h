#pragma once

#include "ledfont.h"
#include "whilebusy.h"
#include "windowpage.h"

#include <QList>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace lumetra::config {

class PreviewTile;
class SystemLayout;

// The page "Line conf.": the counts, heights and line numbers of the sign's displays, and a preview
// of every display as an LED tile showing its cells' line numbers.
class LineConfPage : public widgets::WindowPage {
    Q_OBJECT
public:
    LineConfPage(SystemLayout& layout, const ledfont::LedFont& font, QWidget* parent = nullptr);

    QString caption() const override { return QStringLiteral("Line conf."); }
    // Refreshes the controls from the layout and, unless busy, the preview tiles.
    void tick(const widgets::PageState& state) override;
    // Read, Send, line creation and every layout control wait while an operation runs; the preview
    // says whether the program is online.
    void applyDeviceState(const widgets::PageState& state) override;
    void layoutChanged(widgets::LayoutChange change) override;
    void loadSettings(const AppSettings& settings) override;
    void saveSettings(AppSettings& settings) const override;

    // Lays the tiles out again for the current counts and heights.
    void layoutPreview();

signals:
    // The layout was edited: the program goes offline.
    void edited();
    void readRequested();
    void sendRequested();
    // A press on a tile restarts the blink phase.
    void tilePressed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void countsChanged(bool columns);
    void pressTile(int column, int row, int x, int y, bool left);
    void placeTiles();
    void showOnline(bool online);

    SystemLayout& layout_;
    ledfont::LedFont font_; // for the display dialog
    QGroupBox* display_;
    QSpinBox* rows_;
    QSpinBox* columns_;
    QCheckBox* vertical_;
    QToolButton* x1_;
    QToolButton* x2_;
    QCheckBox* applyToAll_;
    QComboBox* lineCombos_[4];
    QPushButton* createLines_;
    QPushButton* read_;
    QPushButton* send_;
    QCheckBox* showRepetition_;
    QCheckBox* showCrono_;
    QLabel* pixels_;
    QGroupBox* preview_;
    widgets::IdleControls idle_;
    QLabel* offlineHint_;
    QList<PreviewTile*> tiles_;
    bool updating_ = false;
    std::optional<bool> shownOnline_;
};

} // namespace lumetra::config
