/*
 * Turns the lumetra-sign command line into SignOptions and supplies the usage text.
 * parseSignOptions walks the arguments once through an ArgumentWalker, and each option's branch
 * takes its own value, if any, and fills a field of SignOptions, its units or its faults. Helper
 * parsers handle the compound values: [HOST:]PORT, CxR, unit names and TEXT[:N] counts. The first
 * bad option ends the walk with a message in `error`. Scalar options given twice keep the later
 * value, while the repeatable ones add to sets and maps. After the walk come the rules that span
 * options and the choice of endpoint.
 */
#include "signoptions.h"

namespace lumetra::sim {

namespace {

// Walks the arguments; values are taken by the option that needs them.
class ArgumentWalker {
public:
    // Holds a reference to the list rather than a copy, so the list must outlive the walker, as
    // parseSignOptions's argument does.
    explicit ArgumentWalker(const QStringList& arguments) : arguments_(arguments) {}
    bool atEnd() const { return index_ >= arguments_.size(); }
    // Callers check atEnd() first; reading past the end of the list is not allowed.
    QString next() { return arguments_.at(index_++); }
    // The next argument when it is a value rather than another option.
    bool takeOptionalValue(QString& value)
    {
        // Anything that does not start with "--" counts as a value, so "--temperature -5" reads
        // -5, and a single-dash word such as "-h" after an option is taken as its value.
        if (atEnd() || arguments_.at(index_).startsWith(QLatin1String("--")))
            return false;
        value = next();
        return true;
    }
    bool takeValue(const QString& option, QString& value, QString& error)
    {
        // Fails both at the end of the list and when the next argument is another option, which is
        // then left for the main loop to read.
        if (takeOptionalValue(value))
            return true;
        error = QStringLiteral("%1 needs a value").arg(option);
        return false;
    }
    bool takeInt(const QString& option, int low, int high, int& value, QString& error)
    {
        QString text;
        if (!takeValue(option, text, error))
            return false;
        bool ok = false;
        // toInt rejects empty text and non-digits, and the bounds are inclusive: with 0..6,
        // "--leds 6" passes and "--leds 7" fails. The target is written before the check, but the
        // false return stops the parse.
        value = text.toInt(&ok);
        if (!ok || value < low || value > high) {
            error = QStringLiteral("%1 takes a whole number from %2 to %3").arg(option).arg(low).arg(high);
            return false;
        }
        return true;
    }

private:
    // Holds the list by reference, with no copy.
    const QStringList& arguments_;
    // Position of the next unread argument.
    qsizetype index_ = 0;
};

bool parseLan(const QString& text, SignOptions& options, QString& error)
{
    // Uses the last colon, so "localhost:4000" gives host "localhost" and port 4000, while "4000"
    // alone keeps the default host. A leading colon (":4000") also leaves the host unchanged.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    const QString port = colon < 0 ? text : text.mid(colon + 1);
    // The host is stored before the port is checked, so a rejected port still leaves the new host
    // in the options.
    if (colon > 0)
        options.lanHost = text.left(colon);
    bool ok = false;
    const int number = port.toInt(&ok);
    // Port 0 is accepted and means a free port.
    if (!ok || number < 0 || number > 65535) {
        error = QStringLiteral("--lan takes [HOST:]PORT with a port from 0 to 65535");
        return false;
    }
    options.lanPort = static_cast<quint16>(number);
    return true;
}

// "--layout CxR": C columns (1..3) and R rows (1..5) of displays, at most 10 in all.
bool parseLayout(const QString& text, SignOptions& options, QString& error)
{
    // Lower-casing lets "2X3" pass as well as "2x3". A missing part makes value(1) empty, and its
    // toInt then fails.
    const QStringList parts = text.toLower().split(QLatin1Char('x'));
    bool across = false;
    bool down = false;
    const int columns = parts.value(0).toInt(&across);
    const int rows = parts.value(1).toInt(&down);
    // Worked limits: "2x5" is 10 displays and passes, while "3x4" is 12 and fails even though each
    // side is in range.
    if (parts.size() != 2 || !across || !down || columns < 1 || columns > 3 || rows < 1 || rows > 5 ||
        columns * rows > 10) {
        error =
            QStringLiteral("--layout takes COLUMNSxROWS: 1 to 3 columns, 1 to 5 rows, at most 10 displays");
        return false;
    }
    options.units.columns = columns;
    // Only the column count and the total are stored; the rows follow as displays / columns.
    options.units.displays = columns * rows;
    return true;
}

// A unit's name as the installation options take it: a power box's or a display's address
// (17..20, 1..10), or "D.M" for LED module M (1..6) behind display D.
bool parseUnitName(const QString& text, QString& name)
{
    bool ok = false;
    // Leading and trailing spaces are trimmed, so "--missing 17, 3.2" reads both names.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    const int first = parts.value(0).toInt(&ok);
    if (!ok)
        return false;
    // A bare number is a display (1..10) or one of the four power box addresses starting at
    // SignUnits::FirstPowerBox.
    if (parts.size() == 1) {
        if ((first < 1 || first > 10) &&
            (first < SignUnits::FirstPowerBox || first > SignUnits::FirstPowerBox + 3))
            return false;
        name = SignUnits::unitName(first);
        return true;
    }
    const int module = parts.value(1).toInt(&ok);
    // "3.4" gives module 4 behind display 3. "3.", "3.7" and "3.4.5" are rejected, the last
    // because it splits into three parts.
    if (parts.size() != 2 || !ok || first < 1 || first > 10 || module < 1 || module > 6)
        return false;
    name = SignUnits::unitName(first, module);
    return true;
}

// "TEXT[:N]": the text, and N (1..100000) when given.
bool splitCount(const QString& text, QString& head, int& count)
{
    // Only the first colon splits. Without one, `count` keeps the caller's default: "3" leaves it
    // at 4, "3:10" sets 10, and "3:" fails because the empty count does not parse.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    head = colon < 0 ? text : text.left(colon);
    if (colon < 0)
        return true;
    bool ok = false;
    count = text.mid(colon + 1).toInt(&ok);
    return ok && count >= 1 && count <= 100000;
}

bool parseUpdateSilence(const QString& text, FaultOptions& faults)
{
    QString unit;
    QString name;
    // Default of 4 writes when no ":N" is given.
    int writes = 4;
    if (!splitCount(text, unit, writes) || !parseUnitName(unit, name))
        return false;
    // Keyed by unit name, so naming the same unit again replaces its count.
    faults.updateSilence.insert(name, writes);
    return true;
}

// Only one kind can be cut per run; a later --power-cut replaces the earlier kind and count.
bool parsePowerCut(const QString& text, FaultOptions& faults)
{
    QString kind;
    int writes = 4;
    if (!splitCount(text, kind, writes))
        return false;
    if (kind == QLatin1String("power"))
        faults.powerCutKind = UnitKind::PowerBox;
    else if (kind == QLatin1String("display"))
        faults.powerCutKind = UnitKind::Display;
    else if (kind == QLatin1String("led"))
        faults.powerCutKind = UnitKind::LedModule;
    else
        return false;
    faults.powerCutWrites = writes;
    return true;
}

} // namespace

bool parseSignOptions(const QStringList& arguments, SignOptions& options, QString& error, bool& help)
{
    // Help ends the walk at once and returns true. Later options are not read, and the checks
    // after the loop are skipped.
    help = false;
    ArgumentWalker args(arguments);
    // Scratch int for --seed, whose field is unsigned.
    int number = 0;
    QString text;
    while (!args.atEnd()) {
        const QString option = args.next();
        // Starts true so options without a value pass without setting it.
        bool ok = true;
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            help = true;
            return true;
        } else if (option == QLatin1String("--lan")) {
            options.lan = true;
            // The value is optional. "--lan --pty" keeps the default host and port 0, and only a
            // given value can fail.
            if (args.takeOptionalValue(text))
                ok = parseLan(text, options, error);
        } else if (option == QLatin1String("--pty")) {
            options.pty = true;
            // With no value, ptyLink keeps what it held.
            args.takeOptionalValue(options.ptyLink);
        } else if (option == QLatin1String("--power")) {
            ok = args.takeInt(option, 0, 4, options.units.powerBoxes, error);
        } else if (option == QLatin1String("--displays")) {
            ok = args.takeInt(option, 0, 10, options.units.displays, error);
            // Clears any column count set by an earlier --layout. The order matters: "--layout 2x3
            // --displays 4" ends with 4 displays and no column count, while the reverse order
            // keeps 2 columns and 6 displays.
            options.units.columns = 0;
        } else if (option == QLatin1String("--layout")) {
            ok = args.takeValue(option, text, error) && parseLayout(text, options, error);
        } else if (option == QLatin1String("--leds")) {
            ok = args.takeInt(option, 0, 6, options.units.ledsPerDisplay, error);
        } else if (option == QLatin1String("--power-version")) {
            ok = args.takeValue(option, options.units.powerVersion, error);
        } else if (option == QLatin1String("--display-version") || option == QLatin1String("--cpu-version")) {
            ok = args.takeValue(option, options.units.displayVersion, error);
        } else if (option == QLatin1String("--led-version")) {
            ok = args.takeValue(option, options.units.ledVersion, error);
        } else if (option == QLatin1String("--missing")) {
            if ((ok = args.takeValue(option, text, error))) {
                QString name;
                // Names are added one by one, so those before a bad name stay in the set even
                // though the parse fails.
                for (const QString& unit : text.split(QLatin1Char(','))) {
                    if (!(ok = parseUnitName(unit, name)))
                        break;
                    options.units.missing.insert(name);
                }
                if (!ok)
                    error = QStringLiteral("--missing takes units 17..20, 1..10 or D.M, separated by commas");
            }
        } else if (option == QLatin1String("--unit-version")) {
            if ((ok = args.takeValue(option, text, error))) {
                const qsizetype equals = text.indexOf(QLatin1Char('='));
                QString name;
                // equals > 0 requires a unit and equals + 1 < size requires a version. "3=" and
                // "=1.10" are rejected, and "3.2=1.10" stores "1.10" under module 2 behind display
                // 3; a later entry for the same unit replaces it.
                ok = equals > 0 && equals + 1 < text.size() && parseUnitName(text.left(equals), name);
                if (ok)
                    options.units.versions.insert(name, text.mid(equals + 1));
                else
                    error =
                        QStringLiteral("--unit-version takes UNIT=VERSION, UNIT one of 17..20, 1..10 or D.M");
            }
        } else if (option == QLatin1String("--baud")) {
            ok = args.takeInt(option, 1, 1000000, options.baud, error);
        } else if (option == QLatin1String("--adapter-buffer")) {
            ok = args.takeInt(option, 1, 1 << 20, options.adapterBuffer, error);
        } else if (option == QLatin1String("--stray-byte")) {
            // Without a value the stray byte is FF. A value is read as hexadecimal, so "0a" gives
            // 10, and anything above FF fails.
            options.faults.strayByte = 0xFF;
            if (args.takeOptionalValue(text)) {
                options.faults.strayByte = text.toInt(&ok, 16);
                if (!ok || options.faults.strayByte < 0 || options.faults.strayByte > 255) {
                    ok = false;
                    error = QStringLiteral("--stray-byte takes a byte in hexadecimal, 00 to FF");
                }
            }
        } else if (option == QLatin1String("--state") || option == QLatin1String("--state-dir")) {
            ok = args.takeValue(option, options.stateDir, error);
        } else if (option == QLatin1String("--log")) {
            ok = args.takeValue(option, options.logPath, error);
        } else if (option == QLatin1String("--show")) {
            options.show = true;
        } else if (option == QLatin1String("--face")) {
            ok = args.takeValue(option, options.facePath, error);
        } else if (option == QLatin1String("--window")) {
            options.window = true;
        } else if (option == QLatin1String("--temperature")) {
            ok = args.takeInt(option, -40, 80, options.temperature, error);
        } else if (option == QLatin1String("--humidity")) {
            ok = args.takeInt(option, 0, 100, options.humidity, error);
        } else if (option == QLatin1String("--flash-error")) {
            options.flashError = true;
        } else if (option == QLatin1String("--sensor-error")) {
            options.sensorError = true;
        } else if (option == QLatin1String("--silent")) {
            if ((ok = args.takeValue(option, text, error))) {
                // The word "bank" maps to FaultOptions::BankUnit, the address
                // SignResponder::respond checks for bank requests. Any other text must be a whole
                // number, with no range check.
                const int address = text == QLatin1String("bank") ? FaultOptions::BankUnit : text.toInt(&ok);
                options.faults.silentAddresses.insert(address);
                if (!ok)
                    error = QStringLiteral("--silent takes a unit address or \"bank\"");
            }
        } else if (option == QLatin1String("--drop")) {
            if ((ok = args.takeValue(option, text, error))) {
                options.faults.dropProbability = text.toDouble(&ok);
                ok = ok && options.faults.dropProbability >= 0 && options.faults.dropProbability <= 1;
                if (!ok)
                    error = QStringLiteral("--drop takes a probability from 0 to 1");
            }
        } else if (option == QLatin1String("--seed")) {
            // The value is read into the non-negative int range and then stored as quint32.
            ok = args.takeInt(option, 0, std::numeric_limits<int>::max(), number, error);
            options.faults.seed = static_cast<quint32>(number);
        } else if (option == QLatin1String("--corrupt")) {
            options.faults.corruptCheck = true;
        } else if (option == QLatin1String("--trickle")) {
            ok = args.takeInt(option, 1, 60000, options.faults.trickleMs, error);
        } else if (option == QLatin1String("--open-answer")) {
            if ((ok = args.takeValue(option, text, error))) {
                // Only the two words below are accepted; anything else is an error.
                if (text == QLatin1String("refuse"))
                    options.faults.openAnswer = FaultOptions::OpenAnswer::Refuse;
                else if (text == QLatin1String("nothing"))
                    options.faults.openAnswer = FaultOptions::OpenAnswer::NothingToSend;
                else {
                    ok = false;
                    error = QStringLiteral("--open-answer takes \"refuse\" or \"nothing\"");
                }
            }
        } else if (option == QLatin1String("--close-after")) {
            // Any positive request count is accepted.
            ok = args.takeInt(option, 1, std::numeric_limits<int>::max(), options.faults.closeAfterFrames,
                              error);
        } else if (option == QLatin1String("--update-silence")) {
            // Short-circuit: when the value is missing, takeValue's message stands, and only a
            // value that fails to parse replaces it with the full form.
            if ((ok = args.takeValue(option, text, error)) &&
                !(ok = parseUpdateSilence(text, options.faults)))
                error = QStringLiteral(
                    "--update-silence takes UNIT[:N], UNIT one of 17..20, 1..10 or D.M, N from 1 to 100000");
        } else if (option == QLatin1String("--power-cut")) {
            if ((ok = args.takeValue(option, text, error)) && !(ok = parsePowerCut(text, options.faults)))
                error = QStringLiteral(
                    "--power-cut takes power, display or led, then optionally :N with N from 1 to 100000");
        } else if (option == QLatin1String("--bad-check")) {
            // Each call adds one unit, so the option is given once per unit.
            if ((ok = args.takeValue(option, text, error))) {
                QString name;
                if ((ok = parseUnitName(text, name)))
                    options.faults.badCheck.insert(name);
                else
                    error = QStringLiteral("--bad-check takes a unit 17..20, 1..10 or D.M");
            }
        } else {
            // Unknown options, including bare values with no option before them, end the parse.
            ok = false;
            error = QStringLiteral("unknown option %1").arg(option);
        }
        if (!ok)
            return false;
    }
    // Checked after the walk, so "--adapter-buffer 512 --baud 9600" passes in either order.
    // Without a baud, byteMs() is 0 and the adapter would have no pace to pass bytes on at.
    if (options.adapterBuffer > 0 && options.baud == 0) {
        error =
            QStringLiteral("--adapter-buffer needs --baud: the adapter passes bytes on at the line's pace");
        return false;
    }
    // With neither endpoint asked for, the LAN is served on the default host with port 0, unless a
    // --lan value set them.
    if (!options.lan && !options.pty)
        options.lan = true; // a free loopback port
    return true;
}

QString signUsage()
{
    // The ranges quoted here match the bounds passed to takeInt above, and the temperature and
    // humidity defaults match SignOptions's initialisers.
    return QStringLiteral(
        "Usage: lumetra-sign [--lan [HOST:]PORT] [--pty [LINK]] [options]\n"
        "\n"
        "A simulated LED sign installation that speaks the signs' protocols over TCP and a serial\n"
        "pseudo-terminal. It prints one line per endpoint (\"lan HOST:PORT\", \"serial /dev/pts/N\")\n"
        "and serves until interrupted. Without --lan or --pty it serves a free loopback port.\n"
        "\n"
        "Endpoints:\n"
        "  --lan [HOST:]PORT     listen for TCP (default host 127.0.0.1; port 0 picks a free port)\n"
        "  --pty [LINK]          serve a pseudo-terminal; LINK becomes a symbolic link to it\n"
        "Installation:\n"
        "  --power N             power boxes at 17.. (0-4, default 1)\n"
        "  --displays N          displays at 1.. (0-10, default 2), laid out as the widest whole grid\n"
        "  --layout CxR          C columns and R rows of displays (C*R displays at 1..)\n"
        "  --leds N              LED modules behind each display (0-6, default 6)\n"
        "  --power-version V, --display-version V (or --cpu-version V), --led-version V\n"
        "                        firmware versions reported\n"
        "  --unit-version UNIT=V the version one unit reports instead (repeatable)\n"
        "  --missing UNIT[,UNIT] units not fitted, which never answer: a power box 17..20, a display\n"
        "                        1..10, or D.M for LED module M behind display D (\"--power 3 --missing "
        "18\":\n"
        "                        power boxes at 17 and 19 only)\n"
        "  --temperature N       temperature the sensor reports (-40..80, default 21)\n"
        "  --humidity N          relative humidity the sensor reports (0..100, default 50)\n"
        "  --flash-error, --sensor-error   status flags reported\n"
        "  --baud N              pace every byte both ways at the wire time of N baud, 8N1\n"
        "  --adapter-buffer N    with --baud, on the LAN: be a serial-to-Ethernet adapter that holds N\n"
        "                        bytes on their way to the line; what comes while it is full is lost\n"
        "                        (a line \"adapter lost N bytes\" says so)\n"
        "  --state DIR           keep banks, configuration, memory areas and the units' firmware (the\n"
        "                        versions updated to, who sits in a boot loader) in DIR across restarts\n"
        "                        (also --state-dir DIR)\n"
        "  --log FILE            log every request and answer, decoded, with a timestamp\n"
        "  --show                print what the sign shows whenever it changes\n"
        "  --face FILE.png       keep a picture of the sign's LEDs in FILE.png, rewritten when it changes\n"
        "  --window              show the sign's LEDs in a window\n"
        "                        A program started with \"\xA7PRG\" and a bank plays on the face in a loop,\n"
        "                        each step for its seconds once it is in; image steps scroll in at 12\n"
        "                        pixels a second per speed step (speed 1: 12, speed 9: 108). \"\xA7PRG99\"\n"
        "                        stops it. A bank built for another number of modules, or holding no\n"
        "                        program, is not played: the face keeps its texts and its top row says\n"
        "                        \"bank N: other size\" or \"bank N: empty\"\n"
        "Faults:\n"
        "  --silent ADDR         the unit at ADDR never answers (repeatable; \"bank\" for the memory banks)\n"
        "  --drop P              lose each answer with probability P (0..1); --seed N makes it repeatable\n"
        "  --corrupt             answers carry a wrong check byte\n"
        "  --trickle MS          answers leave one byte every MS milliseconds\n"
        "  --stray-byte [HEX]    one more byte (default FF) follows every answer, as line noise\n"
        "  --open-answer refuse|nothing   answer bank opens with 0x09 (refused) or 0x11 (nothing to send)\n"
        "  --close-after N       close the connection after N requests\n"
        "  --update-silence UNIT[:N]   during its next update the unit (17..20, 1..10 or D.M) answers\n"
        "                        nothing after N writes (default 4) until it is woken again; once\n"
        "                        per run, so a second attempt succeeds (repeatable)\n"
        "  --power-cut power|display|led[:N]   after N writes (default 4) of that kind's update the\n"
        "                        installation loses its power: the state is kept with those units in\n"
        "                        their boot loader, \"power cut\" is printed and lumetra-sign exits\n"
        "                        with code 3; starting it again with the same --state is the power\n"
        "                        coming back\n"
        "  --bad-check UNIT      the unit's boot loader finds every check wrong, so the unit stays in\n"
        "                        its boot loader (repeatable)\n"
        "Boot loaders: \"UMERIX\" to 32 wakes every power box, to 0 every display CPU, to a unit's\n"
        "address that unit; the LED wake through display 0 every LED module. A unit in its boot\n"
        "loader answers no identification (a display passes nothing to its modules); a power box's\n"
        "answers \"#I\" at its address. After a good check a power box restarts at once, displays and\n"
        "LED modules at the next release \"H0\", each running the version its image names after the\n"
        "family (\"KzPower V1.10\": 1.10; 0.00 when it names none).\n"
        "Timing device: a line of the timing device on either link (STX \"L0\" TAB competitor TAB\n"
        "result TAB CR LF, as \"A  1\" and \"12:11:11.111\") shows the competitor's name from the names\n"
        "file in memory area 7 (16 characters a competitor) on the upper text row of the display\n"
        "marked for the timing device (a block of 2 x 2 displays at digit height 2) and the result on\n"
        "the lower row, until a text or a program changes that display. It gets no answer; a printed\n"
        "(and logged) line says what was shown, or why nothing was. The names file stays in memory\n"
        "area 7 and bank 17 across restarts in the --state folder.\n");
}

} // namespace lumetra::sim
