#pragma once

#include <QString>

namespace lumetra::device {

class TGLMOD;
class TSA;

// One sentence for every error code the two engines leave, so that a number shown to a technician
// always comes with what it means. The engines share the meaning of 0, 1 and 10; 41 means one thing
// to each.
QString displayErrorSentence(int code);
QString bankErrorSentence(int code);

// "error 43: the graphic display did not accept the new file: ...", for the engine's last error.
QString errorCodeText(const TSA& engine);
QString errorCodeText(const TGLMOD& engine);

} // namespace lumetra::device
