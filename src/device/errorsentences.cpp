/*
 * Turns an engine's error code into a sentence for the user. Codes that both engines share are
 * answered first, then each engine's own codes, and any other code gets a fixed fallback sentence.
 * errorCodeText adds the code number in front, giving "error N: sentence".
 */
#include "errorsentences.h"

#include "tglmod.h"
#include "tsa.h"

namespace lumetra::device {

namespace {

// The meanings both engines give a code; empty for the others.
QString sharedSentence(int code)
{
    // The shared codes are named with TSA's constants for both engines.
    switch (code) {
    case TSA::NoError:
        return QStringLiteral("no error");
    case TSA::CannotOpen:
        return QStringLiteral(
            "the link could not be opened: the serial port is missing or in use, or the LAN "
            "address does not answer");
    case TSA::NoReply:
        return QStringLiteral(
            "no unit answered in time: check that the sign is switched on, the cable or the "
            "network, and the unit's address");
    // An empty result means "not shared"; the callers go on to their own switch only then.
    default:
        return {};
    }
}

QString unknownSentence()
{
    return QStringLiteral("an error code this program does not know");
}

QString withCode(int code, const QString& sentence)
{
    return QStringLiteral("error %1: %2").arg(code).arg(sentence);
}

} // namespace

QString displayErrorSentence(int code)
{
    // Because the shared check runs first, an engine-specific code equal to a shared value would
    // always get the shared sentence.
    if (QString shared = sharedSentence(code); !shared.isEmpty())
        return shared;
    switch (code) {
    case TSA::UnexpectedReply:
        return QStringLiteral(
            "an answer came, but not the one the request expects: it was damaged on the way, or "
            "another unit answered at the same address");
    case TSA::WrongFirmwareFamily:
        return QStringLiteral(
            "the firmware file is not for this kind of unit: it does not carry the kind's name");
    case TSA::TransferRefused:
        return QStringLiteral(
            "the unit's boot loader refused the firmware transfer, or the transfer was stopped");
    default:
        return unknownSentence();
    }
}

// The same lookup as displayErrorSentence, with TGLMOD's codes for the graphic display's bank
// transfers.
QString bankErrorSentence(int code)
{
    if (QString shared = sharedSentence(code); !shared.isEmpty())
        return shared;
    switch (code) {
    case TGLMOD::BadReply:
        return QStringLiteral(
            "the graphic display's answer was damaged: its header, check byte or data is wrong");
    case TGLMOD::HeaderUnreadable:
        return QStringLiteral("the bank's header could not be read from the graphic display");
    case TGLMOD::BlockNotAcknowledged:
        return QStringLiteral("the graphic display did not acknowledge a block of the file");
    case TGLMOD::FileNotAccepted:
        return QStringLiteral(
            "the graphic display did not accept the new file: it did not answer, refused it, or "
            "did not decide within 15 s");
    case TGLMOD::CloseNotAcknowledged:
        return QStringLiteral("the graphic display did not acknowledge the end of the file");
    default:
        return unknownSentence();
    }
}

QString errorCodeText(const TSA& engine)
{
    // The sentence is taken from the code the engine holds when called.
    return withCode(engine.ErrorCode, displayErrorSentence(engine.ErrorCode));
}

QString errorCodeText(const TGLMOD& engine)
{
    // The bank engine's codes go through bankErrorSentence, so a number that both engines use with
    // different meanings is explained according to the engine passed.
    return withCode(engine.ErrorCode, bankErrorSentence(engine.ErrorCode));
}

} // namespace lumetra::device
