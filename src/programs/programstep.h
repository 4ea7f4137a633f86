#pragma once

#include <QString>

namespace lumetra::programs {

// One step of a program as it is built: the page file shown, for how many seconds, with which
// effect and speed, and whether the previous page is cleared first.
struct ProgramStep {
    QString FileName;
    int Time = 2;
    int Effect = 0;
    bool CancelPrevious = false;
    int Speed = 3;
    qint64 FileAge = 0; // the page file's modification stamp, filled in while building
    bool operator==(const ProgramStep&) const = default;
};

// A step as the programs page's grid shows it: every cell a text.
struct StepRow {
    QString File;
    QString Time;
    QString Cancel; // "YES" or "NO"
    QString Effect;
    QString Speed;
    bool operator==(const StepRow&) const = default;
};

} // namespace lumetra::programs
