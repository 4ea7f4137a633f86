#pragma once

#include "connectionsettings.h"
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

// The bracket every operation that talks to the units runs in: the engine's address, time-out
// (adjusted for the LAN) and tries are set, the link is opened, and when the bracket ends the
// serial port is closed again, unless the caller keeps it open (the continuous clock reading).
//
//   LinkBracket<TSA> link(sa, {17, 2000, 2});
//   if (!link.opened()) { tell the user link.failureMessage(); return; }
//   ... requests ...
template <class Engine> class LinkBracket {
public:
    LinkBracket(Engine& engine, const OperationSettings& settings, bool keepOpen = false)
        : engine_(engine), keepOpen_(keepOpen)
    {
        engine_.Address = settings.Address;
        engine_.TimeOut = AdjustTimeOut(engine_.UseLan, settings.TimeOut);
        engine_.Retries = settings.Retries;
        opened_ = open();
    }
    ~LinkBracket()
    {
        if (!keepOpen_)
            engine_.CloseLink();
    }
    LinkBracket(const LinkBracket&) = delete;
    LinkBracket& operator=(const LinkBracket&) = delete;

    bool opened() const { return opened_; }
    // "It's not possible to open connection" or "Check serial port".
    QString failureMessage() const { return OpenFailureMessage(engine_.UseLan); }
    // Why, in more words, when the link knows ("... add the user to the 'dialout' group ...").
    QString failureReason() const { return engine_.LinkFailure(); }

private:
    bool open();

    Engine& engine_;
    bool keepOpen_;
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
