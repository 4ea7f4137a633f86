/*
 * Wraps a device link so that each byte written and each byte read is tallied, while every call
 * goes straight on to the wrapped link. The template keeps the counts and forwards the common link
 * calls; the serial and LAN subclasses also forward their own settings. A caller resets the
 * counts, runs an operation, then reads total().
 */
#pragma once

#include "link.h"

namespace lumetra::bench {

// A link that counts the bytes crossing it, both ways, and passes everything on to another.
template <class Base> class CountingLinkOf : public Base {
public:
    explicit CountingLinkOf(Base& inner) : inner_(inner) {}

    qint64 sent = 0;
    qint64 received = 0;
    qint64 total() const { return sent + received; }
    void reset() { sent = received = 0; }

    int open() override { return inner_.open(); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    bool write(QByteArrayView bytes) override
    {
        // Counted before the inner write and whatever it returns, so a failed write still adds its
        // bytes.
        sent += bytes.size();
        return inner_.write(bytes);
    }
    qint64 bytesWaiting() override { return inner_.bytesWaiting(); }
    QByteArray read(qint64 max) override
    {
        QByteArray bytes = inner_.read(max);
        // Counts only what the inner read returned, which may be fewer than max.
        received += bytes.size();
        return bytes;
    }
    QString failureReason() const override { return inner_.failureReason(); }

protected:
    // Held by reference, so the wrapped link must outlive this one.
    Base& inner_;
};

class CountingSerialLink : public CountingLinkOf<device::SerialLink> {
public:
    using CountingLinkOf::CountingLinkOf;
    void setDeviceName(const QString& name) override { inner_.setDeviceName(name); }
    QString deviceName() const override { return inner_.deviceName(); }
    void setBaud(quint32 baud) override { inner_.setBaud(baud); }
    quint32 baud() const override { return inner_.baud(); }
    void setLineFormat(quint8 byteSize, quint8 parity, quint8 stopBits) override
    {
        inner_.setLineFormat(byteSize, parity, stopBits);
    }
};

class CountingLanLink : public CountingLinkOf<device::LanLink> {
public:
    using CountingLinkOf::CountingLinkOf;
    void setEndpoint(const QString& address, quint16 port) override { inner_.setEndpoint(address, port); }
    QString address() const override { return inner_.address(); }
    quint16 port() const override { return inner_.port(); }
};

} // namespace lumetra::bench
