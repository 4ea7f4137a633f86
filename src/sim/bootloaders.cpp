/*
 * Plays the units' boot loaders. A woken unit takes erase, write and check requests, and writes
 * build a sparse byte map per unit. A good check lets the unit leave its loader: a power box
 * leaves at once, others on release. On leaving, the image's named version becomes the unit's
 * firmware in the shared state. Loader membership and the log live in the state, while the bytes
 * sent live here and are dropped by wake, leave and powerUp.
 */
#include "bootloaders.h"

#include "frames.h"

namespace lumetra::sim {

namespace {

const QByteArray Ack(1, device::ACK);
const QByteArray Nak(1, '\x15'); // the boot loader's "not so"

// A number written in nibble digits ('0' + each hexadecimal digit).
quint32 nibbleNumber(QByteArrayView digits)
{
    quint32 value = 0;
    for (char c : digits)
        value = (value << 4) | ((static_cast<quint8>(c) - '0') & 0x0F);
    return value;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The bytes written, from the lowest address to the highest, gaps read as erased flash.
QByteArray Image(const QMap<quint32, quint8>& bytes)
{
    // No bytes written gives an empty image, and so no version.
    if (bytes.isEmpty())
        return {};
    const quint32 first = bytes.firstKey();
    // E.g. bytes at 0x100 and 0x103 give four bytes, the middle two 0xFF.
    QByteArray image(qsizetype(bytes.lastKey() - first + 1), '\xFF');
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it)
        image[qsizetype(it.key() - first)] = static_cast<char>(it.value());
    return image;
}

} // namespace

QString BootLoaders::versionIn(const QByteArray& image, const QByteArray& family)
{
    // Every occurrence is tried, so a mention of the family with no number after it does not hide
    // a later one.
    for (qsizetype at = image.indexOf(family); at >= 0; at = image.indexOf(family, at + 1)) {
        qsizetype i = at + family.size();
        while (i < image.size() && image[i] == ' ')
            ++i;
        if (i < image.size() && (image[i] == 'V' || image[i] == 'v'))
            ++i;
        qsizetype end = i;
        while (end < image.size() && (isDigit(image[end]) || image[end] == '.'))
            ++end;
        // Trailing dots are trimmed, so "V2.5." gives "2.5", and a lone "." gives nothing.
        while (end > i && image[end - 1] == '.')
            --end;
        if (end > i && isDigit(image[i]))
            return QString::fromLatin1(image.mid(i, end - i));
    }
    return {};
}

void BootLoaders::wake(const QString& unit)
{
    // Bytes from an earlier, unfinished load are discarded.
    flash_.remove(unit);
    faults_.wake(unit);
    state_.inBootLoader.insert(unit);
    state_.bootLog.append(QStringLiteral("wake %1").arg(unit));
}

std::optional<QByteArray> BootLoaders::take(const QString& unit, const QByteArray& request)
{
    if (!sitting(unit))
        return std::nullopt;
    // A sitting unit with nothing sent yet gets an empty entry here.
    Flash& flash = flash_[unit];
    if (request.startsWith("#!")) {
        state_.bootLog.append(
            QStringLiteral("erase %1 sector %2").arg(unit, QString::fromLatin1(request.mid(2))));
        return Ack;
    }
    if (request.startsWith("#W") && request.size() >= 8) {
        // Six nibble digits of address, then two per byte; an odd last character is ignored.
        quint32 address = nibbleNumber(request.mid(2, 6));
        const QByteArray pairs = request.mid(8);
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
            flash.bytes[address++] = static_cast<quint8>(nibbleNumber(pairs.mid(i, 2)));
        // The write is still acknowledged when the fault plan silences the unit.
        if (faults_.silencesAfterWrites(unit, ++flash.writes))
            state_.bootLog.append(QStringLiteral("silent %1").arg(unit));
        return Ack;
    }
    if (request.startsWith("#?") && request.size() >= 18) {
        // Each check overwrites the last result, so a wrong one after a good one blocks release.
        flash.checked = check(flash, request) && !faults_.spoilsCheck(unit);
        state_.bootLog.append(QStringLiteral("check %1: %2")
                                  .arg(unit, flash.checked ? QStringLiteral("ok") : QStringLiteral("wrong")));
        // A power box restarts as soon as its firmware is whole; the others wait for the release.
        if (flash.checked && SignUnits::kindOf(unit) == UnitKind::PowerBox)
            leave(unit);
        return flash.checked ? Ack : Nak;
    }
    return Nak;
}

bool BootLoaders::check(const Flash& flash, const QByteArray& request) const
{
    // Every byte from the start on was written, and nothing beyond them; their sum is the one sent.
    const quint32 start = nibbleNumber(request.mid(2, 6));
    const quint32 count = nibbleNumber(request.mid(8, 6));
    const quint16 sum = static_cast<quint16>(nibbleNumber(request.mid(14, 4)));
    quint32 written = 0;
    quint16 total = 0;
    // Bytes below the start are ignored. E.g. start 0x10, count 3: bytes at 0x10 to 0x12 pass, and
    // any byte above 0x12 makes it fail.
    for (auto it = flash.bytes.lowerBound(start); it != flash.bytes.cend(); ++it, ++written) {
        if (it.key() != start + written)
            return false;
        // The sum wraps at 16 bits, as does the sent sum.
        total = static_cast<quint16>(total + it.value());
    }
    return written == count && total == sum;
}

void BootLoaders::release(const QString& unit)
{
    // A unit whose last check was wrong, or that was never checked, stays in its loader.
    if (sitting(unit) && flash_.value(unit).checked)
        leave(unit);
}

void BootLoaders::leave(const QString& unit)
{
    // The version comes from the bytes written, searched after the unit's family name.
    QString version = versionIn(Image(flash_.value(unit).bytes), SignUnits::family(SignUnits::kindOf(unit)));
    if (version.isEmpty())
        version = QLatin1String(UnknownVersion);
    state_.firmware[unit] = version;
    state_.inBootLoader.remove(unit);
    flash_.remove(unit);
    state_.bootLog.append(QStringLiteral("leave %1: %2").arg(unit, version));
}

} // namespace lumetra::sim
