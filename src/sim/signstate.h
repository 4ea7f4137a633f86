#pragma once

#include "configurationrecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

namespace lumetra::sim {

// One memory bank of the graphic display: its 256-byte header and the file it holds.
struct Bank {
    QByteArray header = QByteArray(256, '\xFF'); // an erased bank reads 0xFF
    QByteArray data;
    bool operator==(const Bank&) const = default;
};

// How a line was sent: blinking, and for the scrolling rows their height (1 or 2 text rows).
struct LineStyle {
    bool blink = false;
    int height = 1;
    bool operator==(const LineStyle&) const = default;
};

// A test the displays show until the next text or the clear code: '1' every display's address,
// '2' the line test (every LED lit), '3' LED row `value` (0..15), '4' LED column `value` (0..95)
// of every display; 0 none.
struct TestPattern {
    char test = 0;
    int value = 0;
    bool operator==(const TestPattern&) const = default;
};

// The timing device's last result, shown on the display marked for it: the competitor's number,
// name (from the names image in memory area 7, trimmed; empty when the image has none for the
// number) and the result as received.
struct TimingShown {
    int competitor = 0;
    QByteArray name;
    QByteArray result;
    bool operator==(const TimingShown&) const = default;
};

// Everything the simulated installation remembers.
struct SignState {
    static constexpr int BankCount = 17; // banks 1..16 hold programs; the 17th exists for erasing
    static constexpr int BankCapacity = 0xFF00;
    static constexpr int MemoryAreaCount = 8; // areas 0..7: images 0 and 2, the names image 7
    static constexpr int NamesArea = 7;
    static constexpr int NameRecordSize = 16; // competitor n's record starts at (n - 1) x 16

    // The sign's clock runs this many milliseconds ahead of the PC's.
    qint64 clockOffsetMs = 0;
    int temperature = 21;
    int humidity = 50;
    bool flashError = false;
    bool sensorError = false;
    int setup = 0;
    QByteArray configuration = device::EncodeConfiguration(device::ConfigurationRecord{});
    QMap<int, QByteArray> memoryAreas;
    QMap<int, QByteArray> lines; // text last sent for each line number
    QMap<int, LineStyle> lineStyles;
    TestPattern testShown;
    // Until a text or a program changes the display it is shown on.
    std::optional<TimingShown> timingShown;
    int brightnessLevel = 3;   // 1..3, a percentage of the configuration each
    int scrollSpeed = 1;       // 1..9
    int runningBank = 0;       // 0: no program runs
    qint64 programStartMs = 0; // the face's phase when the running program was started
    bool held = false;
    std::array<Bank, BankCount> banks;
    // The firmware version each unit runs since it was updated, by unit name ("17", "3", "3.2");
    // a unit not named here runs what the installation was started with.
    QMap<QString, QString> firmware;
    // The units sitting in their boot loader, by the same names: woken, and not yet restarted
    // after a good check.
    QSet<QString> inBootLoader;
    // Whether the installation has power; without it no unit answers. Not kept: a restart is the
    // power coming back.
    bool powered = true;

    // What the units were asked to do that leaves nothing else behind.
    QStringList tests;
    QStringList bootLog;

    QDateTime clock() const { return QDateTime::currentDateTime().addMSecs(clockOffsetMs); }
};

} // namespace lumetra::sim
