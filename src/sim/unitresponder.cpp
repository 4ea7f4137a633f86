#include "unitresponder.h"

#include "clocktext.h"
#include "frames.h"
#include "valuecodec.h"

namespace lumetra::sim {

using namespace device;

namespace {

const QByteArray Ack(1, ACK);
const QByteArray Unexpected(1, '\x15');

// A number written in nibble digits ('0' + each hexadecimal digit).
quint32 NibbleNumber(QByteArrayView digits)
{
    quint32 value = 0;
    for (char c : digits)
        value = (value << 4) | ((static_cast<quint8>(c) - '0') & 0x0F);
    return value;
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
    if (payload == "H" || payload == "H0") {
        state_.held = payload == "H";
        return Ack;
    }
    if (payload.startsWith("T")) {
        state_.tests.append(QString::fromLatin1(payload.left(2)) +
                            (payload.size() > 2 ? QStringLiteral(" %1").arg(static_cast<quint8>(payload[2]) & 0x7F)
                                                : QString()));
        return Ack;
    }
    if (payload == "I" || payload.startsWith("X"))
        return answerIdentify(address, payload);
    if (payload == "UMERIX" || payload.startsWith("#")) {
        if (payload == "#I")
            return Ack;
        return answerBootLoader(address, payload);
    }
    if (units_.isPowerBox(address) || address == SignUnits::AllUnits)
        return answerPowerBox(address, payload, changed);
    return Unexpected;
}

std::optional<QByteArray> UnitResponder::answerPowerBox(int address, const QByteArray& payload, bool& changed)
{
    // The clock, the sensors, the setup byte and the configuration live in the first power box.
    if (address != SignUnits::FirstPowerBox && address != SignUnits::AllUnits)
        return Unexpected;
    if (payload == "OR")
        return dataReply(address, EncodeClockText(state_.clock()));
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

std::optional<QByteArray> UnitResponder::answerIdentify(int address, const QByteArray& payload)
{
    if (payload == "I") {
        if (units_.isPowerBox(address))
            return dataReply(address, units_.powerIdentity(address).toLatin1());
        if (units_.isDisplay(address))
            return dataReply(address, units_.displayIdentity(address).toLatin1());
        return std::nullopt;
    }
    // "X", module, then the request for the LED module behind the display. Display address 0 with
    // module '0' reaches the boot loaders of every LED module behind every display at once.
    const bool everyDisplay = address == 0;
    if ((!units_.isDisplay(address) && !everyDisplay) || payload.size() < 3)
        return std::nullopt;
    const int module = static_cast<quint8>(payload[1]) & 0x7F;
    const QByteArray inner = payload.mid(3);
    if (payload[2] == '\x08') {
        state_.bootLog.append(everyDisplay ? QStringLiteral("led wake behind all") : QStringLiteral("led wake behind %1").arg(address));
        return Ack;
    }
    if (inner == "I") {
        if (!units_.isLedModule(address, module))
            return std::nullopt;
        return dataReply(address, units_.ledIdentity(address, module).toLatin1());
    }
    if (!everyDisplay)
        return answerBootLoader(LedBootUnit(address, module), inner);
    std::optional<QByteArray> answer;
    for (int display = 1; units_.isDisplay(display); ++display)
        for (int m = 1; m <= units_.ledsPerDisplay; ++m)
            if (units_.isLedModule(display, m) && (module == '0' || module == m))
                answer = answerBootLoader(LedBootUnit(display, m), inner);
    return answer;
}

int UnitResponder::LedBootUnit(int display, int module)
{
    // Apart from the power boxes' and displays' own addresses.
    return 0x1000 + display * 16 + module;
}

QByteArray UnitResponder::answerBootLoader(int unit, const QByteArray& request)
{
    if (request == "UMERIX") {
        flash_[unit].clear();
        state_.bootLog.append(QStringLiteral("wake %1").arg(unit));
        return Ack;
    }
    if (request.startsWith("#!")) {
        state_.bootLog.append(QStringLiteral("erase %1 sector %2").arg(unit).arg(QString::fromLatin1(request.mid(2))));
        return Ack;
    }
    if (request.startsWith("#W") && request.size() >= 8) {
        quint32 address = NibbleNumber(request.mid(2, 6));
        const QByteArray pairs = request.mid(8);
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
            flash_[unit][address++] = static_cast<quint8>(NibbleNumber(pairs.mid(i, 2)));
        return Ack;
    }
    if (request.startsWith("#?") && request.size() >= 18) {
        const quint32 start = NibbleNumber(request.mid(2, 6));
        const quint32 count = NibbleNumber(request.mid(8, 6));
        const quint32 sum = NibbleNumber(request.mid(14, 4));
        quint16 written = 0;
        for (quint32 a = start; a < start + count; ++a)
            written = static_cast<quint16>(written + flash_[unit].value(a, 0xFF));
        const bool ok = written == sum;
        state_.bootLog.append(QStringLiteral("check %1: %2").arg(unit).arg(ok ? "ok" : "wrong"));
        return ok ? Ack : Unexpected;
    }
    return Unexpected;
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

void UnitResponder::takeTextLine(int line, const QByteArray& text, bool blink, int height)
{
    if (text.startsWith("\xA7PRG")) {
        const int bank = text.mid(4).trimmed().toInt();
        state_.runningBank = bank == 99 ? 0 : bank;
        // A program plays from its first step whenever it is started.
        state_.programStartMs = phase_ ? phase_() : 0;
        return;
    }
    // The clear code, to the text units (0x90, whole) or the graphic units (0xA0, cut to a field's
    // 8 characters), blanks the texts and the pictures shown; a running program plays on. The
    // scroll row's stop, "12345678" on 0x90, is no clear.
    if ((line == 0x90 && text == "1234567890") || (line == 0xA0 && text.startsWith("12345678"))) {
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
