#pragma once

#include <QByteArray>
#include <QString>

namespace lumetra::config {

// The largest file of the user's the program reads whole; no real configuration, page or settings
// file comes near it.
constexpr qint64 UserFileLimit = 4 * 1024 * 1024;

// Reads a file the user named: only a regular file (a FIFO or a device would hang or never end),
// of at most `limit` bytes. False with a message that names the file and what is wrong.
bool ReadUserFile(const QString& path, QByteArray& bytes, QString& error, qint64 limit = UserFileLimit);

} // namespace lumetra::config
