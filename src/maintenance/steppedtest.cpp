/*
 * Sends test commands to the displays through the power box at DisplayTests::Address. DisplayTests
 * runs each one-shot test under its own guarded operation and reports a failed command.
 * SteppedTest keeps one operation, with its link open, from start until GBStop1Click. On that
 * link, TmGraphicTimer steps through the rows or columns, wrapping from the last back to 1. A
 * failed step reports the error and stops the test.
 */
#include "steppedtest.h"

#include "operationstart.h"
#include "prompter.h"
#include "tsa.h"

namespace lumetra::maintenance {

namespace {

const QString CommunicationError = QStringLiteral("Communication error");

// The test requests' kinds: "T1", "T2", then "T3" and "T4" with the row's or column's index.
constexpr int AddressKind = 0;
constexpr int LineKind = 1;
constexpr int RowKind = 3;
constexpr int ColumnKind = 4;

int kindOf(DisplayTests::Line line)
{
    return line == DisplayTests::Line::Rows ? RowKind : ColumnKind;
}

} // namespace

bool DisplayTests::run(int timeOut, int tries, int kind, int value)
{
    device::DisplayOperation op(guard_, {Address, timeOut, tries});
    if (!device::operationStarted(op, prompter_))
        return false;
    if (op.engine().TestCommand(kind, value))
        return true;
    prompter_.message(CommunicationError);
    return false;
}

bool DisplayTests::IndirizziDisplayExecute()
{
    return run(TimeOut, 2, AddressKind, 0);
}

bool DisplayTests::TestLineaExecute()
{
    return run(TimeOut, 2, LineKind, 0);
}

bool DisplayTests::light(Line line, int n)
{
    // Rows and columns are numbered from 1 here and from 0 in the command, so n of 1 sends 0.
    return run(LightTimeOut, 1, kindOf(line), n - 1);
}

bool SteppedTest::send(Line line)
{
    return link_->engine().TestCommand(kindOf(line), value(line) - 1);
}

bool SteppedTest::start(Line line)
{
    if (running_)
        return false;
    // Only one stepped test runs at a time, and the operation lives in link_ so the link outlives
    // this call.
    link_.emplace(guard_, device::OperationSettings{DisplayTests::Address, StartTimeOut, 1},
                  device::LinkUse::KeepOpen);
    if (!device::operationStarted(*link_, prompter_)) {
        link_.reset();
        return false;
    }
    if (!send(line)) {
        prompter_.message(CommunicationError);
        link_.reset();
        // Resetting link_ alone would leave the KeepOpen link open, so it is closed here.
        guard_.engine<device::TSA>().CloseLink(); // the start kept it open
        return false;
    }
    // The test owns the link until it stops: the clock reading ends.
    guard_.setClockReading(false);
    running_ = line;
    stepBusy_ = false;
    // The first timer step sends the current value again instead of advancing it.
    firstStep_ = true;
    elapsed_ = 0;
    return true;
}

void SteppedTest::GBStop1Click()
{
    if (!link_)
        return;
    running_.reset();
    link_.reset();
    guard_.engine<device::TSA>().CloseLink();
}

void SteppedTest::TmGraphicTimer()
{
    // interval is public and is clamped on every tick, so an out-of-range setting never lasts.
    interval = qBound(MinInterval, interval, MaxInterval);
    if (!running_) {
        elapsed_ = 0;
        return;
    }
    // Example: with TickMs 1000 and interval 3000, elapsed goes 1000, 2000, 3000, then back to 0,
    // and a step runs on that tick.
    if (elapsed_ >= 0 && elapsed_ < interval - 1)
        elapsed_ += TickMs;
    else
        elapsed_ = 0;
    if (elapsed_ != 0 || stepBusy_)
        return;
    stepBusy_ = true;
    const Line line = *running_;
    if (firstStep_) {
        firstStep_ = false;
    } else {
        const int last = line == Line::Rows ? DisplayTests::Rows : DisplayTests::Columns;
        // Wraps after the last row or column: at DisplayTests::Rows the next value is 1.
        value(line) = value(line) >= last ? 1 : value(line) + 1;
    }
    const bool sent = send(line);
    if (onStep)
        onStep();
    // running_ is checked again because onStep may already have stopped the test.
    if (!sent && running_) {
        prompter_.message(CommunicationError);
        GBStop1Click();
    }
    stepBusy_ = false;
}

} // namespace lumetra::maintenance
