#pragma once

#include "link.h"
#include "portlock.h"

#include <QSerialPort>

#include <functional>

namespace lumetra::device {

// The serial port: opens one device by name, applies the line settings with DTR and RTS held
// inactive, and offers non-blocking byte I/O with a count of the bytes waiting.
//
// The program makes one instance and hands it to both engines, which therefore share one handle:
// an open by either replaces it and a close by either closes it. The engines never hold the port at
// the same time.
class TNComm32 : public SerialLink {
public:
    // Codes returned by Open.
    enum OpenResult {
        Opened = 0,
        CannotOpen = 1,         // not listed (with a check set), absent, in use, or not permitted
        CannotReadTimeouts = 2, // the terminal attributes cannot be read
        CannotWriteTimeouts = 3,
        CannotReadState = 4,
        CannotWriteState = 5, // the line settings are refused
    };

    using MessageSink = std::function<void(const QString&)>;

    TNComm32();
    ~TNComm32() override;

    // Properties, with the defaults of the component.
    quint32 Baud = 38400;
    QString DeviceName = QStringLiteral("COM1");
    quint8 Parity = 0;
    quint8 StopBits = 2;
    quint8 ByteSize = 8;
    quint16 InBuf = 4096;
    quint16 OutBuf = 4096;
    bool CheckOnOpen = false;
    bool CheckAlways = false;

    int Open();
    void Close();
    bool Enabled() const;
    bool IsCommActive() const;
    // Reads count bytes into buffer; false when nothing is waiting or the read failed.
    bool Read(QByteArray& buffer, quint32 count);
    bool Write(QByteArrayView bytes);
    bool WriteByte(int value);
    void PurgeIn();
    void PurgeOut();
    int InQueCount();
    bool SetRTS();
    bool ClearRTS();
    bool SetDTR();
    bool ClearDTR();
    void SetBaud(quint32 value);
    void SetParity(quint8 value);
    void SetStopBits(quint8 value);
    void SetByteSize(quint8 value);
    bool ExistsCurrentPort() const;
    int PortNumber() const { return portNumber_; }

    // Where the setters' failure messages go (a message box in the window); ignored when unset.
    void setMessageSink(MessageSink sink) { messageSink_ = std::move(sink); }
    // Where the lock files of busy ports are looked for, to name who holds one (PortLock).
    void setLockFolders(const QStringList& folders) { lockFolders_ = folders; }

    // Link
    int open() override { return Open(); }
    void close() override { Close(); }
    bool isOpen() const override { return Enabled(); }
    bool write(QByteArrayView bytes) override { return Write(bytes); }
    qint64 bytesWaiting() override { return InQueCount(); }
    QByteArray read(qint64 max) override;
    QString failureReason() const override { return failureReason_; }

    // SerialLink
    void setDeviceName(const QString& name) override { DeviceName = name; }
    QString deviceName() const override { return DeviceName; }
    void setBaud(quint32 baud) override { SetBaud(baud); }
    quint32 baud() const override { return Baud; }
    void setLineFormat(quint8 byteSize, quint8 parity, quint8 stopBits) override;

private:
    // The guard every I/O operation starts with: false when the port must not be touched.
    bool usable();
    int failOpen(int code, const QString& reason);
    bool applyLineSettings();
    void applySetting(bool ok, const char* message);
    qint64 driverQueueCount() const;
    bool modemLine(bool dtr, bool level);

    QSerialPort port_;
    int portNumber_ = 0;
    int lastQueueCount_ = 0;
    QString failureReason_;
    MessageSink messageSink_;
    QStringList lockFolders_ = PortLock::systemFolders();
};

} // namespace lumetra::device
