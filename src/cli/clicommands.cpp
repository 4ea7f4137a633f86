/*
 * Builds the table of every command the tool offers. Each entry holds the command's name, its
 * usage line, its help text, a flag, and the function that runs it with the session and the
 * arguments. The table is built once, on the first call, and the same list is handed out every
 * time after that.
 */
#include "clicommands.h"

namespace lumetra::cli {

// Returns a reference to one function-local static list, so the entries keep the order written
// below and the list lives until the program ends.
const QList<Command>& allCommands()
{
    // Each entry is brace-initialised in the order name, usage, help, flag, handler. Help and
    // usage texts break lines with embedded "\n", and the continuation lines of a usage text start
    // with seven spaces. The ranges given in the texts, such as 5 to 100 for --levels and 1..3 for
    // --level, repeat the limits the handlers check, so a handler's limits and its text must be
    // changed together.
    static const QList<Command> commands{
        {QStringLiteral("identify"),
         QStringLiteral("identify [--address N] [--module M] |\n"
                        "       identify --all [--latest-power V] [--latest-cpu V] [--latest-led V]"),
         QStringLiteral(
             "Prints the identity text (firmware and version) of the unit at address N (1..10 a\n"
             "display, 17..20 a power box; default 17, the first), or of LED module M (1..6) behind\n"
             "display N.\n"
             "--all identifies the whole installation with every unit held: the power boxes from 17\n"
             "up to the first that does not answer, the displays they feed (4 per power box, 10 at\n"
             "most) and the six LED modules behind each display that answers; one line per unit\n"
             "asked: unit, address, identity text (\"----\": no answer), version, and whether it is out\n"
             "of date against the newest firmware file of its kind in the data folder's Driver folder,\n"
             "or the version given (\"no file\" for a kind with neither).\n"
             "Exit code 4 when no power box answers."),
         true, runIdentify},
        {QStringLiteral("clock"),
         QStringLiteral("clock read | clock set [--at \"YYYY-MM-DD hh:mm:ss\"] | clock watch [--count N]"),
         QStringLiteral(
             "Reads the sign's clock, or sets it to the given time (default: this computer's local time).\n"
             "watch reads the clock and the temperature every second with the link kept open, one line\n"
             "each (\"14:03:09 05/12/26  21 °C\", dashes for a reading that failed), N times (1 or more)\n"
             "or, without --count, until Ctrl+C, which stops the reading and closes the link.\n"
             "Exit code 3 when the link cannot be opened, 4 when the first reading gets no answer."),
         true, runClock},
        {QStringLiteral("status"), QStringLiteral("status [--address N]"),
         QStringLiteral(
             "Prints the temperature and the error flags the power box at address N reports (17..20,\n"
             "default 17, the first)."),
         true, runStatus},
        {QStringLiteral("config"),
         QStringLiteral(
             "config read [--hex | --out FILE.vis] | config send --hex BLOCK | config send FILE.vis"),
         QStringLiteral(
             "Reads the layout stored in the sign (columns, rows, each display's height and four line\n"
             "numbers, timing marks, brightness), with --hex its 272-byte block, or with --out into a\n"
             "configuration file; or sends a block given as hex, or a configuration file (refused when\n"
             "a line is repeated or undefined)."),
         true, runConfig},
        {QStringLiteral("text"),
         QStringLiteral("text --line N [--blink] [--brightness 1..3] [--height 1|2] TEXT |\n"
                        "       text --page FILE.txt --config FILE.vis [--not-empty] [--brightness 1..3]"),
         QStringLiteral(
             "Sends one text line: every display cell bound to line N shows TEXT (UTF-8 here,\n"
             "Windows-1252 on the wire; \"§\" is the field and attribute mark). N is a display cell's line\n"
             "(1..40), 96 (every unit's brightness level and scroll speed), a scrolling row (128..137),\n"
             "144 (the text units' clear and scroll stop) or 160 (the graphic units' clear).\n"
             "--page sends a whole text page instead, every cell to the line the configuration file\n"
             "binds it to (all cells, or the not empty ones)."),
         true, runText},
        {QStringLiteral("hold"), QStringLiteral("hold"), QStringLiteral("Stops every unit's program."), true,
         runHold},
        {QStringLiteral("release"), QStringLiteral("release"),
         QStringLiteral("Lets every unit run its program again."), true, runRelease},
        {QStringLiteral("test"),
         QStringLiteral(
             "test KIND [VALUE] [--address N] | test rows|columns [--from N] [--speed MS] [--steps N] |\n"
             "       test production [--fan] [--brightness 1..3]"),
         QStringLiteral(
             "Starts LED test KIND (0..4) at address N (1..10 a display, 17..20 a power box; default\n"
             "17); kinds 3 and 4 light one LED row or column and take its index as VALUE (row 1 is 0;\n"
             "0..15 for rows, 0..95 for columns), the others take none.\n"
             "rows and columns light one LED row (1..16) or column (1..96) after the other, from N\n"
             "(default 1) and round again, a step every MS milliseconds (100..100000, default 1000), one\n"
             "line per step, until N steps (1 or more) were shown or, without --steps, until Ctrl+C; the\n"
             "link stays open meanwhile (exit code 3 when it cannot be opened).\n"
             "production runs the power box's production test: the clock written, the firmware\n"
             "identified, the flash and sensor flags, the clock read 1.5 s apart, and with --fan the fan\n"
             "(the displays left at --brightness afterwards); a line a step, then \"Ok\" or \"Error !\"\n"
             "(exit code 4)."),
         true, runTest},
        {QStringLiteral("setup"), QStringLiteral("setup read | setup write VALUE [--address N]"),
         QStringLiteral(
             "Reads or writes the setup byte (0..127) of the power box at address N (17..20, default 17)."),
         true, runSetup},
        {QStringLiteral("memory"), QStringLiteral("memory write --area N [--address N] FILE"),
         QStringLiteral(
             "Writes FILE into memory area N (0 images, 2 program steps, 7 the names file) of the unit at\n"
             "the address (default: every unit)."),
         true, runMemory},
        {QStringLiteral("bank"),
         QStringLiteral(
             "bank list [--across A --down D] | bank write --bank N [--name NAME] [--across A --down D] FILE "
             "|\n"
             "       bank read --bank N --out FILE | bank erase --bank N | bank erase --all-programs |\n"
             "       bank erase --all-banks | bank run N [--brightness 1..3] | bank stop [--brightness "
             "1..3]"),
         QStringLiteral(
             "Lists the graphic display's 16 memory banks (bank, name, size %, date, whether built for\n"
             "A x D modules), writes a file into a bank, reads one back, or erases one, the 16 program\n"
             "banks or all 17 banks (stopping after two failures, naming the banks that failed).\n"
             "run starts the program of bank N (1..16) at the brightness (default 3); stop stops it.\n"
             "A write the sign declines (it answers that it has nothing to store) ends with exit code 4."),
         true, runBank},
        {QStringLiteral("render"),
         QStringLiteral("render PAGE.txt --config FILE.vis --out FILE.bmp|FILE.png [--png] [--at "
                        "\"YYYY-MM-DD hh:mm:ss\"]"),
         QStringLiteral(
             "Draws a text page as the graphic display shows it, for the layout of the configuration file:\n"
             "a 1-bit bitmap of the display's size (lit LEDs black, the others white; blinking text lit),\n"
             "or with --png or a \".png\" name a picture of the LEDs. Time and date fields show the time\n"
             "given with --at, else this computer's."),
         false, runRender},
        {QStringLiteral("image"),
         QStringLiteral("image import PICTURE --config FILE.vis --out FILE.bmp|FILE.png [--threshold 0..255] "
                        "[--reverse] |\n"
                        "       image send FILE.bmp --config FILE.vis [--reverse]"),
         QStringLiteral(
             "import makes a picture file (PNG, JPEG, GIF, BMP ...) into an image page for the layout of\n"
             "the configuration file: fitted to the graphic display (doubled or halved), centred, black\n"
             "where its grey level is below the threshold (default 127; white there with --reverse),\n"
             "written as a 1-bit bitmap of the display's size (lit LEDs black), or as the kind of picture\n"
             "the name's extension names (.png, .jpg ...). A picture cut short (a bitmap whose header "
             "claims\n"
             "more than the file holds, a JPEG, PNG or GIF that ends before its end) is refused.\n"
             "send shows a 1-bit bitmap file on the graphic display at once, centred (its white lit, its\n"
             "black lit instead with --reverse); any other picture is refused with \"Select a monochrome\n"
             "file\"."),
         false, runImage},
        {QStringLiteral("program"),
         QStringLiteral("program send NAME.prg --bank N --config FILE.vis [--folder DIR] |\n"
                        "       program build PROGRAM.prg --config FILE.vis --out IMAGE.bin|- |\n"
                        "       program show STEPFILE --config FILE.vis [--time S --effect E --speed V "
                        "--cancel yes|no]\n"
                        "       [--brightness 1..3]"),
         QStringLiteral(
             "send builds a program (its text and image steps) into the image a memory bank holds and "
             "writes\n"
             "it into bank N (1..16) of the graphic display, for the layout of the configuration file. The\n"
             "program and its pages are read from DIR, else from the images folder of the layout's size in\n"
             "the data folder (Images_W_H); a program larger than a bank (65280 bytes) is refused.\n"
             "build writes that image into IMAGE.bin instead (\"-\": standard output), its pages read "
             "beside\n"
             "the program. A step names a page of that folder by its bare name: a step that names a path is\n"
             "refused with its row and name, and so is a program of no step.\n"
             "show shows one step's page at once: a text page (.txt) cell by cell, an image page (.bmp)\n"
             "with the step's time (default 2 s), effect (0..4), speed (1..9, default 3) and cancel flag."),
         false, runProgram},
        {QStringLiteral("firmware"),
         QStringLiteral("firmware image FILE --kind power|cpu|led --out IMAGE.bin | firmware update FILE "
                        "--kind power|cpu|led [--module M] [--wake]"),
         QStringLiteral(
             "Converts a firmware file (Motorola S-records) into the image the unit's boot loader is given,\n"
             "as the update would: position 0 is address 0 (power boxes, display CPUs) or 0xC200 (LED\n"
             "modules, whose image is cut to 0xC200..0xF7FF and takes S1 records only), gaps hold 0xFF.\n"
             "Prints the image's size and addresses and whether it holds its kind's name (KzPower, KzCpu,\n"
             "GMX210). Records may come in any order; a file with a line that is no S-record, a wrong\n"
             "checksum, an address outside the image, a byte given two different values or no data is\n"
             "refused, naming its lines. IMAGE is never the firmware file itself.\n"
             "update identifies every unit, writes the file into every unit of its kind through their\n"
             "boot loaders: every power box at once (at 115200 baud), every display CPU at once, or every\n"
             "LED module behind every display (--wake wakes them first; --module M writes LED module M\n"
             "(1..6) behind every display alone, which must acknowledge each request), releases the units\n"
             "however it ends (Ctrl+C stops at the next write) and identifies every unit again. It prints\n"
             "the units that run the file's version; exit code 4 names each unit that did not take it\n"
             "(silent since the update, or another version)."),
         false, runFirmware},
        {QStringLiteral("brightness"),
         QStringLiteral("brightness --level 1..3 | brightness --levels L1,L2,L3 --config FILE.vis"),
         QStringLiteral(
             "--level makes every display show at brightness level 1, 2 or 3. --levels writes the\n"
             "percentages of the three levels (5 to 100 each) into the configuration file, which\n"
             "\"config send\" sends to the sign."),
         false, runBrightness},
        {QStringLiteral("clear"), QStringLiteral("clear [--brightness 1..3] [--height 1|2]"),
         QStringLiteral(
             "Clears what every display shows: the clear code to the text units, then to the graphic units."),
         true, runClear},
        {QStringLiteral("system"), QStringLiteral("system check | system update [--restore]"),
         QStringLiteral(
             "check searches every unit (power boxes, displays, LED modules), prints the lowest firmware\n"
             "of each kind and says which kinds differ from the newest files of the data folder's Driver\n"
             "folder. Exit code 4 when a kind differs or no power box answers.\n"
             "update brings the whole installation to those files in one supervised run: the kinds\n"
             "that differ are written (power boxes, displays, LED modules), the units searched again,\n"
             "up to three attempts. Who answered before is kept in System.ini in the data folder, so\n"
             "that a run interrupted by a power cut is found and completed by the next one. --restore\n"
             "writes every kind whatever the versions say. Ctrl+C stops at the next step. Exit code 0\n"
             "when every unit answers with the files' versions, 4 when not, 3 when the link failed or\n"
             "the run was stopped."),
         true, runSystem},
        {QStringLiteral("names"),
         QStringLiteral(
             "names build SHEET [OPTIONS] --out NAMES.bin | names send SHEET [OPTIONS] |\n"
             "       names load SHEET [OPTIONS] | names sync SHEET [OPTIONS] | names read [--out NAMES.bin] "
             "|\n"
             "       names save SHEET.xls --from-image NAMES.bin\n"
             "       OPTIONS: [--number-col A|-] [--name-col B] [--surname-col C] [--from N] [--to N]\n"
             "                [--surname-first] [--align left|centre|right] [--strict]"),
         QStringLiteral(
             "The competitors' names file the timing display takes names from: a 16-character record per\n"
             "competitor number (1..999), built from a spreadsheet (.xls or .csv). A row counts when its\n"
             "number column (default A) holds a whole number 1..999; with --number-col - the rows --from\n"
             "to --to are numbered 1, 2, 3 ... The name (default column B) and last name (C) are joined,\n"
             "last name first with --surname-first, and aligned (default centre). Characters the display\n"
             "cannot show (outside Windows-1252, or drawn blank through its character map) are listed with\n"
             "row and column; --strict refuses to go on then. Control characters are removed and listed.\n"
             "build writes the names file (--out - prints it); send writes it into memory area 7, where the\n"
             "timing display reads names; load stores it as SHEET's name with \".prg\" in the names bank\n"
             "(17), a character a bank's name cannot hold replaced, with a note; read shows what that bank\n"
             "holds (--out - prints the file, and the list on standard error); sync sends to area 7 again\n"
             "whenever the spreadsheet changes, checked every second, until Ctrl+C; save writes a names\n"
             "file as a .xls spreadsheet (number, text)."),
         false, runNames},
        {QStringLiteral("decode"), QStringLiteral("decode [FILE|-] [--hex]"),
         QStringLiteral(
             "Prints one line per frame of a captured byte stream (binary, or hex text with --hex): its\n"
             "form, address, payload and whether its check byte is right."),
         false, runDecode},
    };
    // The static is initialised only on the first call, and C++ makes that initialisation happen
    // once even when threads call at the same time.
    return commands;
}

} // namespace lumetra::cli
