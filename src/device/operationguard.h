#pragma once

#include "linkbracket.h"

#include <memory>

namespace lumetra::device {

class BusyIndication;

// Every operation that talks to the sign runs under the one guard of the program. Exchanges wait
// through the clock, which lets user input run, so a second operation could otherwise start in the
// middle of the first: the guard refuses it. It owns the busy state, shows it through an injected
// indication, and keeps the link open between operations while the continuous clock reading runs.
class OperationGuard {
public:
    OperationGuard(TSA& sa, TGLMOD& glmod);
    OperationGuard(const OperationGuard&) = delete;
    OperationGuard& operator=(const OperationGuard&) = delete;

    // Where the busy state is shown; none by default.
    void setIndication(BusyIndication* indication) { indication_ = indication; }
    BusyIndication* indication() const { return indication_; }

    // An operation is running; nothing else may talk to the sign or change what it works on.
    bool Busy() const { return busy_; }
    // The continuous clock reading runs: operations leave the link open when they end.
    bool ClockReading() const { return clockReading_; }
    // Stopping the reading closes the link, whatever the online state.
    void setClockReading(bool reading);

    // Gives both engines the connection and, on the LAN, connects at once; on the serial line the
    // socket is closed and the port waits for the next operation. False when refused (busy) or when
    // the LAN cannot be reached.
    bool connectLink(const ConnectionSettings& settings);

    template <class Engine> Engine& engine();

private:
    template <class Engine> friend class Operation;
    bool enter(bool shown);
    void leave();

    TSA& sa_;
    TGLMOD& glmod_;
    BusyIndication* indication_ = nullptr;
    bool busy_ = false;
    bool shown_ = false;
    bool clockReading_ = false;
    bool closeWhenIdle_ = false;
};

template <> inline TSA& OperationGuard::engine<TSA>()
{
    return sa_;
}

template <> inline TGLMOD& OperationGuard::engine<TGLMOD>()
{
    return glmod_;
}

// One operation: from construction to destruction the program is busy and the link is open. An
// operation that reuses the open link and awaits nothing (a running counter's new value, every
// second or tenth) is not shown: it ends before anything could be seen, and showing it would take
// the focus from the controls it disables.
//
//   DisplayOperation op(guard, {17, 2000, 2});
//   if (op.refused()) return;                        // another operation runs
//   if (!op.opened()) { prompter.message(op.failureMessage()); return; }
//   op.engine().ReadClock() ...
template <class Engine> class Operation {
public:
    Operation(OperationGuard& guard, const OperationSettings& settings, LinkUse use = LinkUse::Bracket)
        : guard_(guard), entered_(guard.enter(use != LinkUse::Reuse))
    {
        if (!entered_)
            return;
        if (use == LinkUse::Bracket && guard.ClockReading())
            use = LinkUse::KeepOpen;
        bracket_ = std::make_unique<LinkBracket<Engine>>(guard.engine<Engine>(), settings, use);
    }
    ~Operation()
    {
        if (!entered_)
            return;
        bracket_.reset();
        guard_.leave();
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    // Another operation was running: nothing was done, nothing is shown.
    bool refused() const { return !entered_; }
    // The link is open and the requests may run.
    bool opened() const { return bracket_ && bracket_->opened(); }
    QString failureMessage() const { return bracket_ ? bracket_->failureMessage() : QString(); }
    QString failureReason() const { return bracket_ ? bracket_->failureReason() : QString(); }
    // What the user is told when the link did not open: the message and, when known, why.
    QString failureText() const { return openFailureText(guard_.engine<Engine>().UseLan, failureReason()); }
    Engine& engine() { return guard_.engine<Engine>(); }

private:
    OperationGuard& guard_;
    bool entered_;
    std::unique_ptr<LinkBracket<Engine>> bracket_;
};

using DisplayOperation = Operation<TSA>;
using BankOperation = Operation<TGLMOD>;

} // namespace lumetra::device
