#pragma once

#include "link.h"

class QTcpSocket;

namespace lumetra::device {

// The LAN link over the client socket that the window (or the command-line tool) owns and shares
// between both engines. Works without a running event loop: sends are flushed at once and bytes
// waiting are pulled in when counted.
class TcpLink : public LanLink {
public:
    explicit TcpLink(QTcpSocket& socket);

    int open() override;
    void close() override;
    bool isOpen() const override;
    bool write(QByteArrayView bytes) override;
    qint64 bytesWaiting() override;
    QByteArray read(qint64 max) override;
    QString failureReason() const override;

    void setEndpoint(const QString& address, quint16 port) override;
    QString address() const override { return address_; }
    quint16 port() const override { return port_; }

    QTcpSocket& socket() { return socket_; }

private:
    QTcpSocket& socket_;
    QString address_;
    quint16 port_ = 0;
};

} // namespace lumetra::device
