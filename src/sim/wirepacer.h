#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

namespace lumetra::sim {

// Lets bytes leave no faster than a given pace: the wire time of a baud rate, or a trickle.
// Without a pace they leave at once.
class WirePacer : public QObject {
    Q_OBJECT
public:
    using Writer = std::function<void(const QByteArray&)>;

    WirePacer(Writer writer, QObject* parent = nullptr);

    // The milliseconds since the pacer started, the time base of everything below.
    double now() const { return clock_.nsecsElapsed() / 1e6; }
    // Queues bytes to leave one every perByteMs, the first not before notBefore.
    void send(const QByteArray& bytes, double perByteMs, double notBefore);
    // Drops whatever has not left yet.
    void clear();

private:
    void flush();

    struct Pending {
        double due;
        char byte;
    };
    Writer writer_;
    QElapsedTimer clock_;
    QTimer timer_;
    QList<Pending> pending_;
    double lastDue_ = 0;
};

} // namespace lumetra::sim
