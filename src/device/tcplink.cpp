/*
 * Adapts a QTcpSocket it does not own to the LanLink interface without needing an event loop. open
 * starts a connection only from the unconnected state. isOpen, write and bytesWaiting poll the
 * socket with zero-timeout waits, so its state and buffers advance on the caller's own thread.
 */
#include "tcplink.h"

#include <QTcpSocket>

namespace lumetra::device {

TcpLink::TcpLink(QTcpSocket& socket) : socket_(socket) {}

void TcpLink::setEndpoint(const QString& address, quint16 port)
{
    address_ = address;
    port_ = port;
}

int TcpLink::open()
{
    // Asking an active or connecting socket to open has no effect.
    if (socket_.state() == QAbstractSocket::UnconnectedState)
        socket_.connectToHost(address_, port_);
    return 0;
}

void TcpLink::close()
{
    socket_.abort();
}

bool TcpLink::isOpen() const
{
    // A zero wait lets a connection in progress finish here, so polling isOpen can see it become
    // connected.
    if (socket_.state() == QAbstractSocket::ConnectingState)
        socket_.waitForConnected(0);
    return socket_.state() == QAbstractSocket::ConnectedState;
}

bool TcpLink::write(QByteArrayView bytes)
{
    if (!isOpen())
        return false;
    const bool queued = socket_.write(bytes.data(), bytes.size()) == bytes.size();
    socket_.flush();
    return queued;
}

qint64 TcpLink::bytesWaiting()
{
    if (socket_.state() == QAbstractSocket::ConnectedState) {
        socket_.flush();
        // Pulls in whatever the socket has received so far, since no event loop does it.
        socket_.waitForReadyRead(0);
    }
    return socket_.bytesAvailable();
}

QByteArray TcpLink::read(qint64 max)
{
    return socket_.read(max);
}

QString TcpLink::failureReason() const
{
    if (socket_.state() == QAbstractSocket::ConnectedState)
        return {};
    return QStringLiteral("No connection to %1:%2 (%3).").arg(address_).arg(port_).arg(socket_.errorString());
}

} // namespace lumetra::device
