#pragma once

#include "connectionsettings.h"
#include "linkoperations.h"
#include "tglmod.h"
#include "tsa.h"

#include <QString>

namespace lumetra::device {

// What one operation sets on its engine before it opens the link.
struct OperationSettings {
    int Address = 17;
    int TimeOut = 2000; // before the LAN's extra 2000 ms
    int Retries = 2;
};

// How an operation treats the link.
enum class LinkUse {
    Bracket,  // opened at the start, the serial port closed at the end (the LAN stays connected)
    KeepOpen, // opened at the start and left open (the continuous clock reading)
    Reuse,    // used as it is when already open, opened otherwise, left open (running counters)
};

// The open/close bracket around the requests of one operation: the engine's address, time-out
// (adjusted for the LAN) and tries are set, the link is opened, and when the bracket ends the
// serial port is closed again unless the link is kept open. Only the operation guard makes one.
template <class Engine> class LinkBracket {
public:
    LinkBracket(Engine& engine, const OperationSettings& settings, LinkUse use = LinkUse::Bracket)
        : engine_(engine), use_(use)
    {
        engine_.Address = settings.Address;
        engine_.TimeOut = AdjustTimeOut(engine_.UseLan, settings.TimeOut);
        engine_.Retries = settings.Retries;
        const Link* link = chooseLink(engine_.UseLan, engine_.Comm, engine_.Socket);
        opened_ = (use_ == LinkUse::Reuse && link != nullptr && link->isOpen()) || open();
    }
    ~LinkBracket()
    {
        if (use_ == LinkUse::Bracket)
            engine_.CloseLink();
    }
    LinkBracket(const LinkBracket&) = delete;
    LinkBracket& operator=(const LinkBracket&) = delete;

    bool opened() const { return opened_; }
    // "It's not possible to open connection" or "Check serial port".
    QString failureMessage() const { return openFailureMessage(engine_.UseLan); }
    // Why, in more words, when the link knows ("... add the user to the 'dialout' group ...").
    QString failureReason() const { return engine_.linkFailure(); }

private:
    bool open();

    Engine& engine_;
    LinkUse use_;
    bool opened_ = false;
};

template <> inline bool LinkBracket<TSA>::open()
{
    return engine_.OpenLink();
}

template <> inline bool LinkBracket<TGLMOD>::open()
{
    return engine_.OpenLink() == 0;
}

} // namespace lumetra::device
