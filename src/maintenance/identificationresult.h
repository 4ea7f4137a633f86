#pragma once

#include "identificationgrid.h"
#include "systemimage.h"

#include <QList>
#include <QString>

#include <array>

namespace lumetra::maintenance {

// One unit the full identification asked, in the order it was asked.
struct IdentifiedUnit {
    UnitKind kind = UnitKind::PowerBox;
    int address = 0;  // the power box's or display's address; for an LED module, its display's
    int module = 0;   // the LED module's number, 1..6; 0 for the others
    QString identity; // empty: it did not answer
    bool operator==(const IdentifiedUnit&) const = default;
};

// What the last full identification found, as the System check page shows it and as the tests
// and the firmware pages read it.
struct IdentificationResult {
    static constexpr int AddressSlots = 16;

    IdentificationGrid grid;
    // The four power box labels; empty where the power box did not answer or was not asked.
    std::array<QString, MaxPower> powerLabels;
    // Indexed by display address; true for each display that answered.
    std::array<bool, AddressSlots> DisplayPresent{};
    // [display address][module number 1..6]; true for each LED module that answered. The first
    // module counts as present whenever its display answered.
    std::array<std::array<bool, LedPerDisplay + 1>, AddressSlots> LedPresent{};
    QList<IdentifiedUnit> units;

    void clear()
    {
        grid.reset();
        powerLabels = {};
        DisplayPresent = {};
        LedPresent = {};
        units.clear();
    }
};

} // namespace lumetra::maintenance
