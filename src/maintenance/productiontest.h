#pragma once

#include "devicefwd.h"

#include <QString>

#include <functional>

namespace lumetra::maintenance {

// One step of the production test: whether it ran, whether it passed, and what it found.
struct ProductionStep {
    bool done = false;
    bool passed = false;
    QString finding;
    bool operator==(const ProductionStep&) const = default;
};

// The production test's check list and its verdict.
struct ProductionResult {
    ProductionStep date;     // "Writing date and time"
    ProductionStep firmware; // "Power firmware"
    ProductionStep state;    // "State (flash and temperature)"
    ProductionStep clock;    // "Checking date and time"
    ProductionStep fan;      // "Ventola"
    bool passed = true;
};

// "Start Test": a power box's production test. The clock is written from the PC's time, the
// firmware identified, the flash and sensor flags read, the clock read twice 1.5 s apart to see it
// run, and, when asked, the fan tried. Every step is recorded; a step that fails fails the
// verdict.
class ProductionTest {
public:
    static constexpr int Address = 17;
    static constexpr int TimeOut = 1000;
    static constexpr int ClockGapMs = 1500;
    static constexpr int FanValue = 3;
    static constexpr int FanRunMs = 5000;
    static constexpr int EveryUnit = 96;

    ProductionTest(device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter)
        : guard_(guard), clock_(clock), prompter_(prompter)
    {
    }

    bool withFan = false; // "Esegui anche test ventola"
    // Called as each step starts and as it ends, with the list so far: to be shown as it happens.
    std::function<void(const ProductionResult&)> progressed;
    int brightness = 3; // the level the displays are left at after the fan test

    // False when the link did not open (the operator was told) or another operation ran.
    bool GBTestClick();
    const ProductionResult& result() const { return result_; }

    // The clock's gap as the check shows it, seconds ":" milliseconds: "1:0", "0:0".
    static QString gapText(qint64 ms);

private:
    // Marks `step` as running and shows it; `work` gives whether it passed.
    template <class Work> void run(ProductionStep& step, Work work);

    device::OperationGuard& guard_;
    device::Clock& clock_;
    device::Prompter& prompter_;
    ProductionResult result_;
};

} // namespace lumetra::maintenance
