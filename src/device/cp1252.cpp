#include "cp1252.h"

#include <array>

namespace lumetra::device {

namespace {

// 0x80..0x9F, where Windows-1252 differs from Latin-1; 0 marks the five unused codes.
constexpr std::array<char16_t, 32> High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char toByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The five codes Windows-1252 leaves undefined read as the control characters of the same
    // number, and are written back as the same byte.
    if (c >= 0x80 && c < 0xA0 && High[c - 0x80] == 0)
        return static_cast<char>(c);
    for (std::size_t i = 0; i < High.size(); ++i) {
        if (High[i] != 0 && High[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray toCp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(toByte(c.unicode()));
    return out;
}

QString fromCp1252(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<quint8>(b);
        const char16_t mapped = (u >= 0x80 && u < 0xA0) ? High[u - 0x80] : char16_t{u};
        out.append(QChar(mapped != 0 ? mapped : u));
    }
    return out;
}

} // namespace lumetra::device
