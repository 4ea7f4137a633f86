#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace lumetra::device {

// The byte pipe the engines talk through. Nothing here blocks longer than one system call, except
// write, which sends the whole buffer.
class Link {
public:
    virtual ~Link() = default;
    // Opens (serial) or starts connecting (LAN). 0 means opened or connecting; any other value is a
    // failure code of the implementation.
    virtual int open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Sends the whole buffer; false when the link refused it.
    virtual bool write(QByteArrayView bytes) = 0;
    // Bytes received and not yet read, without waiting.
    virtual qint64 bytesWaiting() = 0;
    // Up to max of the bytes waiting, without waiting.
    virtual QByteArray read(qint64 max) = 0;
    // Why the last open failed or the link broke, in words a user can act on; empty when fine.
    virtual QString failureReason() const = 0;

    // The Clock instant (ms) at which the last reply read through this link was taken as soon as it
    // was whole, -1 when it was not: what follows it is dropped before the next request, whichever
    // engine sends it (ReplyReceiver).
    qint64 wholeReplyAt = -1;
};

// A link to a serial device, configured by device name and line settings.
class SerialLink : public Link {
public:
    virtual void setDeviceName(const QString& name) = 0;
    virtual QString deviceName() const = 0;
    virtual void setBaud(quint32 baud) = 0;
    virtual quint32 baud() const = 0;
    // Byte size in bits; parity 0 none, 1 odd, 2 even, 3 mark, 4 space; stop bits 0 one, 1 one and a
    // half, 2 two.
    virtual void setLineFormat(quint8 byteSize, quint8 parity, quint8 stopBits) = 0;
};

// A TCP client link to the installation's network adapter.
class LanLink : public Link {
public:
    virtual void setEndpoint(const QString& address, quint16 port) = 0;
    virtual QString address() const = 0;
    virtual quint16 port() const = 0;

    // The Clock instant (ms) at which the sign's network adapter will have passed on to the serial
    // line everything written through this link, as far as the writers know. Kept with the link so
    // that both engines, which share it, pace their writes against the one adapter.
    double adapterEmptyAt = 0;
};

} // namespace lumetra::device
