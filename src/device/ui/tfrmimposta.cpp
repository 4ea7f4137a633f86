/*
 * A modal dialog that edits ConnectionSettings: serial or LAN, a port number or device path, the
 * LAN address and port, and reply timing and LAN pacing. edit fills the fields from the settings
 * and runs the dialog in a loop. On Ok it parses the fields into a copy and writes the copy back
 * only when parsing succeeds; otherwise it shows the error through the prompter and opens the
 * dialog again. An event filter limits what can be typed in the three text fields, and PortCombo
 * refreshes its port list each time it drops down.
 */
#include "tfrmimposta.h"

#include "prompter.h"
#include "serialportlist.h"
#include "serialportmap.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lumetra::device {

// The list is rebuilt only when RefreshSerialPorts changed it. The typed text is saved first
// because clear() would also empty the edit field.
void PortCombo::showPopup()
{
    QStringList ports;
    for (int i = 0; i < count(); ++i)
        ports.append(itemText(i));
    const QStringList before = ports;
    RefreshSerialPorts(ports, QString(), true);
    if (ports != before) {
        const QString typed = currentText();
        clear();
        addItems(ports);
        setEditText(typed);
    }
    QComboBox::showPopup();
}

bool TFrmImposta::keyAllowed(int key)
{
    // Only the low byte of the code is compared. It accepts backspace (8), carriage return (13),
    // '.' (46), the digits, and codes 37 to 40.
    const int code = key & 0xFF;
    return code == 8 || code == 13 || code == 46 || (code >= '0' && code <= '9') ||
           (code >= 37 && code <= 40);
}

TFrmImposta::TFrmImposta(device::Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter)
{
    setObjectName(QStringLiteral("TFrmImposta"));
    setWindowTitle(QStringLiteral("Setup"));
    auto* group = new QGroupBox(QStringLiteral("Select communication (Com/Lan)"), this);
    serial_ = new QRadioButton(QStringLiteral("Serial port"), group);
    serial_->setObjectName(QStringLiteral("RBCom"));
    lan_ = new QRadioButton(QStringLiteral("LAN"), group);
    lan_->setObjectName(QStringLiteral("RBLan"));
    serial_->setChecked(true);
    port_ = new PortCombo(group);
    port_->setObjectName(QStringLiteral("CBCon"));
    port_->setEditable(true);
    port_->setToolTip(
        QStringLiteral("A port number (1 is /dev/ttyS0, 101 is /dev/ttyUSB0) or a device path"));
    address_ = new QLineEdit(group);
    address_->setObjectName(QStringLiteral("EdtIp"));
    address_->setMaxLength(200);
    tcpPort_ = new QLineEdit(group);
    tcpPort_->setObjectName(QStringLiteral("EdtPorta"));
    tcpPort_->setMaxLength(200);
    // The filter sits on the combo's inner line edit, because that widget receives the key
    // presses, not the combo itself.
    for (QWidget* field : {static_cast<QWidget*>(port_->lineEdit()), static_cast<QWidget*>(address_),
                           static_cast<QWidget*>(tcpPort_)})
        field->installEventFilter(this);

    auto* form = new QFormLayout(group);
    form->addRow(serial_);
    form->addRow(QStringLiteral("Com"), port_);
    form->addRow(lan_);
    form->addRow(QStringLiteral("IpAddress"), address_);
    form->addRow(QStringLiteral("Port"), tcpPort_);

    auto* timing = new QGroupBox(QStringLiteral("Timing"), this);
    replyTiming_ = new QComboBox(timing);
    replyTiming_->setObjectName(QStringLiteral("CBReplyTiming"));
    for (const ReplyTiming choice : {ReplyTiming::QuietLine, ReplyTiming::CompleteReplies})
        replyTiming_->addItem(replyTimingCaption(choice), static_cast<int>(choice));
    replyTiming_->setToolTip(QStringLiteral(
        "Take complete replies: a reply is taken as soon as it is whole and its check verifies.\n"
        "Wait for a quiet line: a reply is taken once no byte has come for a while."));
    lanPacing_ = new QComboBox(timing);
    lanPacing_->setObjectName(QStringLiteral("CBLanPacing"));
    for (const LanPacing choice : {LanPacing::FixedPauses, LanPacing::PacedByWire})
        lanPacing_->addItem(lanPacingCaption(choice), static_cast<int>(choice));
    lanPacing_->setToolTip(QStringLiteral(
        "Paced by the wire: never more bytes than the adapter holds, waits from the baud rate.\n"
        "Fixed pauses: a fixed pause after every request, for adapters that need it."));
    adapterBuffer_ = new QSpinBox(timing);
    adapterBuffer_->setObjectName(QStringLiteral("SEAdapterBuffer"));
    adapterBuffer_->setRange(LinkTiming::MinAdapterBuffer, LinkTiming::MaxAdapterBuffer);
    adapterBuffer_->setSuffix(QStringLiteral(" bytes"));
    adapterBuffer_->setToolTip(
        QStringLiteral("What the sign's network adapter holds on its way to the line"));
    auto* timingForm = new QFormLayout(timing);
    timingForm->addRow(QStringLiteral("Reply timing:"), replyTiming_);
    timingForm->addRow(QStringLiteral("LAN pacing:"), lanPacing_);
    timingForm->addRow(QStringLiteral("Adapter buffer:"), adapterBuffer_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("GBOk"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("GBEsc"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // updateEnabled also runs at the end of edit, because setChecked emits no toggled signal when
    // the state does not change.
    connect(serial_, &QRadioButton::toggled, this, &TFrmImposta::updateEnabled);
    connect(lanPacing_, &QComboBox::currentIndexChanged, this, &TFrmImposta::updateEnabled);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(timing);
    layout->addWidget(buttons);
}

bool TFrmImposta::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys for moving, deleting and leaving the field always pass, whatever text they carry.
        const bool editing =
            key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Left ||
            key->key() == Qt::Key_Right || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
            key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape ||
            key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        const QString text = key->text();
        // A typed device path is always accepted in the port field.
        const bool portPath =
            watched == port_->lineEdit() &&
            (port_->currentText().startsWith(QLatin1Char('/')) || text == QStringLiteral("/"));
        // Returning true swallows the key. In the IP field '5' passes but 'a' is dropped. In the
        // port field anything passes once the text starts with '/'.
        if (!editing && !portPath && !(text.size() == 1 && keyAllowed(text.at(0).unicode())))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmImposta::updateEnabled()
{
    const bool serial = serial_->isChecked();
    port_->setEnabled(serial);
    address_->setEnabled(!serial);
    tcpPort_->setEnabled(!serial);
    lanPacing_->setEnabled(!serial);
    // The adapter buffer is used only by wire pacing, so it is enabled only for the LAN with
    // PacedByWire chosen.
    adapterBuffer_->setEnabled(!serial &&
                               lanPacing_->currentData().toInt() == static_cast<int>(LanPacing::PacedByWire));
}

bool TFrmImposta::edit(ConnectionSettings& settings)
{
    QStringList ports;
    ListSerialPorts(ports, QString(), true);
    port_->clear();
    port_->addItems(ports);
    lan_->setChecked(settings.UseLan);
    serial_->setChecked(!settings.UseLan);
    // A stored device path is shown in place of the port number, matching how TSA gives PortDevice
    // precedence.
    port_->setEditText(settings.PortDevice.isEmpty() ? QString::number(settings.PortNumber)
                                                     : settings.PortDevice);
    address_->setText(settings.LanAddress);
    tcpPort_->setText(QString::number(settings.LanPort));
    // findData returns -1 for a stored value with no item, and that leaves no item selected.
    replyTiming_->setCurrentIndex(replyTiming_->findData(static_cast<int>(settings.timing.replies)));
    lanPacing_->setCurrentIndex(lanPacing_->findData(static_cast<int>(settings.timing.lanPacing)));
    adapterBuffer_->setValue(settings.timing.adapterBuffer);
    updateEnabled();
    // Each pass shows the dialog again after an error, with the user's last input still in the
    // fields.
    for (;;) {
        if (exec() != QDialog::Accepted)
            return false;
        // Checked as a whole: nothing changes until every field is right.
        // The fields of the link not chosen are left as they were (they are disabled).
        ConnectionSettings chosen = settings;
        chosen.UseLan = lan_->isChecked();
        chosen.timing.replies = static_cast<ReplyTiming>(replyTiming_->currentData().toInt());
        chosen.timing.lanPacing = static_cast<LanPacing>(lanPacing_->currentData().toInt());
        chosen.timing.adapterBuffer = adapterBuffer_->value();
        QString error;
        // Only the chosen link's fields are parsed. For the LAN, the port is parsed only after the
        // address succeeds, so error holds the first failure.
        if (chosen.UseLan ? parseLanAddress(address_->text(), chosen, error) &&
                                parseLanPort(tcpPort_->text(), chosen, error)
                          : parseSerialPort(port_->currentText(), chosen, error)) {
            settings = chosen;
            return true;
        }
        prompter_.message(error);
    }
}

} // namespace lumetra::device
