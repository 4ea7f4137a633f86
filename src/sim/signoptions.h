#pragma once

#include "faultplan.h"
#include "signunits.h"

#include <QString>
#include <QStringList>

namespace lumetra::sim {

// How lumetra-sign was asked to run.
struct SignOptions {
    bool lan = false;
    QString lanHost = QStringLiteral("127.0.0.1");
    quint16 lanPort = 0; // 0: a free port
    bool pty = false;
    QString ptyLink;
    SignUnits units;
    int baud = 0; // 0: answers leave at once
    // With baud: the LAN adapter passes what it receives on at the baud rate and holds at most this
    // many bytes meanwhile; more are lost. 0: it holds everything.
    int adapterBuffer = 0;
    QString stateDir;
    QString logPath;
    bool show = false;
    QString facePath; // a PNG of the face, rewritten whenever it changes
    bool window = false;
    int temperature = 21;
    int humidity = 50;
    bool flashError = false;
    bool sensorError = false;
    FaultOptions faults;

    // The wire time of one byte at the baud rate, 10 bits a byte (8N1); 0 without pacing.
    double byteMs() const { return baud > 0 ? 10000.0 / baud : 0.0; }
};

// Parses the command line (without the program name). On a usage error returns false with the
// reason; `help` is set when help was asked for.
bool parseSignOptions(const QStringList& arguments, SignOptions& options, QString& error, bool& help);

QString signUsage();

} // namespace lumetra::sim
