/*
 * Wraps a QSerialPort as the serial link; the device and line settings come from public fields
 * that Open applies. Open resolves the name through SerialPortMap and can check that the system
 * lists the port. It then opens the canonical device, takes an exclusive flock on it, makes reads
 * non-blocking through termios and applies the line settings, giving each failure its own code and
 * a reason kept in failureReason_. Afterwards reads, writes and setting changes go through
 * usable(), which turns a vanished device into a failure. Writes block until sent; reads return at
 * once with what is waiting.
 */
#include "tncomm32.h"

#include "portlock.h"
#include "serialportlist.h"
#include "serialportmap.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace lumetra::device {

namespace {

// Any code outside 1 to 4 falls back to no parity.
QSerialPort::Parity toParity(quint8 code)
{
    switch (code) {
    case 1:
        return QSerialPort::OddParity;
    case 2:
        return QSerialPort::EvenParity;
    case 3:
        return QSerialPort::MarkParity;
    case 4:
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

// Code 1 means one and a half stop bits, not one; 0 and any unknown code give one stop bit.
QSerialPort::StopBits toStopBits(quint8 code)
{
    switch (code) {
    case 1:
        return QSerialPort::OneAndHalfStop;
    case 2:
        return QSerialPort::TwoStop;
    default:
        return QSerialPort::OneStop;
    }
}

// A busy device, naming who holds it when its lock file says.
QString inUseReason(const QString& device, const QString& holder)
{
    return QStringLiteral("%1 cannot be opened: it is in use by %2.").arg(device, holder);
}

// A permission error is reported as a busy port when a lock file names a holder; otherwise the
// message offers both a busy port and a missing group membership as causes.
QString openFailureReason(const QString& device, QSerialPort::SerialPortError error, const QString& holder)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("%1 does not exist: check the port number or plug the adapter in.").arg(device);
    case QSerialPort::PermissionError:
        if (!holder.isEmpty())
            return inUseReason(device, holder);
        return QStringLiteral("%1 cannot be opened: it is in use by another program, or this user may not "
                              "use serial ports (add the user to the 'dialout' group and log in again).")
            .arg(device);
    case QSerialPort::OpenError:
        return QStringLiteral("%1 is already open.").arg(device);
    default:
        return QStringLiteral("%1 cannot be opened.").arg(device);
    }
}

} // namespace

TNComm32::TNComm32() = default;

TNComm32::~TNComm32() = default;

// Every failure path closes the port and clears the port number, so Enabled reports false while
// the reason stays in failureReason_.
int TNComm32::failOpen(int code, const QString& reason)
{
    port_.close();
    portNumber_ = 0;
    failureReason_ = reason;
    return code;
}

int TNComm32::Open()
{
    // A reopen starts from a closed port, so a new device or new settings take effect.
    Close();
    failureReason_.clear();
    const QString device = SerialPortMap::resolve(DeviceName);
    if (device.isEmpty())
        return failOpen(CannotOpen,
                        QStringLiteral("%1 is not a serial port of this system (ports 1-300, 1001 and above)")
                            .arg(DeviceName));
    if (CheckOnOpen || CheckAlways) {
        // ExistsCurrentPort compares portNumber_ with the numbers of the listed ports, so it has
        // to be set first.
        portNumber_ = SerialPortMap::portNumber(DeviceName);
        if (!ExistsCurrentPort())
            return failOpen(CannotOpen, QStringLiteral("%1 is not listed by the system.").arg(device));
    }
    // The device itself, whatever name led to it: a second name for the same device (a symbolic
    // link, a by-id path) must meet the same lock.
    const QString target = QFileInfo(device).canonicalFilePath();
    const QString path = target.isEmpty() ? device : target;
    port_.setPortName(path);
    // The lock holder is looked up under the canonical path, the same path that was opened.
    if (!port_.open(QIODevice::ReadWrite))
        return failOpen(CannotOpen,
                        openFailureReason(device, port_.error(), PortLock::holder(path, lockFolders_)));
    // An advisory lock on the open device, held while it is open, for programs that reach it by
    // a name the lock file does not know.
    if (::flock(static_cast<int>(port_.handle()), LOCK_EX | LOCK_NB) != 0) {
        port_.close(); // first, so that the lock file found is not the one the open just made
        const QString holder = PortLock::holder(path, lockFolders_);
        return failOpen(CannotOpen,
                        inUseReason(device, holder.isEmpty() ? QStringLiteral("another program") : holder));
    }
    // Set here as well for the case where neither check flag made the assignment above.
    portNumber_ = SerialPortMap::portNumber(DeviceName);

    // Reads return at once with whatever is waiting: no minimum count, no inter-byte timer.
    termios attributes{};
    if (::tcgetattr(static_cast<int>(port_.handle()), &attributes) != 0)
        return failOpen(CannotReadTimeouts, QStringLiteral("%1 is not a serial device.").arg(device));
    attributes.c_cc[VMIN] = 0;
    attributes.c_cc[VTIME] = 0;
    if (::tcsetattr(static_cast<int>(port_.handle()), TCSANOW, &attributes) != 0)
        return failOpen(CannotWriteTimeouts, QStringLiteral("%1 refuses its read settings.").arg(device));
    if (::tcgetattr(static_cast<int>(port_.handle()), &attributes) != 0)
        return failOpen(CannotReadState, QStringLiteral("%1 does not report its line settings.").arg(device));
    if (!applyLineSettings())
        return failOpen(
            CannotWriteState,
            QStringLiteral("%1 refuses %2 baud, %3 data bits.").arg(device).arg(Baud).arg(ByteSize));
    return Opened;
}

bool TNComm32::applyLineSettings()
{
    // The chain stops at the first setting the port refuses; the modem lines and the error
    // clearing below run regardless.
    const bool ok = port_.setBaudRate(static_cast<qint32>(Baud)) &&
                    port_.setDataBits(static_cast<QSerialPort::DataBits>(ByteSize)) &&
                    port_.setParity(toParity(Parity)) && port_.setStopBits(toStopBits(StopBits)) &&
                    port_.setFlowControl(QSerialPort::NoFlowControl);
    // DTR and RTS are held inactive; a pseudo-terminal has no modem lines, which is fine.
    port_.setDataTerminalReady(false);
    port_.setRequestToSend(false);
    // A refused setting leaves no error on the port; the return value carries the result.
    port_.clearError();
    return ok;
}

void TNComm32::Close()
{
    // A vanished device is closed all the same: the descriptor is released either way.
    if (port_.isOpen())
        port_.close();
    portNumber_ = 0;
}

bool TNComm32::Enabled() const
{
    return port_.isOpen();
}

bool TNComm32::IsCommActive() const
{
    // A ResourceError marks a device that went away; tcgetattr on the handle then confirms that
    // the descriptor still belongs to a terminal.
    if (!port_.isOpen() || port_.error() == QSerialPort::ResourceError)
        return false;
    termios attributes{};
    return ::tcgetattr(static_cast<int>(port_.handle()), &attributes) == 0;
}

bool TNComm32::usable()
{
    // CheckAlways adds the tcgetattr probe to every use. Only the ResourceError case sets a
    // failure reason.
    if (CheckAlways && !IsCommActive())
        return false;
    if (!Enabled())
        return false;
    if (port_.error() == QSerialPort::ResourceError) {
        failureReason_ = QStringLiteral("%1 has gone away.").arg(port_.portName());
        return false;
    }
    return true;
}

qint64 TNComm32::driverQueueCount() const
{
    int waiting = 0;
    // FIONREAD gives the bytes still held by the driver, not yet pulled into QSerialPort's buffer;
    // a failing ioctl counts as none.
    if (::ioctl(static_cast<int>(port_.handle()), FIONREAD, &waiting) != 0)
        return 0;
    return waiting;
}

int TNComm32::InQueCount()
{
    // When the port is not usable, the last count is returned again instead of 0.
    if (usable())
        lastQueueCount_ = static_cast<int>(port_.bytesAvailable() + driverQueueCount());
    return lastQueueCount_;
}

bool TNComm32::Read(QByteArray& buffer, quint32 count)
{
    buffer.clear();
    if (!usable() || InQueCount() == 0)
        return false;
    // Zero-timeout waits pull in what the driver holds until count bytes are buffered or nothing
    // more is ready; bytes still on the wire are not waited for.
    while (port_.bytesAvailable() < count && port_.waitForReadyRead(0)) {
    }
    buffer = port_.read(count);
    // A zero wait that found nothing can leave a timeout error, which is cleared so it does not
    // linger on the port.
    if (port_.error() == QSerialPort::TimeoutError)
        port_.clearError();
    return !buffer.isEmpty();
}

QByteArray TNComm32::read(qint64 max)
{
    QByteArray buffer;
    // A negative max becomes 0.
    Read(buffer, static_cast<quint32>(qMax<qint64>(0, max)));
    return buffer;
}

bool TNComm32::Write(QByteArrayView bytes)
{
    if (!usable())
        return false;
    if (port_.write(bytes.data(), bytes.size()) != bytes.size())
        return false;
    // Blocking: the whole buffer leaves before the call returns (about a second for 1 KiB at 9600).
    while (port_.bytesToWrite() > 0) {
        if (!port_.waitForBytesWritten(5000))
            return false;
    }
    return true;
}

bool TNComm32::WriteByte(int value)
{
    // Only the low 8 bits are sent: 0x141 sends 0x41.
    const char byte = static_cast<char>(value & 0xFF);
    return Write(QByteArrayView(&byte, 1));
}

void TNComm32::PurgeIn()
{
    if (usable()) {
        // clear drops the driver's input queue, and readAll empties what QSerialPort had already
        // buffered.
        port_.clear(QSerialPort::Input);
        port_.readAll();
    }
}

void TNComm32::PurgeOut()
{
    if (usable())
        port_.clear(QSerialPort::Output);
}

bool TNComm32::modemLine(bool dtr, bool level)
{
    // An unusable port reports success, so setting a line on a closed port is not treated as an
    // error.
    if (!usable())
        return true;
    return dtr ? port_.setDataTerminalReady(level) : port_.setRequestToSend(level);
}

bool TNComm32::SetRTS()
{
    return modemLine(false, true);
}
bool TNComm32::ClearRTS()
{
    return modemLine(false, false);
}
bool TNComm32::SetDTR()
{
    return modemLine(true, true);
}
bool TNComm32::ClearDTR()
{
    return modemLine(true, false);
}

void TNComm32::applySetting(bool ok, const char* message)
{
    // Failures reach the message sink when one is set; otherwise they pass without a message.
    if (!ok && messageSink_)
        messageSink_(QString::fromLatin1(message));
}

void TNComm32::SetBaud(quint32 value)
{
    // Stored even when the port is closed, so the next Open applies it through applyLineSettings.
    Baud = value;
    if (usable()) {
        applySetting(port_.setBaudRate(static_cast<qint32>(value)), "Error Setting BaudRate");
        // DTR and RTS are held inactive after a baud change, as on open.
        port_.setDataTerminalReady(false);
        port_.setRequestToSend(false);
    }
}

void TNComm32::SetParity(quint8 value)
{
    Parity = value;
    if (usable())
        applySetting(port_.setParity(toParity(value)), "Error Setting Parity");
}

void TNComm32::SetStopBits(quint8 value)
{
    StopBits = value;
    if (usable())
        applySetting(port_.setStopBits(toStopBits(value)), "Error Setting StopBits");
}

void TNComm32::SetByteSize(quint8 value)
{
    ByteSize = value;
    if (usable())
        applySetting(port_.setDataBits(static_cast<QSerialPort::DataBits>(value)), "Error Setting ByteSize");
}

void TNComm32::setLineFormat(quint8 byteSize, quint8 parity, quint8 stopBits)
{
    // Each setter stores its value and applies it only when the port is usable.
    SetByteSize(byteSize);
    SetParity(parity);
    SetStopBits(stopBits);
}

bool TNComm32::ExistsCurrentPort() const
{
    const QStringList ports = systemSerialPorts();
    for (const QString& name : ports) {
        // Matching is by port number, not by name: a port opened as "COM3" matches a listed
        // /dev/ttyS2.
        if (SerialPortMap::portNumber(name) == portNumber_)
            return true;
    }
    return false;
}

} // namespace lumetra::device
