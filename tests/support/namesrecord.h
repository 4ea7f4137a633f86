#pragma once

#include <QByteArray>

namespace lumetra::testing {

// One 16-byte record of a names file: the text, padded with spaces.
inline QByteArray Record(const char* text)
{
    QByteArray record(text);
    record.resize(16, ' ');
    return record;
}

} // namespace lumetra::testing
