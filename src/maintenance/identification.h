#pragma once

#include "devicefwd.h"
#include "identificationresult.h"

namespace lumetra::maintenance {

class IdentificationView;

// The full identification: with every unit held, asks the power boxes one after the other up to
// the first that does not answer, then the displays those power boxes can feed and the six LED
// modules behind each display that answered, and releases the units. One guarded operation.
class Identification {
public:
    Identification(device::OperationGuard& guard, device::Prompter& prompter,
                   IdentificationView* view = nullptr)
        : guard_(guard), prompter_(prompter), view_(view)
    {
    }

    // The reply time-out of the identify requests (the operator may change it).
    void setIdTimeOut(int ms) { idTimeOut_ = ms; }
    int idTimeOut() const { return idTimeOut_; }

    // False when another operation ran or the link did not open (the user was told why).
    bool IdentificaExecute();
    // The scan alone, on a link the caller's operation has opened (a firmware update that ends
    // with an identification): clears the result, holds, asks, releases.
    void scanUnits(device::TSA& sa);
    // Adds six rows under the display's row `row` and fills them with the LED modules behind
    // `display`; returns the rows used (always 6).
    int ListLedModules(device::TSA& sa, int display, int row);

    const IdentificationResult& result() const { return result_; }
    // Another sign is reached: what was found of the old one goes.
    void forget() { result_.clear(); }

private:
    int askPowerBoxes(device::TSA& sa);

    device::OperationGuard& guard_;
    device::Prompter& prompter_;
    IdentificationView* view_;
    int idTimeOut_ = IdTimeOut;
    IdentificationResult result_;
};

} // namespace lumetra::maintenance
