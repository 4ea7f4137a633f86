#include "unitresponder.h"

#include "clocktext.h"
#include "frames.h"
#include "timingboard.h"
#include "valuecodec.h"

#include <algorithm>

namespace lumetra::sim {

using namespace device;

namespace {

const QByteArray Ack(1, ACK);
const QByteArray Unexpected(1, '\x15');

// The LED module a module byte names: its number with the top bit set, or '0' + its number ('0': every
// module).
int moduleNumber(int moduleByte)
{
    return (moduleByte & 0x80) != 0 ? moduleByte & 0x7F : moduleByte - '0';
}

} // namespace

QByteArray UnitResponder::dataReply(int address, const QByteArray& data) const
{
    return DataReply(address == SignUnits::AllUnits ? SignUnits::FirstPowerBox : address, data);
}

QByteArray UnitResponder::status() const
{
    // Byte 1 carries the flags above bit 6, so that the data never holds a control byte.
    const char flags = static_cast<char>(0x40 | (state_.flashError ? 1 : 0) | (state_.sensorError ? 2 : 0));
    const int temperature = qBound(-40, state_.temperature, 80);
    return QByteArray(" ") + flags + static_cast<char>(0x48 + temperature);
}

std::optional<QByteArray> UnitResponder::answerFrame(int address, const QByteArray& payload, bool& changed)
{
    changed = false;
    if (!units_.answers(address) || payload.isEmpty())
        return std::nullopt;
    if (payload == "UMERIX" || payload.startsWith("#"))
        return answerBootLoaders(address, payload);
    if (payload == "H" || payload == "H0")
        return answerHold(address, payload);
    if (payload.startsWith("X"))
        return answerModules(address, payload);
    if (!heard(address))
        return std::nullopt;
    if (payload.startsWith("T")) {
        const int value = payload.size() > 2 ? static_cast<quint8>(payload[2]) & 0x7F : 0;
        state_.tests.append(QString::fromLatin1(payload.left(2)) +
                            (payload.size() > 2 ? QStringLiteral(" %1").arg(value) : QString()));
        if (payload.size() >= 2 && payload[1] >= '1' && payload[1] <= '4') {
            state_.testShown = {payload[1], value};
            changed = true;
        }
        return Ack;
    }
    if (payload == "I")
        return answerIdentify(address);
    if (units_.isPowerBox(address) || address == SignUnits::AllUnits)
        return answerPowerBox(address, payload, changed);
    return Unexpected;
}

bool UnitResponder::heard(int address) const
{
    if (units_.isPowerBox(address) || units_.isDisplay(address))
        return runs(SignUnits::unitName(address));
    // The "all units" form is answered by the first power box.
    if (address == SignUnits::AllUnits)
        return runs(SignUnits::unitName(SignUnits::FirstPowerBox));
    // The broadcasts are heard while any unit runs (or when there is none to sit in a boot loader).
    const QStringList fitted = powerBoxes() + displays();
    return fitted.isEmpty() ||
           std::any_of(fitted.cbegin(), fitted.cend(), [this](const QString& unit) { return runs(unit); });
}

QStringList UnitResponder::powerBoxes() const
{
    QStringList names;
    for (int address = SignUnits::FirstPowerBox; address < SignUnits::FirstPowerBox + units_.powerBoxes;
         ++address)
        if (units_.isPowerBox(address))
            names.append(SignUnits::unitName(address));
    return names;
}

QStringList UnitResponder::displays() const
{
    QStringList names;
    for (int address = 1; address <= units_.displays; ++address)
        if (units_.isDisplay(address))
            names.append(SignUnits::unitName(address));
    return names;
}

QStringList UnitResponder::modules(int display, int moduleByte) const
{
    const int number = moduleNumber(moduleByte);
    QStringList names;
    for (int m = 1; m <= units_.ledsPerDisplay; ++m)
        if (units_.isLedModule(display, m) && (number == 0 || number == m))
            names.append(SignUnits::unitName(display, m));
    return names;
}

std::optional<QByteArray> UnitResponder::answerHold(int address, const QByteArray& payload)
{
    state_.held = payload == "H";
    if (payload == "H0") {
        // The release restarts every display and LED module whose boot loader took a good check.
        const bool everyUnit = !units_.isPowerBox(address) && !units_.isDisplay(address);
        for (const QString& display : displays()) {
            if (!everyUnit && display != SignUnits::unitName(address))
                continue;
            boot_.release(display);
            for (const QString& module : modules(display.toInt(), '0'))
                boot_.release(module);
        }
    }
    return heard(address) ? std::optional(Ack) : std::nullopt;
}

std::optional<QByteArray> UnitResponder::answerBootLoaders(int address, const QByteArray& request)
{
    // The boot requests reach every power box at 32, every display CPU at 0, or one unit at its address.
    QStringList units;
    if (address == SignUnits::HoldAddress)
        units = powerBoxes();
    else if (address == 0)
        units = displays();
    else if (units_.isPowerBox(address) || units_.isDisplay(address))
        units = {SignUnits::unitName(address)};
    if (units.isEmpty())
        return std::nullopt;
    if (request == "UMERIX") {
        for (const QString& unit : units)
            boot_.wake(unit);
        return Ack;
    }
    if (request == "#I") {
        // Only a power box's boot loader says who it is, and only at its own address.
        const QString& unit = units.constFirst();
        const bool answers = units_.isPowerBox(address) && boot_.sitting(unit) && !faults_.silenced(unit);
        return answers ? std::optional(Ack) : std::nullopt;
    }
    return takeBootRequest(
        units, units_.isDisplay(address) || address == 0 ? UnitKind::Display : UnitKind::PowerBox, request);
}

std::optional<QByteArray> UnitResponder::takeBootRequest(const QStringList& units, UnitKind kind,
                                                         const QByteArray& request)
{
    std::optional<QByteArray> answer;
    for (const QString& unit : units) {
        if (faults_.silenced(unit))
            continue;
        const std::optional<QByteArray> taken = boot_.take(unit, request);
        if (taken && (!answer || *answer == Ack))
            answer = taken;
    }
    // The power goes after a write of the kind's update, before anyone answers it.
    if (answer && request.startsWith("#W") && faults_.cutsPowerAfterWrite(kind)) {
        state_.powered = false;
        state_.bootLog.append(QStringLiteral("power cut"));
        return std::nullopt;
    }
    return answer;
}

std::optional<QByteArray> UnitResponder::answerPowerBox(int address, const QByteArray& payload, bool& changed)
{
    // The clock, the sensors, the setup byte and the configuration live in the first power box.
    if (address != SignUnits::FirstPowerBox && address != SignUnits::AllUnits)
        return Unexpected;
    if (payload == "OR")
        return dataReply(address, encodeClockText(state_.clock()));
    if (payload.startsWith("OW")) {
        const QDateTime at = DecodeClockText(payload.mid(2));
        if (!at.isValid())
            return Unexpected;
        state_.clockOffsetMs = QDateTime::currentDateTime().msecsTo(at);
        return Ack;
    }
    if (payload == "?")
        return dataReply(address, status());
    if (payload == "PR")
        return dataReply(address, QByteArray(1, static_cast<char>((state_.setup + 0x80) & 0xFF)));
    if (payload.startsWith("PW") && payload.size() >= 3) {
        state_.setup = static_cast<quint8>(payload[2]) & 0x7F;
        return Ack;
    }
    if (payload == "R")
        return dataReply(address, state_.configuration);
    if (payload.startsWith("S") && payload.size() == 1 + ConfigurationRecord::BlockSize) {
        state_.configuration = payload.mid(1);
        changed = true;
        return Ack;
    }
    return Unexpected;
}

std::optional<QByteArray> UnitResponder::answerIdentify(int address)
{
    if (units_.isPowerBox(address))
        return dataReply(address, units_.powerIdentity(address, state_.firmware).toLatin1());
    if (units_.isDisplay(address))
        return dataReply(address, units_.displayIdentity(address, state_.firmware).toLatin1());
    return std::nullopt;
}

std::optional<QByteArray> UnitResponder::answerModules(int address, const QByteArray& payload)
{
    // "X", module, then the request for the LED modules behind the display. Display address 0
    // reaches the modules behind every display at once. A display in its boot loader passes
    // nothing on.
    QStringList routes;
    if (address == 0)
        routes = displays();
    else if (units_.isDisplay(address))
        routes = {SignUnits::unitName(address)};
    routes.removeIf([this](const QString& display) { return !runs(display); });
    if (routes.isEmpty() || payload.size() < 3)
        return std::nullopt;
    const int moduleByte = static_cast<quint8>(payload[1]);
    const QByteArray inner = payload.mid(3);
    QStringList reached;
    for (const QString& display : routes)
        reached += modules(display.toInt(), moduleByte);
    if (payload[2] == '\x08') {
        state_.bootLog.append(address == 0 ? QStringLiteral("led wake behind all")
                                           : QStringLiteral("led wake behind %1").arg(address));
        for (const QString& module : reached)
            boot_.wake(module);
        return Ack;
    }
    if (inner == "I") {
        const int module = moduleNumber(moduleByte);
        if (address == 0 || !units_.isLedModule(address, module) ||
            !runs(SignUnits::unitName(address, module)))
            return std::nullopt;
        return dataReply(address, units_.ledIdentity(address, module, state_.firmware).toLatin1());
    }
    if (inner.startsWith("#"))
        return takeBootRequest(reached, UnitKind::LedModule, inner);
    return Unexpected;
}

void UnitResponder::powerUp()
{
    state_.held = false;
    boot_.powerUp();
}

std::optional<QByteArray> UnitResponder::answerMemory(int address, const QByteArray& payload, bool& changed)
{
    changed = false;
    if (!units_.answers(address) || payload.size() < 5)
        return std::nullopt;
    const int area = (static_cast<quint8>(payload[4]) + 16) & 0xFF;
    if (area >= SignState::MemoryAreaCount)
        return Unexpected;
    if (payload.startsWith("GE")) {
        state_.memoryAreas[area].clear();
        changed = true;
        return Ack;
    }
    if (payload.startsWith("GW") && payload.size() >= 8) {
        // An area is written from its start on: a block may overwrite or extend what is there,
        // but not leave a gap, so that an offset cannot make the sign hold memory it was not sent.
        const auto offset = static_cast<qsizetype>(GetBigEndian(payload.mid(5), 3));
        const QByteArray bytes = payload.mid(8);
        if (offset > state_.memoryAreas.value(area).size())
            return Unexpected;
        QByteArray& memory = state_.memoryAreas[area];
        if (memory.size() < offset + bytes.size())
            memory.resize(offset + bytes.size());
        memory.replace(offset, bytes.size(), bytes);
        changed = true;
        return Ack;
    }
    if (payload.startsWith("GV") && payload.size() >= 10) {
        const QByteArray memory = state_.memoryAreas.value(area);
        const quint32 size = GetBigEndian(payload.mid(5), 3);
        const bool ok = static_cast<quint32>(memory.size()) == size &&
                        StreamSum16(memory, memory.size()) == payload.mid(8, 2);
        return ok ? Ack : Unexpected;
    }
    return Unexpected;
}

void UnitResponder::takeTextLine(int line, const QByteArray& text, bool blink, int height, int brightness)
{
    // To every unit: an empty text sets the brightness level, digits the scroll speed.
    if (line == EveryUnitLine) {
        const QByteArray value = text.trimmed();
        if (value.isEmpty())
            state_.brightnessLevel = qBound(1, brightness, 3);
        else if (const int speed = value.toInt(); speed >= 1 && speed <= 9)
            state_.scrollSpeed = speed;
        return;
    }
    if (text.startsWith("\xA7PRG")) {
        const int bank = text.mid(4).trimmed().toInt();
        state_.runningBank = bank == 99 ? 0 : bank;
        // A program plays from its first step whenever it is started.
        state_.programStartMs = phase_ ? phase_() : 0;
        // Starting or stopping a program changes every display: the timing result goes.
        state_.timingShown.reset();
        return;
    }
    // Any text ends a test the displays show; the timing result stays until a text changes a
    // display it is shown on.
    state_.testShown = {};
    if (TimingBoard::reaches(state_, line, height))
        state_.timingShown.reset();
    // The clear code, to the text units (0x90, whole) or the graphic units (0xA0, cut to a field's
    // 8 characters), blanks the texts, the pictures and the timing result shown; a running program
    // plays on. The scroll row's stop, "12345678" on 0x90, is no clear.
    if ((line == 0x90 && text == "1234567890") || (line == 0xA0 && text.startsWith("12345678"))) {
        state_.timingShown.reset();
        state_.lines.clear();
        state_.lineStyles.clear();
        state_.memoryAreas.remove(0);
        state_.memoryAreas.remove(2);
        return;
    }
    state_.lines[line] = text;
    state_.lineStyles[line] = {blink, height};
}

} // namespace lumetra::sim
