#pragma once

// Forward declarations of the device layer: links, engines, the operation guard and what it needs, for
// headers that name them only by reference or pointer.

namespace lumetra::device {

class Clock;
class LanLink;
class OperationGuard;
class Prompter;
class TGLMOD;
class TSA;
struct WindowState;

} // namespace lumetra::device
