#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace lumetra::sim {

// The simulated installation's serial line: a pseudo-terminal whose slave side the program opens
// like any serial device. The simulator keeps a slave descriptor of its own open, so the line
// never hangs up between the program's operations.
class PtyEndpoint : public QObject {
    Q_OBJECT
public:
    explicit PtyEndpoint(QObject* parent = nullptr);
    ~PtyEndpoint() override;

    // Makes the pseudo-terminal; with a link path, also a symbolic link to its slave.
    bool open(const QString& link, QString* error);
    QString slavePath() const { return slavePath_; }
    void write(const QByteArray& bytes);
    void close();

signals:
    void received(const QByteArray& bytes);

private:
    void readAvailable();

    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
    QString link_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace lumetra::sim
