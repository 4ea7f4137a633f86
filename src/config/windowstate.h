#pragma once

namespace lumetra::config {

// The flags the main window keeps for everything that talks to the sign or edits the model.
struct WindowState {
    bool Online = false;       // the sign's layout is known to match the model
    bool ForceOnline = false;  // settings Test/OnLine
    bool Busy = false;         // a device exchange is running
    bool Starting = false;     // the window is being shown for the first time
    bool FactoryMode = false;
    bool AdvancedMode = false;
    bool TextModified = false;
    bool ProgramsModified = false;
    bool ProgramListRead = false;
    bool ClockReading = false; // the continuous clock reading keeps the link open
    bool TextPageVisited = false;
};

} // namespace lumetra::config
