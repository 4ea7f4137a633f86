#pragma once

namespace lumetra::device {

// The flags the main window keeps for everything that talks to the sign or edits the model. Whether
// an exchange runs (Busy) and whether the clock reading keeps the link open belong to the operation
// guard, which alone changes them.
struct WindowState {
    bool Online = false;      // the sign's layout is known to match the model
    bool ForceOnline = false; // settings Test/OnLine
    bool Starting = false;    // the window is being shown for the first time
    bool FactoryMode = false;
    bool AdvancedMode = false;
    bool TextModified = false;
    bool ProgramsModified = false;
    bool ProgramListRead = false;
    bool TextPageVisited = false;
    bool TestAllPassed = false; // the production sequence's verdict; a failed erasure of all banks clears it
};

} // namespace lumetra::device
