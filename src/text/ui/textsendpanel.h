#pragma once

#include "devicefwd.h"
#include "textpage.h"
#include "widgetsfwd.h"

#include <QGroupBox>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QSlider;

namespace lumetra::text {

class TextSender;

// The "Send" group of the Text page: the sending buttons, "Send on changing text", the brightness
// and the scroll speed (each sent as soon as it is chosen), "Update" and "Clear display". Every
// send of the page goes through it, with the sliders' brightness and scroll speed; a cell changed
// while an operation runs waits here for the operation's end.
class TextSendPanel : public QGroupBox {
    Q_OBJECT
public:
    // Its controls join the page's `idle` list: each waits for the running operation, and sending
    // everything or sending on change also needs the sign online.
    TextSendPanel(TextSender& sender, const TextPage& page, const device::WindowState& state,
                  device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
                  widgets::IdleControls& idle, QWidget* parent = nullptr);

    // The cell "Send selected text" sends: the focused one, if any.
    std::function<std::optional<CellRef>()> focusedCell;

    // The sliders and "Send on changing text" as the settings keep them.
    void setSliders(int brightness, int scrollSpeed, bool autoSend);
    int brightness() const;
    int scrollSpeed() const;
    // Changes go to the sign: "Send on changing text" is ticked and the sign is online.
    bool autoSend() const;
    // Whether "Send on changing text" is ticked, online or not (the setting kept).
    bool autoSendChecked() const;

    // The text sender's sends, with the sliders' brightness and scroll speed.
    void sendLine(const CellRef& at);
    void sendCells(bool nonEmptyOnly);
    void sendScrollRow(bool start);
    void sendCounter(const CellRef& at);
    // A changed cell when changes go to the sign: at once, or once the running operation has ended.
    void sendChanged(const CellRef& at);
    // The main timer's duty: a cell changed while an operation ran goes once none runs.
    void sendPending(bool busy);

private:
    void prepareSend();
    // "TBLum", "GBUpdateLux": the level; "TBScroll": the scroll speed.
    void sendLevel(QSlider* slider);

    TextSender& sender_;
    const TextPage& page_;
    const device::WindowState& state_;
    device::OperationGuard& guard_;
    device::Clock& clock_;
    device::Prompter& prompter_;
    std::optional<CellRef> pendingSend_; // a line typed while an operation ran, sent once it ended
    QCheckBox* autoSend_;
    QSlider* brightness_;
    QSlider* scrollSpeed_;
    QLabel* sending_;
};

} // namespace lumetra::text
