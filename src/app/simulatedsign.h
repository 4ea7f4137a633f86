#pragma once

#include <QObject>
#include <QProcess>

namespace lumetra::app {

// A lumetra-sign process started by the window, on a free loopback port, so that the program can be
// tried without an installation.
class SimulatedSign : public QObject {
    Q_OBJECT
public:
    explicit SimulatedSign(QObject* parent = nullptr);
    ~SimulatedSign() override;

    // Starts lumetra-sign from the programs' folder, with the given options besides its LAN port (a
    // fault to simulate); false with the reason when it does not come up.
    bool start(QString& error, const QStringList& options = {});
    bool running() const { return process_.state() == QProcess::Running; }
    QString address() const { return address_; }
    int port() const { return port_; }

private:
    QProcess process_;
    QString address_;
    int port_ = 0;
};

} // namespace lumetra::app
