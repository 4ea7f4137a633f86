#pragma once

#include <QList>

#include <optional>
#include <QWidget>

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
class LineConfPage : public QWidget {
    Q_OBJECT
public:
    LineConfPage(SystemLayout& layout, QWidget* parent = nullptr);

    // The main timer's duties for this page; `blinkPhase` runs 0..9, its upper half is "off".
    void refresh(int blinkPhase, bool busy);
    // Lays the tiles out again for the current counts and heights.
    void layoutPreview();
    // Shows the online or offline caption of the preview.
    void showOnline(bool online);
    // The options of the page kept in the settings.
    void setOptions(bool showRepetition, bool showCrono, bool applyToAll);
    bool showRepetition() const;
    bool showCrono() const;
    bool applyToAll() const;

    QPushButton* readButton() const { return read_; }
    QPushButton* sendButton() const { return send_; }
    QPushButton* createLinesButton() const { return createLines_; }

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

    SystemLayout& layout_;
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
    QLabel* offlineHint_;
    QList<PreviewTile*> tiles_;
    bool updating_ = false;
    std::optional<bool> shownOnline_;
};

} // namespace lumetra::config
