#pragma once

#include "devicefwd.h"
#include "operationguard.h"

#include <functional>
#include <optional>

namespace lumetra::maintenance {

// The displays' visual tests: every display's address, the line test, and one LED row (1..16) or
// one LED column (1..96) lit at once.
class DisplayTests {
public:
    static constexpr int Address = 17;
    static constexpr int TimeOut = 2000;      // address visualization and line test
    static constexpr int LightTimeOut = 1000; // one row or column
    static constexpr int Rows = 16;
    static constexpr int Columns = 96;
    enum class Line { Rows, Columns };

    DisplayTests(device::OperationGuard& guard, device::Prompter& prompter)
        : guard_(guard), prompter_(prompter)
    {
    }

    // "Address visualization", "Line test": false, with "Communication error", when unanswered.
    bool IndirizziDisplayExecute();
    bool TestLineaExecute();
    // Lights row or column n alone.
    bool light(Line line, int n);

private:
    bool run(int timeOut, int tries, int kind, int value);

    device::OperationGuard& guard_;
    device::Prompter& prompter_;
};

// "Visual led test": one LED row (or column) after the other, a step every `interval` ms, from the
// chosen one on and round again, until stopped. The test holds the link open and the program busy
// from its start to its stop; its steps are paced by the 100 ms ticks of its timer.
class SteppedTest {
public:
    using Line = DisplayTests::Line;
    static constexpr int TickMs = 100;
    static constexpr int StartTimeOut = 800;
    static constexpr int MinInterval = 100;
    static constexpr int MaxInterval = 100000;

    SteppedTest(device::OperationGuard& guard, device::Prompter& prompter)
        : guard_(guard), prompter_(prompter)
    {
    }

    // CSTestRighe, CSTestColonne, CSVel.
    int row = 1;
    int column = 1;
    int interval = 1000;
    // Called after every step, with the row or column it lit.
    std::function<void()> onStep;

    // "Test rows", "Test columns": the current row (column) lit; the test then runs.
    bool GBTestRigheClick() { return start(Line::Rows); }
    bool GBTestColClick() { return start(Line::Columns); }
    // "Stop": the link closes and the program is no longer busy.
    void GBStop1Click();
    // One tick of the 100 ms timer.
    void TmGraphicTimer();

    bool running() const { return running_.has_value(); }
    std::optional<Line> runningLine() const { return running_; }

private:
    bool start(Line line);
    int& value(Line line) { return line == Line::Rows ? row : column; }
    bool send(Line line);

    device::OperationGuard& guard_;
    device::Prompter& prompter_;
    std::optional<device::DisplayOperation> link_;
    std::optional<Line> running_;
    bool stepBusy_ = false;
    bool firstStep_ = false;
    int elapsed_ = 0; // TestElapsed
};

} // namespace lumetra::maintenance
