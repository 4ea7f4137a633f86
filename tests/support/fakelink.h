#pragma once

#include "clock.h"
#include "link.h"

#include <QByteArray>
#include <QList>

#include <functional>

namespace lumetra::testing {

// What a scripted peer sends back: bytes that start arriving `delayMs` after the request was
// written, one every `perByteMs` (all at once when 0).
struct Delivery {
    QByteArray bytes;
    int delayMs = 10;
    int perByteMs = 0;
};

// The peer's script: called with each frame written and its index; returns the deliveries.
using Responder = std::function<QList<Delivery>(const QByteArray& written, int index)>;

struct Written {
    qint64 at;
    QByteArray bytes;
};

// A link whose far end is a script, on virtual time. Base is SerialLink or LanLink.
template <class Base> class FakeLinkOf : public Base {
public:
    explicit FakeLinkOf(const device::Clock& clock) : clock_(clock) {}

    // Scripting.
    Responder responder;
    int openResult = 0;      // what open() returns
    int opensBeforeOpen = 0; // LAN: open() calls that leave the link still connecting
    QList<Written> writes;
    int openCalls = 0;
    int closeCalls = 0;

    // Bytes that arrive at a given instant, whatever was written.
    void deliverAt(qint64 at, const QByteArray& bytes, int perByteMs = 0)
    {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            arrivals_.append({at + i * perByteMs, bytes[i]});
    }
    // Everything received and not yet read, whether it has arrived or not.
    qsizetype pendingBytes() const { return arrivals_.size(); }

    int open() override
    {
        ++openCalls;
        if (openResult != 0)
            return openResult;
        open_ = openCalls > opensBeforeOpen;
        return 0;
    }
    void close() override
    {
        ++closeCalls;
        open_ = false;
    }
    bool isOpen() const override { return open_; }
    bool write(QByteArrayView bytes) override
    {
        if (!open_)
            return false;
        const QByteArray frame = bytes.toByteArray();
        writes.append({clock_.now(), frame});
        if (responder) {
            for (const Delivery& d : responder(frame, static_cast<int>(writes.size()) - 1))
                deliverAt(clock_.now() + d.delayMs, d.bytes, d.perByteMs);
        }
        return true;
    }
    qint64 bytesWaiting() override
    {
        qint64 n = 0;
        for (const auto& a : arrivals_)
            n += a.at <= clock_.now() ? 1 : 0;
        return n;
    }
    QByteArray read(qint64 max) override
    {
        QByteArray out;
        while (!arrivals_.isEmpty() && out.size() < max && arrivals_.first().at <= clock_.now())
            out.append(arrivals_.takeFirst().byte);
        return out;
    }
    QString failureReason() const override { return open_ ? QString() : QStringLiteral("scripted failure"); }

protected:
    struct Arrival {
        qint64 at;
        char byte;
    };
    const device::Clock& clock_;
    QList<Arrival> arrivals_;
    bool open_ = false;
};

class FakeSerialLink : public FakeLinkOf<device::SerialLink> {
public:
    using FakeLinkOf::FakeLinkOf;
    QString device;
    quint32 currentBaud = 0;
    QList<quint32> baudHistory;
    void setDeviceName(const QString& name) override { device = name; }
    QString deviceName() const override { return device; }
    void setBaud(quint32 baud) override
    {
        currentBaud = baud;
        baudHistory.append(baud);
    }
    quint32 baud() const override { return currentBaud; }
    void setLineFormat(quint8, quint8, quint8) override {}
    // Baud in force when each frame was written.
    QList<quint32> baudAtWrite;
    bool write(QByteArrayView bytes) override
    {
        baudAtWrite.append(currentBaud);
        return FakeLinkOf::write(bytes);
    }
};

class FakeLanLink : public FakeLinkOf<device::LanLink> {
public:
    using FakeLinkOf::FakeLinkOf;
    QString host;
    quint16 tcpPort = 0;
    void setEndpoint(const QString& address, quint16 port) override
    {
        host = address;
        tcpPort = port;
    }
    QString address() const override { return host; }
    quint16 port() const override { return tcpPort; }
};

// Answers every request with the same bytes.
inline Responder alwaysReply(const QByteArray& bytes, int delayMs = 10)
{
    return [bytes, delayMs](const QByteArray&, int) { return QList<Delivery>{{bytes, delayMs, 0}}; };
}

// Answers the requests in turn with the given replies; an empty reply is silence.
inline Responder replySequence(const QList<QByteArray>& replies, int delayMs = 10)
{
    return [replies, delayMs](const QByteArray&, int index) {
        if (index >= replies.size() || replies[index].isEmpty())
            return QList<Delivery>{};
        return QList<Delivery>{{replies[index], delayMs, 0}};
    };
}

} // namespace lumetra::testing
