#pragma once

#include "prompter.h"

namespace lumetra::device {

// The start every operation on the sign shares: nothing happens while another operation runs, and
// when the link does not open the user is told why. True when the operation may talk to the sign.
template <class Operation> bool operationStarted(Operation& op, Prompter& prompter)
{
    if (op.refused())
        return false;
    if (!op.opened()) {
        prompter.message(op.failureText());
        return false;
    }
    return true;
}

// The same, keeping why it did not start in an operation's `Failure` (its Busy or Link).
template <class Operation, class Failure>
bool operationStarted(Operation& op, Prompter& prompter, Failure& failure)
{
    if (operationStarted(op, prompter))
        return true;
    failure = op.refused() ? Failure::Busy : Failure::Link;
    return false;
}

} // namespace lumetra::device
