#pragma once

#include "configfwd.h"
#include "devicefwd.h"
#include "graphicsfwd.h"
#include "previewplayer.h"

#include <QGroupBox>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <functional>

class QLabel;
class QPushButton;

namespace lumetra::programs {

class StepPreview;

// The programs page's "Preview": the step shown as the display would show it, the navigator that
// plays the program on the PC one second at a time, and beside it the buttons that show the step
// on the display and save the program's image, with what the last save said.
class ProgramPreviewPanel : public QGroupBox {
    Q_OBJECT
public:
    // The navigator's buttons, in their order.
    enum class Navigate { Play, Pause, Stop, First, Previous, Next, Last };
    Q_ENUM(Navigate)

    ProgramPreviewPanel(const config::SystemLayout& layout, graphics::TGrafici& grafici,
                        const device::OperationGuard& guard, QWidget* parent = nullptr);

    // The folder of the pages the played program's steps name.
    std::function<QString()> pagesFolder;

    StepPreview* preview() const { return preview_; }
    const PreviewPlayer& player() const { return player_; }
    // "Stop preview", "Send file" and "Save program": the page answers them.
    QPushButton* stopButton() const { return stop_; }
    QPushButton* sendFileButton() const { return sendFile_; }
    QPushButton* saveImageButton() const { return saveImage_; }
    // What was said of the program's image last saved.
    QLabel* status() const { return status_; }

    // The program the navigator plays: its lines as they will be saved.
    void setProgram(const QStringList& lines);
    // One second of play; nothing while an operation talks to the sign.
    void tick();
    // A navigator button's work: the timer runs only while the preview plays, and a step chosen
    // while playing shows at once.
    void navigate(Navigate button);

signals:
    // A navigator button was clicked: the page brings the program up to date and navigates.
    void navigationClicked(ProgramPreviewPanel::Navigate button);

private:
    QString stepCaption(int step) const;

    const device::OperationGuard& guard_;
    StepPreview* preview_;
    QPushButton* stop_;
    QPushButton* sendFile_;
    QPushButton* saveImage_;
    QLabel* status_;
    QStringList lines_;
    QList<int> times_;
    PreviewPlayer player_;
    QTimer tmFile_;
};

} // namespace lumetra::programs
