#pragma once

#include "connectionsettings.h"
#include "devicefwd.h"

#include <QComboBox>
#include <QDialog>

class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace lumetra::device {

// The port combo: refreshes the port list each time it drops down.
class PortCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
};

// The "Setup" dialog: serial port or LAN address and port, and how exchanges are timed. A value
// that is wrong is said through the prompter.
class TFrmImposta : public QDialog {
    Q_OBJECT
public:
    explicit TFrmImposta(device::Prompter& prompter, QWidget* parent = nullptr);

    // Loads the dialog from the settings and shows it; true (with the new settings) on "Ok".
    bool edit(ConnectionSettings& settings);
    // Whether a key passes the dialog's filter (digits, '.', Backspace, Enter, 37..40).
    static bool keyAllowed(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateEnabled();

    device::Prompter& prompter_;
    QRadioButton* serial_;
    QRadioButton* lan_;
    PortCombo* port_;
    QLineEdit* address_;
    QLineEdit* tcpPort_;
    QComboBox* replyTiming_;
    QComboBox* lanPacing_;
    QSpinBox* adapterBuffer_;
};

} // namespace lumetra::device
