#pragma once

#include "devicefwd.h"
#include "linkbracket.h"

#include <QByteArray>
#include <QString>

namespace lumetra::timing {

// What "Read names file" found on the graphic display.
struct StoredNamesFile {
    QString fileName; // as stored ("RACE.prg"); empty when the bank holds nothing
    QString info;     // "0.39 %    -"
    QByteArray image; // the names file read back
};

// Moves the names file between the PC and the graphic display, each press one guarded operation:
// the image into memory area 7 (what the timing display reads names from), or as a program file
// into the names bank of the memory-bank protocol, and back.
class NamesSender {
public:
    static constexpr int Address = 17;
    static constexpr int TimeOut = 2000; // ms, 2000 more over the LAN
    static constexpr int Tries = 2;
    static constexpr int NamesArea = 7;
    // The bank the names file is stored in: the one past the 16 program banks, so that storing
    // names never takes a program's place.
    static constexpr int NamesBank = 17;

    NamesSender(device::OperationGuard& guard, device::Prompter& prompter)
        : guard_(guard), prompter_(prompter)
    {
    }

    void setSettings(const device::OperationSettings& settings) { settings_ = settings; }

    // Why the last press did not do its work: another operation ran, the link could not be
    // opened, the display did not take the transfer.
    enum class Failure { None, Busy, Link, Reply };
    Failure failure() const { return failure_; }

    // Erases memory area 7, writes the image and has it checked ("GE", "GW", "GV"). The link's
    // failure is told through the prompter; a refused transfer is only returned.
    bool SendNamesFile(const QByteArray& image);
    // Stores the image in the names bank as a program file named after the spreadsheet
    // ("race.xls" as "race.prg"), carrying the spreadsheet's modification time.
    bool loadNamesFile(const QByteArray& image, const QString& sheetFile);
    // Reads what the names bank holds: its header, then the file itself.
    bool readNamesFile(StoredNamesFile& stored);

private:
    template <class Operation> bool start(Operation& op);

    device::OperationGuard& guard_;
    device::Prompter& prompter_;
    device::OperationSettings settings_{Address, TimeOut, Tries};
    Failure failure_ = Failure::None;
};

// The program file name a spreadsheet's names file is stored under: its base name with ".prg",
// made fit for a bank's name (device::bankNameProblem): a character the bank cannot hold becomes
// the letter without its accent ("Étape 3.xls" as "Etape 3.prg") or "_", and a name past the
// bank's 126 characters is cut. "race.xls" is stored as "race.prg".
QString namesProgramName(const QString& sheetFile);
// Why the name namesProgramName gives is not the spreadsheet's own, or empty when it is:
// ""Łódź.csv" is stored in bank 17 as "Lodz.prg": a bank's name holds Windows-1252 characters only".
QString namesProgramNameNote(const QString& sheetFile);

} // namespace lumetra::timing
