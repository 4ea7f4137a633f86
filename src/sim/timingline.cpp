#include "timingline.h"

#include "cp1252.h"

#include <QList>

namespace lumetra::sim {

namespace {

constexpr char Stx = 0x02;
constexpr char Tab = 0x09;
constexpr char Lf = 0x0A;
constexpr char Cr = 0x0D;
constexpr qsizetype TagSize = 2;
constexpr qsizetype LongestNumber = 6;

bool printable(QByteArrayView field)
{
    for (char c : field)
        if (static_cast<quint8>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

// The competitor number of the second field: its digits, after a channel or flag letter and the
// spaces that align the number to the right; -1 when the field is anything else.
int competitorOf(QByteArrayView field)
{
    QByteArray digits;
    for (char c : field) {
        if (c >= '0' && c <= '9')
            digits.append(c);
        else if (!digits.isEmpty() || !(c == ' ' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return -1;
    }
    if (digits.isEmpty() || digits.size() > LongestNumber)
        return -1;
    return digits.toInt();
}

} // namespace

std::optional<TimingLine> TimingLine::Read(QByteArrayView bytes)
{
    if (bytes.size() < 2 || bytes.front() != Stx || bytes.back() != Lf)
        return std::nullopt;
    QByteArrayView body = bytes.sliced(1, bytes.size() - 2);
    if (body.endsWith(Cr))
        body.chop(1);
    // A text line for the displays carries its line and brightness right after STX and then its
    // text; a timing line's two-character tag is followed by a TAB, which a display text never
    // begins with.
    if (body.indexOf(Tab) != TagSize)
        return std::nullopt;
    const QList<QByteArray> fields = body.toByteArray().split(Tab);
    if (fields.size() < 3)
        return std::nullopt;
    for (const QByteArray& field : fields)
        if (!printable(field))
            return std::nullopt;
    const int competitor = competitorOf(fields[1]);
    if (competitor < 0)
        return std::nullopt;
    return TimingLine{competitor, fields[2].trimmed()};
}

QString TimingLine::describe() const
{
    return QStringLiteral("timing line: competitor %1, result \"%2\"")
        .arg(competitor)
        .arg(device::fromCp1252(result));
}

} // namespace lumetra::sim
